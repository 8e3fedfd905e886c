// The player's high-priority events and the sound system a playing show
// holds.

#include "slideshow/player/SlideShowPlayer.h"

#include "core/base/Guarded.h"
#include "platform/sound/SoundApi.h"
#include "slideshow/SlideShowLog.h"
#include "slideshow/player/HighPriorityEvent.h"
#include "slideshow/sound/SoundList.h"
#include "slideshow/sound/SoundListLock.h"
#include "slideshow/sound/SoundSystem.h"

#include <algorithm>

namespace lumivox {

namespace {

// The shared system's settings when the player makes it.
constexpr std::int32_t PlayerSoundChannels = 32;

} // namespace

void TSlideShowPlayer::ProcessHighPriorityEvents()
{
    if (HighPrioritySuspended) return;
    {
        std::lock_guard lock(HighPriorityEvents->Mutex());
        auto &items = HighPriorityEvents->LockedItems();
        // From the last to the first, so that events appended by an Execute
        // wait for the next frame. An Execute may take events (itself too)
        // out of the list: the walk goes on below where its event stands now.
        for (std::ptrdiff_t i = std::ptrdiff_t(items.size()) - 1; i >= 0;) {
            if (i >= std::ptrdiff_t(items.size())) i = std::ptrdiff_t(items.size()) - 1;
            if (i < 0) break;
            THighPriorityEvent *event = items[std::size_t(i)];
            const bool finished = event->Execute();
            const auto at = std::find(items.begin(), items.end(), event);
            std::ptrdiff_t next = at == items.end() ? std::min<std::ptrdiff_t>(i, std::ptrdiff_t(items.size()))
                                                    : at - items.begin();
            if (finished) {
                if (at != items.end()) items.erase(at);
                if (event->FreeOnFinish) freeQuietly(event);
            }
            i = next - 1;
        }
    }
    TSoundSystem *sound = GetSoundSystem();
    if (!sound) return;
    Ref<ISoundListLock> lock;
    sound->LockLists(lock);
    if (TSoundList *effects = lock->GetEffectList()) effects->ApplyCurvesAt(GetShowClock());
    if (TSoundList *music = lock->GetMusicList()) music->ApplyCurvesAt(GetMusicTime());
    lock->Unlock();
}

void TSlideShowPlayer::ClearHighPriorityEvents()
{
    if (!HighPriorityEvents) return;
    std::lock_guard lock(HighPriorityEvents->Mutex());
    auto &items = HighPriorityEvents->LockedItems();
    // An event the player does not free on finishing belongs to someone
    // else (a fade to its item or to the player's fade fields), who frees
    // it: it only leaves the list.
    const std::vector<THighPriorityEvent *> taken = std::exchange(items, {});
    for (THighPriorityEvent *event : taken)
        if (event->FreeOnFinish) freeQuietly(event);
}

TSoundSystem *TSlideShowPlayer::GetSoundSystem()
{
    return HoldsSoundSystem ? SharedSoundSystem() : nullptr;
}

void TSlideShowPlayer::AcquireSound()
{
    if (HoldsSoundSystem) return;
    AcquireSharedSoundSystem(false, true, LVSOUND_OUTPUT_AUTO, false, false, 0, QString(), PlayerSoundChannels);
    HoldsSoundSystem = true;
    const TSoundSystem *shared = SharedSoundSystem();
    // Without a library the show plays in silence rather than not at all;
    // a system other users hold stays as it is.
    if ((!shared || !shared->IsActive()) && SharedSoundSystemUsers() == 1) {
        qCInfo(lcSlideShow) << "no sound library loaded: the show plays silently";
        AcquireSharedSoundSystem(true, true, LVSOUND_OUTPUT_AUTO, false, true, 0, QString(), PlayerSoundChannels);
    }
}

void TSlideShowPlayer::ReleaseSound()
{
    if (!std::exchange(HoldsSoundSystem, false)) return;
    ReleaseSharedSoundSystem(false);
}

} // namespace lumivox
