#pragma once

#include "core/settings/PropertyInt.h"

#include <QString>

namespace lumivox {

// A list of settings objects (property sheets) that stores itself in the
// container format. Entries are found by the identity GUID of their
// property (IPropertyID).
struct IPropertyList : IVQFStreamable {
    static constexpr Guid iid = "{261B39FC-A400-47D0-9C01-70192A4578CE}"_guid;
    // Appends an entry with an empty name; answers its index.
    virtual std::int32_t Add(const Ref<IProperty> &property) = 0;
    // Deletes the first entry holding this very object; nothing when absent.
    virtual void Delete(IProperty *property) = 0;
    virtual void SetName(IProperty *property, const QString &name) = 0;
    // Empty when absent.
    virtual QString GetName(IProperty *property) = 0;
    virtual std::int32_t GetCount() = 0;
    // Raises the list-index error outside 0..Count-1.
    virtual Ref<IProperty> GetItem(std::int32_t index) = 0;
    // The first entry whose property reports id; null when none does.
    virtual Ref<IProperty> FindByID(const Guid &id) = 0;
};

} // namespace lumivox
