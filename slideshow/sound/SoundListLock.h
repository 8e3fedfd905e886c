#pragma once

#include "core/object/InterfaceImp.h"

#include <functional>

namespace lumivox {

class TSoundSystem;
class TSoundList;
class TSoundListTree;

// Access to the sound system's lists and tree while the lists lock is
// held. The getters raise "nicht mehr gelockt" after Unlock.
struct ISoundListLock : IInterface {
    static constexpr Guid iid = "{9F85CC00-F70B-4213-8B76-292ABF253AEA}"_guid;
    virtual TSoundListTree *GetTree() = 0;
    virtual TSoundList *GetMusicList() = 0;
    virtual TSoundList *GetEffectList() = 0;
    virtual void Unlock() = 0;
};

// Enters the system's lists lock when made; Unlock or the last reference
// leaves it once.
class TSoundListLock : public Implements<TInterfaceImp, ISoundListLock> {
    LV_CLASS(TSoundListLock, TInterfaceImp)
public:
    explicit TSoundListLock(TSoundSystem *system);
    ~TSoundListLock() override;

    TSoundListTree *GetTree() override;
    TSoundList *GetMusicList() override;
    TSoundList *GetEffectList() override;
    void Unlock() override;

    bool Locked = false;

private:
    void checkLocked() const;

    TSoundSystem *system_;
};

// Under the system's lists lock: each for the music list (where musicToo),
// then for the effect list; nothing without a system.
void ForEachSoundList(TSoundSystem *system, bool musicToo, const std::function<void(TSoundList *)> &each);

} // namespace lumivox
