/*
 * Stores integers in a vector and checks each index before using it, so a bad one raises with the
 * list unchanged. TPath copies through the same public methods.
 */
#include "core/base/IntegerList.h"

#include "core/base/CoreStrings.h"
#include "core/base/Exception.h"

namespace lumivox {

void TIntegerList::checkIndex(int index, int limit) const
{
    if (index < 0 || index > limit)
        throw Exception(CoreStrings::ListIndexOutOfBounds.arg(index));
}

int TIntegerList::Add(std::int32_t value)
{
    items_.push_back(value);
    return Count() - 1;
}

std::int32_t TIntegerList::Get(int index) const
{
    checkIndex(index, Count() - 1);
    return items_[std::size_t(index)];
}

void TIntegerList::Insert(int index, std::int32_t value)
{
    // Count is allowed and appends; Get and Delete stop at Count - 1.
    checkIndex(index, Count());
    items_.insert(items_.begin() + index, value);
}

void TIntegerList::Delete(int index)
{
    checkIndex(index, Count() - 1);
    items_.erase(items_.begin() + index);
}

void TPath::Assign(const TPath &source)
{
    // Without this test, Clear would empty the source before it is copied.
    if (&source == this) return;
    Clear();
    for (int i = 0; i < source.Count(); ++i) Add(source.Get(i));
}

} // namespace lumivox
