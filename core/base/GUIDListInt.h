#pragma once

#include "core/object/Interface.h"

namespace lumivox {

// How a GUID list treats a GUID it already holds.
namespace GUIDListDuplicates {
inline constexpr std::uint8_t Ignore = 0; // not added again (any value other than 1 and 2 too)
inline constexpr std::uint8_t Accept = 1; // added again (the default)
inline constexpr std::uint8_t Error = 2;  // raises "Duplikate in Liste nicht erlaubt"
} // namespace GUIDListDuplicates

// A counted, ordered list of GUIDs.
struct IGUIDList : IInterface {
    static constexpr Guid iid = "{C5E6105D-20E1-4BEA-AAD5-138AB2BBBA21}"_guid;
    virtual void Clear() = 0;
    // Answers the index of the new element, or of the one already held when
    // duplicates are ignored.
    virtual std::int32_t Add(const Guid &guid) = 0;
    virtual void Delete(std::int32_t index) = 0;
    // -1 when absent.
    virtual std::int32_t IndexOf(const Guid &guid) = 0;
    virtual void Insert(std::int32_t index, const Guid &guid) = 0;
    virtual std::int32_t GetCount() = 0;
    virtual std::uint8_t GetDuplicates() = 0;
    // Elements already in the list are not checked.
    virtual void SetDuplicates(std::uint8_t value) = 0;
    virtual Guid Get(std::int32_t index) = 0;
    // Overwrites without a duplicate check.
    virtual void Put(std::int32_t index, const Guid &guid) = 0;
};

} // namespace lumivox
