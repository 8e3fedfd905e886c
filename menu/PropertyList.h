#pragma once

#include "menu/PropertyListInt.h"

#include "core/object/InterfaceImp.h"
#include "core/object/SlideShowCloneInt.h"

#include <memory>
#include <vector>

namespace lumivox {

// One entry of a property list.
class TPropertyItem : public TObject {
    LV_CLASS(TPropertyItem, TObject)
public:
    Ref<IProperty> Property;
    QString Name;
};

// The owning list of property sheets, in insertion order.
// Also answers IVQFStreamable, the interface IPropertyList extends.
class TPropertyList : public Implements<TInterfaceImp, IPropertyList, Via<IPropertyList, IVQFStreamable>, ISlideShowClone> {
    LV_CLASS(TPropertyList, TInterfaceImp)
public:

    // One sub-chunk with the count, then per entry one sub-chunk with the
    // property's GUID (16 bytes) and the property's own data. False when
    // anything raises or a property's own save fails.
    bool SaveToStream(IVQFStream *stream) override;
    // Reads what SaveToStream wrote into the entries with the same GUIDs,
    // in the stream's order. A GUID that no entry has, or anything that
    // raises, ends the load with false (entries read before keep their new
    // values); a property whose own load fails makes the result false.
    bool LoadFromStream(IVQFStream *stream) override;
    std::int32_t Add(const Ref<IProperty> &property) override;
    void Delete(IProperty *property) override;
    void SetName(IProperty *property, const QString &name) override;
    QString GetName(IProperty *property) override;
    std::int32_t GetCount() override;
    Ref<IProperty> GetItem(std::int32_t index) override;
    Ref<IProperty> FindByID(const Guid &id) override;
    // A new list of this class with a clone of every property, in order.
    Ref<IInterface> CloneAsInterface() override;

private:
    TPropertyItem *itemOf(IProperty *property);

    std::vector<std::unique_ptr<TPropertyItem>> items_;
};

} // namespace lumivox
