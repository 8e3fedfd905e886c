/*
 * Keeps an ordered list of links that can copy another list's links field by field and sort itself
 * stably by ascending key.
 */
#include "slideshow/objects/SlideShowObjectLink.h"

#include "core/base/StableSort.h"

namespace lumivox {

TSlideShowObjectLinkList::~TSlideShowObjectLinkList()
{
    clearItems();
}

int TSlideShowObjectLinkList::Compare(const TSlideShowObjectLink *a, const TSlideShowObjectLink *b) const
{
    // Compared in 64 bits: the difference of two 32-bit keys may not fit.
    const std::int64_t d = std::int64_t(a->SortKey) - std::int64_t(b->SortKey);
    // Only the sign is returned, since cutting the 64-bit difference to int could flip it: keys
    // 2147483647 and -2147483648 differ by 4294967295, which would become -1.
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

TSlideShowObjectLink *TSlideShowObjectLinkList::First() const
{
    return Count() > 0 ? Items(0) : nullptr;
}

TSlideShowObjectLink *TSlideShowObjectLinkList::Last() const
{
    return Count() > 0 ? Items(Count() - 1) : nullptr;
}

void TSlideShowObjectLinkList::Assign(const TSlideShowObjectLinkList *source)
{
    Clear();
    if (!source) return;
    for (int i = 0; i < source->Count(); ++i) {
        auto *link = create<TSlideShowObjectLink>();
        link->SortKey = source->Items(i)->SortKey;
        link->LinkData = source->Items(i)->LinkData;
        Add(link);
    }
}

void TSlideShowObjectLinkList::Sort()
{
    std::vector<TSlideShowObjectLink *> before;
    for (int i = 0; i < Count(); ++i) before.push_back(Items(i));
    const std::vector<int> order =
        stableSortOrder(Count(), [&](int a, int b) { return Compare(before[std::size_t(a)], before[std::size_t(b)]); });
    const bool owns = OwnsObjects;
    // Ownership is off while entries are overwritten, because a link pushed out of one position is
    // still due at another and must not be freed.
    OwnsObjects = false;
    for (std::size_t i = 0; i < order.size(); ++i) TObjectList::SetItem(int(i), before[std::size_t(order[i])]);
    OwnsObjects = owns;
}

} // namespace lumivox
