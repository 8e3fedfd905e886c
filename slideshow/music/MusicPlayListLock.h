#pragma once

#include "core/object/Interface.h"

namespace lumivox {

class TMusicPlayList;
class TSoundSystem;
struct ISoundListLock;

// The one order in which the sound lists and a play list are locked
// together: the sound system's lists first, then the play list; released
// in the reverse order, also on an error. The player's music scheduler, a
// seek and anyone who changes the play list while a show plays (freeing an
// item's sound takes the sound lists' lock inside) go through it, so that
// no two threads can wait for each other.
class TMusicPlayListLock {
public:
    // system may be none: then only the play list is locked.
    TMusicPlayListLock(TMusicPlayList *playList, TSoundSystem *system);
    ~TMusicPlayListLock();
    TMusicPlayListLock(const TMusicPlayListLock &) = delete;
    TMusicPlayListLock &operator=(const TMusicPlayListLock &) = delete;

    // The sound lists while held; none without a sound system.
    ISoundListLock *SoundLists() const { return soundLists_.get(); }

private:
    TMusicPlayList *playList_;
    Ref<ISoundListLock> soundLists_;
};

} // namespace lumivox
