#pragma once

#include "core/base/IntegerList.h"
#include "core/object/InterfacedPlugin.h"
#include "core/tree/TreeInt.h"
#include "core/tree/TreeItemInfoInt.h"
#include "slideshow/objects/MetaDataInt.h"
#include "slideshow/objects/SlideShowObjectInt.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace lumivox {

struct IVQFStream;
class TStream;
class TMetaData;
class TDurationScalingInfo;
class TSlideShowObjectList;

// The base of every element a slide show can hold. An object is created
// detached (no list, no show), enabled, with a fresh identity and empty
// metadata; an owning list that takes it in becomes its owner.
class TSlideShowObject
    : public Implements<TInterfacedPlugin, IPropertyID, IMetaDataQuery, IMetaDataAccess, ITreeItemCheck, ITreeItem,
                        Via<ITreeItem, IHasOwner>, ISlideShowObject> {
    LV_CLASS(TSlideShowObject, TInterfacedPlugin)
public:
    using TChangeEvent = std::function<void(TObject *sender, TChangeKinds kind, std::intptr_t value)>;

    TSlideShowObject();
    ~TSlideShowObject() override;

    // Wired to the show's change handler while the object is in a show.
    TChangeEvent OnChange;
    TSlideShowObjectList *OwnerList = nullptr; // not owned
    bool Enabled = true;
    std::int32_t Index = 0;                                 // position in OwnerList
    TDurationScalingInfo *DurationScalingInfo = nullptr;   // owned, may be none
    TMetaData *MetaData = nullptr;                         // owned
    Guid ObjectID;

    // --- copying
    // Enabled, the owner list reference (not the index) and a copy of the
    // scaling info.
    virtual void AssignSettings(TSlideShowObject *source);
    virtual void AssignMetaData(TSlideShowObject *source);
    virtual void AssignAll(TSlideShowObject *source);
    // AssignAll, then the children of a collection, one level deep.
    virtual void AssignWithChildren(TSlideShowObject *source);
    // New objects of the same class that the caller owns.
    virtual TSlideShowObject *Clone();
    virtual TSlideShowObject *CloneWithChildren();

    // --- duration
    virtual std::int32_t GetDuration() { return 0; }
    virtual void SetDuration(std::int32_t) {}
    virtual bool HasOwnDuration() { return false; }
    virtual TDurationScalingInfo *GetDurationScalingInfo() { return DurationScalingInfo; }
    virtual void SetDurationScalingInfo(TDurationScalingInfo *info);
    // Replaces the scaling info by a fresh one (no limits, flags off).
    virtual TDurationScalingInfo *CreateDurationScalingInfo();
    // The duration times factor (rounded, halves to even, within 0 and the
    // largest 32-bit value), bound by the scaling info's limits or taken
    // from the neighbour; the aspects the info names scale with it. An
    // object that follows the show's default keeps following it when the
    // new duration equals the default.
    virtual void ScaleDuration(double factor);

    // --- state
    virtual void SetEnabled(bool value);
    virtual void SetOwnerList(TSlideShowObjectList *list) { OwnerList = list; }
    void Changed(TChangeKinds kind, std::intptr_t value);

    // --- description
    virtual QStringList GetExtensions() { return {}; }
    virtual void GetInfoText(QString &text) { text.clear(); }
    virtual bool SupportsExtension(const QString &ext);
    virtual void GetCategory(QString &category);
    void GetDisplayNameEx(QString &name) override;
    void GetDisplayName(QString &name) override { GetDisplayNameEx(name); }

    // --- class images: ":/slideshow/<class>.png" and "<class>Big.png"
    TBitmap32 *GetSmallBitmap() override;
    // Falls back to the small bitmap.
    TBitmap32 *GetBigBitmap() override;
    void LoadSmallImage(Ref<IBitmap32> &image) override;
    // No fallback.
    void LoadBigImage(Ref<IBitmap32> &image) override;
    // The class's index in the shared 16 x 16 (100 x 100) plug-in image
    // list, added on first need; -1 when the class has no image.
    virtual int GetSmallImageIndex();
    virtual int GetBigImageIndex();

    // --- persistence
    // The base data: the metadata block, the identity in a sub-chunk of its
    // own, the enabled byte. Subclasses call it first and add their fields.
    virtual bool SaveToVQFStream(IVQFStream *stream);
    virtual bool LoadFromVQFStream(IVQFStream *stream);
    // The same on a headerless container over a platform stream.
    virtual bool SaveToStream(TStream *stream);
    virtual bool LoadFromStream(TStream *stream);

    // --- place in the tree
    virtual std::unique_ptr<TPath> GetPath();
    virtual void GetPathText(QString &text);
    virtual int GetLevel();
    virtual bool IsChildOf(TSlideShowObject *ancestor);
    virtual TSlideShowObject *GetPrevious();
    virtual TSlideShowObject *GetNext();
    TSlideShowObject *GetParent() const;
    TObject *GetSlideShow() override;
    virtual void RefreshMetaData(bool force);

    // The child list of a collection; none for other objects or while it
    // does not exist.
    TSlideShowObjectList *ChildList();

    // IPropertyID
    void SetID(const Guid &id) override { ObjectID = id; }
    Guid GetID() override { return ObjectID; }
    // IMetaDataQuery, IMetaDataAccess: forwarded to MetaData
    bool FindItem(const Guid &iid, Ref<IInterface> &item) override;
    void GetEntries(Ref<IInterfaceList> &list) override;
    void Refresh(bool force) override { RefreshMetaData(force); }
    bool HasPersistentItems() override;
    void GetValueText(const QString &key, const QString &subKey, QString &text) override;
    void GetValueText2(const QString &key, const QString &subKey, QString &text) override;
    // ITreeItemCheck
    bool GetChecked() override { return Enabled; }
    void SetChecked(bool value) override { SetEnabled(value); }
    // ITreeItem, IHasOwner: the owner is OwnerList
    Ref<IInterface> GetOwner() override;
    void SetOwner(const Ref<IInterface> &owner) override;
    Ref<ITreeItemList> GetChildren() override;
    void FreeChildren() override;
    Ref<ITreeItemList> GetChildList() override;
    TObject *GetObject() override { return this; }
    bool HasChildren() override;

    static QString Caption() { return {}; }
};

// The object behind an interface of a show object; null for others.
TSlideShowObject *SlideShowObjectOf(IInterface *intf);

} // namespace lumivox
