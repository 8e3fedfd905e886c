/*
 * Locks the sound lists before the play list and unlocks them in reverse. Either may be absent and
 * is then skipped.
 */
#include "slideshow/music/MusicPlayListLock.h"

#include "core/base/Guarded.h"
#include "slideshow/SlideShowLog.h"
#include "slideshow/music/MusicPlayList.h"
#include "slideshow/sound/SoundListLock.h"
#include "slideshow/sound/SoundSystem.h"

namespace lumivox {

TMusicPlayListLock::TMusicPlayListLock(TMusicPlayList *playList, TSoundSystem *system) : playList_(playList)
{
    if (system) system->LockLists(soundLists_);
    if (playList_) playList_->Lock();
}

TMusicPlayListLock::~TMusicPlayListLock()
{
    if (playList_) playList_->Unlock();
    // Guarded because an exception must not leave a destructor.
    if (soundLists_) guardedStep(lcSlideShow(), "unlocking the sound lists", [this] { soundLists_->Unlock(); });
}

} // namespace lumivox
