/*
 * Keeps the high-priority events as plain pointers behind one lock, so that threads can add,
 * remove and look up events while the player walks the same list. Events are compared by address,
 * and taking one out leaves freeing it to the caller.
 */
#include "slideshow/player/HighPriorityEvent.h"

#include "slideshow/player/SlideShowPlayer.h"

#include <algorithm>

namespace lumivox {

void THighPriorityEvent::RemoveFromPlayer()
{
    if (Player && Player->HighPriorityEvents) Player->HighPriorityEvents->Remove(this);
}

bool THighPriorityEventList::Add(THighPriorityEvent *event)
{
    if (!event) return false;
    std::lock_guard lock(mutex_);
    if (std::find(items_.begin(), items_.end(), event) != items_.end()) return false;
    items_.push_back(event);
    return true;
}

bool THighPriorityEventList::Remove(THighPriorityEvent *event)
{
    std::lock_guard lock(mutex_);
    const auto it = std::find(items_.begin(), items_.end(), event);
    if (it == items_.end()) return false;
    // Erasing in place keeps the remaining events in the order they were added.
    items_.erase(it);
    return true;
}

bool THighPriorityEventList::Contains(THighPriorityEvent *event)
{
    std::lock_guard lock(mutex_);
    return std::find(items_.begin(), items_.end(), event) != items_.end();
}

int THighPriorityEventList::Count()
{
    std::lock_guard lock(mutex_);
    return int(items_.size());
}

} // namespace lumivox
