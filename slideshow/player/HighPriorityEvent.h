#pragma once

#include "core/object/Object.h"

#include <mutex>
#include <utility>
#include <vector>

namespace lumivox {

class TSlideShowPlayer;

// Work that runs in every frame before anything is drawn (the music
// scheduler, volume fades). Any thread may hand an event to the player;
// the player runs it on its own thread at the start of the next frame.
class THighPriorityEvent : public TObject {
    LV_CLASS(THighPriorityEvent, TObject)
public:
    explicit THighPriorityEvent(TSlideShowPlayer *player) : Player(player) {}

    // One frame's work; answers whether the event has finished.
    virtual bool Execute() { return true; }
    // Takes the event out of its player's list (not freed).
    void RemoveFromPlayer();

    // The player frees the event when it has finished; otherwise its
    // owner does.
    bool FreeOnFinish = false;
    TSlideShowPlayer *Player; // not owned
};

// Takes the event out of its player's list, frees it and clears the
// pointer; nothing for none.
template <class Event>
void DropHighPriorityEvent(Event *&event)
{
    if (Event *e = std::exchange(event, nullptr)) {
        e->RemoveFromPlayer();
        freeQuietly(e);
    }
}

// The player's high-priority events. Thread-safe: a re-entrant lock,
// since events add and remove events while the player's thread holds it.
// An event is held at most once; adding it again changes nothing.
class THighPriorityEventList {
public:
    THighPriorityEventList() = default;
    THighPriorityEventList(const THighPriorityEventList &) = delete;
    THighPriorityEventList &operator=(const THighPriorityEventList &) = delete;

    // Answers whether the event was added (false: it was there already).
    bool Add(THighPriorityEvent *event);
    // Answers whether the event was there.
    bool Remove(THighPriorityEvent *event);
    bool Contains(THighPriorityEvent *event);
    int Count();

    // Held while the player runs or clears the events; other threads wait.
    std::recursive_mutex &Mutex() { return mutex_; }
    // With the lock held: the events in the order they were added.
    std::vector<THighPriorityEvent *> &LockedItems() { return items_; }

private:
    std::recursive_mutex mutex_;
    std::vector<THighPriorityEvent *> items_;
};

} // namespace lumivox
