/*
 * Keeps GUIDs in a vector in the order the caller gives them and applies the duplicate rule as
 * they enter. Add and Insert ask admits first, which searches from the front through IndexOf
 * unless duplicates are accepted. Methods that take an index pass it through checkIndex before
 * touching the vector, so a bad one raises and leaves the list unchanged.
 */
#include "core/base/GUIDListImp.h"

#include "core/base/CoreStrings.h"

namespace lumivox {

// Limit is the highest index allowed, itself included; an empty list passes -1 for element access,
// so even index 0 raises.
void TGUIDList::checkIndex(std::int32_t index, std::int32_t limit) const
{
    if (index < 0 || index > limit)
        throw Exception(CoreStrings::ListIndexOutOfBounds.arg(index));
}

bool TGUIDList::admits(const Guid &guid, std::int32_t &existing)
{
    existing = -1;
    // Accept needs no search, so existing stays -1 here.
    if (duplicates_ == GUIDListDuplicates::Accept) return true;
    existing = IndexOf(guid);
    if (existing < 0) return true;
    if (duplicates_ == GUIDListDuplicates::Error)
        throw Exception(CoreStrings::ListDuplicates);
    return false;
}

std::int32_t TGUIDList::Add(const Guid &guid)
{
    std::int32_t existing;
    if (!admits(guid, existing)) return existing;
    items_.push_back(guid);
    return GetCount() - 1;
}

void TGUIDList::Delete(std::int32_t index)
{
    checkIndex(index, GetCount() - 1);
    items_.erase(items_.begin() + index);
}

std::int32_t TGUIDList::IndexOf(const Guid &guid)
{
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (CompareGUIDs(items_[i], guid) == 0) return std::int32_t(i);
    return -1;
}

void TGUIDList::Insert(std::int32_t index, const Guid &guid)
{
    std::int32_t existing;
    if (!admits(guid, existing)) return;
    // Count is a valid position here and appends: with 3 elements, 3 passes and 4 raises.
    checkIndex(index, GetCount());
    items_.insert(items_.begin() + index, guid);
}

Guid TGUIDList::Get(std::int32_t index)
{
    checkIndex(index, GetCount() - 1);
    return items_[std::size_t(index)];
}

void TGUIDList::Put(std::int32_t index, const Guid &guid)
{
    checkIndex(index, GetCount() - 1);
    items_[std::size_t(index)] = guid;
}

int TGUIDList::CompareItems(std::int32_t index1, std::int32_t index2)
{
    return CompareGUIDs(Get(index1), Get(index2));
}

} // namespace lumivox
