#pragma once

#include "core/object/ObjectListEvent.h"
#include "core/object/SwitchableReference.h"
#include "slideshow/objects/MetaDataInt.h"

namespace lumivox {

struct IVQFStream;

// The metadata items of one show object, filled lazily by the reader
// plug-ins from the object's file, or by loading. The owning object holds
// it owner-held and forwards IMetaDataQuery and IMetaDataAccess to it.
class TMetaData : public Implements<TSwitchableReference, IHasOwner, IMetaDataQuery, IMetaDataAccess> {
    LV_CLASS(TMetaData, TSwitchableReference)
public:
    TMetaData();
    ~TMetaData() override;

    // The owner is held without a count: the owning object outlives its
    // metadata, sets itself after creation and clears itself before it goes.
    Ref<IInterface> GetOwner() override { return Ref<IInterface>(owner_); }
    void SetOwner(const Ref<IInterface> &owner) override { setOwner(owner.get()); }
    IInterface *Owner() const { return owner_; }

    bool FindItem(const Guid &iid, Ref<IInterface> &item) override;
    void GetEntries(Ref<IInterfaceList> &list) override;
    void Refresh(bool force) override;
    bool HasPersistentItems() override { return HasPersistentItems(false); }
    // Without force the items are read first when there are none.
    bool HasPersistentItems(bool force);
    void GetValueText(const QString &key, const QString &subKey, QString &text) override;
    void GetValueText2(const QString &key, const QString &subKey, QString &text) override;

    // The stored block: a sub-chunk with HasPersistentItems, the number of
    // items and every item as a self-describing object. False when an item
    // fails or on an error.
    bool SaveToStream(IVQFStream *stream, bool force = false);
    // Reads the block; the items are taken only when the owner names a
    // file and the block says they are to be kept.
    bool LoadFromStream(IVQFStream *stream);
    // A copy through the stored block, loaded as if owned by newOwner; its
    // owner is left empty for the caller to set. flag true keeps the items
    // that are stored without force.
    TMetaData *Clone(IInterface *newOwner, bool flag);

    IInterfaceList *Items() const { return items_.get(); }

private:
    void setOwner(IInterface *owner)
    {
        owner_ = owner;
        ownerNamesFiles_ = -1;
    }
    // Whether the owner names a file (IFilenameContainer). Asked once per
    // owner, when first needed: an owner's class does not change, and the
    // owner cannot be asked while its constructor still runs.
    bool ownerNamesFiles();

    Ref<IInterfaceList> items_;
    IInterface *owner_ = nullptr;
    int ownerNamesFiles_ = -1;
};

} // namespace lumivox
