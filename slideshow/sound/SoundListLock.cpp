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
    Locked = false;
    system_->ListsLock.unlock();
}

} // namespace lumivox
