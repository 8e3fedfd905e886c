#pragma once

#include "core/object/InterfaceList.h"
#include "core/object/Plugin.h"
#include "core/settings/Properties.h"
#include "platform/Registry.h"

#include <QString>
#include <vector>

namespace lumivox {

// One settings object of a list, under its category caption.
class TPropertiesListItem : public TObject {
    LV_CLASS(TPropertiesListItem, TObject)
public:
    ~TPropertiesListItem() override;

    // Chosen by whoever adds the entry; by convention the settings class.
    const void *Key = nullptr;
    TInterfacedPlugin *Object = nullptr;
    QString Category;
    // Freeing the entry frees the object.
    bool OwnsObject = false;
};

// Settings objects, one per class, stored and loaded all at once: one
// binary value per object under a registry key, or a container file
// (format 1287) with one chunk 257 per object. Storage never raises.
class TPropertiesList : public TPlugin {
    LV_CLASS(TPropertiesList, TPlugin)
public:
    TPropertiesList();
    ~TPropertiesList() override;

    // The entry whose object's class is exactly cls; null when absent.
    virtual TPropertiesListItem *FindItemByClass(const MetaClass &cls);
    // By class name, without regard to case.
    virtual TPropertiesListItem *FindItemByClassName(const QString &name);
    virtual TInterfacedPlugin *FindByClass(const MetaClass &cls);
    virtual TInterfacedPlugin *FindByClassName(const QString &name);
    // Every object that supports iid, in list order.
    virtual Ref<IInterfaceList> GetInterfaces(const Guid &iid);
    // Creates an object of cls with its defaults and appends it; null when
    // cls makes no settings object.
    virtual TInterfacedPlugin *AddClass(const void *key, const MetaClass &cls, bool ownsObject, const QString &category);
    virtual int AddObject(const void *key, TInterfacedPlugin *object, bool ownsObject, const QString &category);
    virtual void RemoveObject(TInterfacedPlugin *object);
    virtual void RemoveClass(const MetaClass &cls);
    virtual void SetCategory(const MetaClass &cls, const QString &category);
    virtual void SetCategoryByName(const QString &className, const QString &category);
    virtual void ResetAll();
    // Empties this list first when flags1 & flags2 is not 0; then assigns
    // each source object to this list's object of the same class, adding
    // an owned one under the source's category where there is none.
    virtual void CopyFrom(TPropertiesList *source, std::uint8_t flags1, std::uint8_t flags2);
    virtual bool SaveToRegistry(const QString &key, std::int32_t formatId, HKEY rootKey, std::int32_t formatVersion);
    virtual bool LoadFromRegistry(const QString &key, std::int32_t formatId, HKEY rootKey, std::int32_t formatVersion);
    virtual bool SaveToVQF(TVQFStream *stream);
    virtual bool LoadFromVQF(TVQFStream *stream);
    // formatId / formatVersion, when not 0, replace the file's header values
    // as the objects' readers see them.
    virtual bool LoadFromFile(const QString &fileName, std::int32_t formatId, std::int32_t formatVersion);
    // Replaces the file only when the whole list was written.
    virtual bool SaveToFile(const QString &fileName);

    int Count() const { return int(items_.size()); }
    TInterfacedPlugin *GetObject(int index) const;
    TPropertiesListItem *Items(int index) const;
    void Clear();

private:
    std::vector<TPropertiesListItem *> items_;
};

} // namespace lumivox
