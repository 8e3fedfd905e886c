/*
 * Keeps initialization items in running order by sorting again after every Add and Insert. The
 * order comes from runsBefore, and sortItems applies it to the list held by the base class.
 * Removing an item needs no sort, since the remaining ones keep their order.
 */
#include "slideshow/playable/SlideShowObjectInitialization.h"

#include <algorithm>

namespace lumivox {

namespace {

// Cost counts only between equal priorities: priority 0 with cost 900 runs before priority 1 with
// cost 5.
bool runsBefore(const TObject *a, const TObject *b)
{
    const auto *x = static_cast<const TSlideShowObjectInitialization *>(a);
    const auto *y = static_cast<const TSlideShowObjectInitialization *>(b);
    if (x->Priority != y->Priority) return x->Priority < y->Priority;
    return x->Cost < y->Cost;
}

} // namespace

void TSlideShowObjectInitializationList::sortItems()
{
    std::vector<TObject *> sorted = items();
    std::stable_sort(sorted.begin(), sorted.end(), runsBefore);
    // Places 0 to i-1 are already final, so each item is found at i or later and moving it forward
    // leaves them alone. For B, C, A sorted as A, B, C, only A moves, from 2 to 0.
    for (int i = 0; i < int(sorted.size()); ++i) {
        const int at = IndexOf(sorted[std::size_t(i)]);
        if (at != i) Move(at, i);
    }
}

int TSlideShowObjectInitializationList::Add(TSlideShowObjectInitialization *item)
{
    TObjectList::Add(item);
    sortItems();
    // The sort may have moved the item, so its index is looked up afterwards.
    return IndexOf(item);
}

int TSlideShowObjectInitializationList::Insert(int index, TSlideShowObjectInitialization *item)
{
    TObjectList::Insert(index, item);
    sortItems();
    return IndexOf(item);
}

TSlideShowObjectInitialization *TSlideShowObjectInitializationList::First() const
{
    return Count() > 0 ? Items(0) : nullptr;
}

TSlideShowObjectInitialization *TSlideShowObjectInitializationList::Last() const
{
    return Count() > 0 ? Items(Count() - 1) : nullptr;
}

int TSlideShowObjectInitializationList::Remove(TSlideShowObjectInitialization *item)
{
    return TObjectList::Remove(item);
}

std::int64_t TSlideShowObjectInitializationList::TotalCost() const
{
    // The sum is 64 bits wide so that many large 32-bit costs do not overflow it.
    std::int64_t total = 0;
    for (const TObject *item : items()) total += static_cast<const TSlideShowObjectInitialization *>(item)->Cost;
    return total;
}

bool TSlideShowObjectInitializationList::DeleteByValue(std::intptr_t itemValue)
{
    for (int i = 0; i < Count(); ++i) {
        if (Items(i)->ItemValue != itemValue) continue;
        Delete(i);
        return true;
    }
    return false;
}

TSlideShowObjectInitialization *TSlideShowObjectInitializationList::Items(int index) const
{
    return static_cast<TSlideShowObjectInitialization *>(GetItem(index));
}

} // namespace lumivox
