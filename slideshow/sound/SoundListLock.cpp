/*
 * Guards the sound system's lists and tree with its ListsLock: the constructor enters the lock,
 * the getters work while it is held, and Unlock or the destructor leaves it. ForEachSoundList
 * wraps these steps around a callback.
 */
#include "slideshow/sound/SoundListLock.h"

#include "core/base/Exception.h"
#include "slideshow/SlideShowStrings.h"
#include "slideshow/sound/SoundSystem.h"

namespace lumivox {

TSoundListLock::TSoundListLock(TSoundSystem *system) : system_(system)
{
    system_->ListsLock.lock();
    Locked = true;
}

TSoundListLock::~TSoundListLock()
{
    Unlock();
}

void TSoundListLock::checkLocked() const
{
    // Only the getters are checked; a pointer fetched earlier must not be used after Unlock.
    if (!Locked) throw Exception(SlideShowStrings::NoLongerLocked);
}

TSoundListTree *TSoundListLock::GetTree()
{
    checkLocked();
    return system_->Tree;
}

TSoundList *TSoundListLock::GetMusicList()
{
    checkLocked();
    return system_->MusicList;
}

TSoundList *TSoundListLock::GetEffectList()
{
    checkLocked();
    return system_->EffectList;
}

void TSoundListLock::Unlock()
{
    if (!Locked) return;
    // The flag keeps the destructor from unlocking a second time after an explicit Unlock.
    Locked = false;
    system_->ListsLock.unlock();
}

void ForEachSoundList(TSoundSystem *system, bool musicToo, const std::function<void(TSoundList *)> &each)
{
    if (!system) return;
    Ref<ISoundListLock> lock;
    // Held while each runs; if each throws, dropping the reference unlocks.
    system->LockLists(lock);
    if (TSoundList *music = lock->GetMusicList(); music && musicToo) each(music);
    if (TSoundList *effects = lock->GetEffectList()) each(effects);
    lock->Unlock();
}

} // namespace lumivox
