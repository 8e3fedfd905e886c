// The player's background music and sound fades: the fade operations that
// event actions call, the preparation of the music at a run and what a
// stop does for it (Run and Stop call these in their places).

#include "slideshow/player/SlideShowPlayer.h"
#include "slideshow/curves/MathTools.h"

#include "core/base/Guarded.h"
#include "slideshow/SlideShowLog.h"
#include "slideshow/document/SlideShow.h"
#include "slideshow/music/MusicPlayList.h"
#include "slideshow/music/MusicPlayListLock.h"
#include "slideshow/music/MusicProperties.h"
#include "slideshow/objects/SlideShowObjectList.h"
#include "slideshow/playable/DummySlideShowObject.h"
#include "slideshow/playable/FadeSoundAction.h"
#include "slideshow/playable/FadeSoundProperties.h"
#include "slideshow/playable/SlideShowObjectEvent.h"
#include "slideshow/player/BackgroundMusicHighPriorityEvent.h"
#include "slideshow/player/BackgroundMusicRuntimeData.h"
#include "slideshow/player/FadeBackgroundMusicHighPriorityEvent.h"
#include "slideshow/player/HighPriorityEvent.h"
#include "slideshow/sound/SoundList.h"
#include "slideshow/sound/SoundListLock.h"
#include "slideshow/sound/SoundSystem.h"

#include <algorithm>
#include <climits>
#include <mutex>

namespace lumivox {

namespace {

// Adds in 64 bits and then clamps, so a very long play list stops at the 32-bit limit instead of
// wrapping to a negative time.
std::int32_t addClamped(std::int64_t a, std::int64_t b)
{
    return ClampToInt32(a + b);
}

} // namespace

TFadeBackgroundMusicHighPriorityEvent *TSlideShowPlayer::CreateFade(std::uint8_t kind, TFMODSound *sound,
                                                                     std::int32_t target, std::int32_t duration)
{
    // The volume is clamped before it is narrowed to a byte: 300 becomes 255, where a bare cast
    // would give 44.
    return create<TFadeBackgroundMusicHighPriorityEvent>(this, kind, sound, std::uint8_t(std::clamp(target, 0, 255)),
                                                         duration);
}

void TSlideShowPlayer::FadeEffects(std::int32_t target, std::int32_t duration)
{
    // The earlier fade leaves the list and is freed first, so two effects fades never work against
    // each other. The field owns the new one, since the player frees only events marked
    // FreeOnFinish.
    DropHighPriorityEvent(EffectsFade);
    EffectsFade = CreateFade(FadeKind::Effects, nullptr, target, duration);
    HighPriorityEvents->Add(EffectsFade);
}

void TSlideShowPlayer::FadeMusic(std::int32_t target, std::int32_t duration)
{
    DropHighPriorityEvent(MusicFade);
    MusicFade = CreateFade(FadeKind::Music, nullptr, target, duration);
    HighPriorityEvents->Add(MusicFade);
}

void TSlideShowPlayer::FadeAllSounds(std::int32_t target, std::int32_t duration)
{
    DropHighPriorityEvent(MusicFade);
    DropHighPriorityEvent(EffectsFade);
    // One fade for both kinds replaces the two separate ones. It is kept in the effects field, so
    // the next FadeEffects drops it.
    EffectsFade = CreateFade(FadeKind::All, nullptr, target, duration);
    HighPriorityEvents->Add(EffectsFade);
}

void TSlideShowPlayer::PrepareEndFade()
{
    TMusicProperties *music = Show ? Show->MusicProperties : nullptr;
    // An existing placeholder is kept, so a second call adds no second end fade.
    // StopBackgroundMusic clears the field for the next run.
    if (!music || !music->IsMusicActive() || EndFadeObject) return;
    auto *placeholder = create<TDummySlideShowObject>();
    placeholder->SetDuration(music->EndFadeDuration);
    auto *action = create<TFadeSoundAction>();
    TFadeSoundProperties *settings = action->FadeSettings();
    settings->Volume = 0;
    settings->FadeDuration = placeholder->GetDuration();
    settings->FadeTarget = FadeTarget::All;
    auto *started = create<TSlideShowObjectEventObjectStarted>();
    // The fade hangs on the placeholder's start event: when the show reaches the placeholder, the
    // action fades all sounds to 0 over the placeholder's duration.
    started->CreateActions()->Add(action);
    placeholder->CreateEvents()->Add(started);
    Show->Objects->Add(placeholder);
    EndFadeObject = placeholder;
}

void TSlideShowPlayer::PrepareBackgroundMusic()
{
    TMusicProperties *music = Show ? Show->MusicProperties : nullptr;
    if (!music || !music->PlayList) return;
    TMusicPlayList *playList = music->PlayList;
    // Freeing run-time data takes fades out of the event list: that list's
    // lock comes first, as in a frame (events, sound lists, play list).
    const std::lock_guard events(HighPriorityEvents->Mutex());
    const TMusicPlayListLock lock(playList, GetSoundSystem());
    playList->ResetCurrent();
    // Every item gets fresh run-time data in a loop of its own, because the scheduling loop below
    // may break off early and would leave later items with old data.
    for (int i = 0; i < playList->Count(); ++i) {
        TMusicPlayListItem *item = playList->Items(i);
        item->FreeRuntimeData();
        item->RuntimeData = create<TBackgroundMusicRuntimeData>();
    }
    std::int32_t t = 0;
    for (int i = 0; i < playList->Count(); ++i) {
        TMusicPlayListItem *item = playList->Items(i);
        if (!item->HasLength() && !item->Sound) {
            // Opening measures the file.
            TBackgroundMusicHighPriorityEvent::OpenItemSound(Show, item);
            // The sound was opened only for its length and is let go again before the next item.
            item->FreeSound();
        }
        // With a pause before of 500, a length of 10000, a start position of 2000 and a pause
        // after of 1000, the item starts at 500 and the next one's own pause begins at 500 + 8000
        // + 1000 = 9500.
        t = addClamped(t, item->PauseBefore);
        TBackgroundMusicRuntimeData::Of(item)->StartTime = t;
        // An end position of 0 means that the item plays to the end of its file, so its length is
        // needed.
        if (item->EndPosition != 0) {
            t = addClamped(t, std::int64_t(item->EndPosition) - item->StartPosition);
        } else {
            const std::int32_t length = item->GetLength();
            // The items after one of unknown length are never scheduled.
            if (length == -1) break;
            t = addClamped(t, std::int64_t(length) - item->StartPosition);
        }
        t = addClamped(t, item->PauseAfter);
    }
}

void TSlideShowPlayer::StartBackgroundMusic()
{
    auto *scheduler = create<TBackgroundMusicHighPriorityEvent>(this);
    // No field keeps the scheduler: the player frees it when it finishes or when the events are
    // cleared.
    scheduler->FreeOnFinish = true;
    HighPriorityEvents->Add(scheduler);
}

void TSlideShowPlayer::StopBackgroundMusic()
{
    TSoundSystem *sound = GetSoundSystem();
    TMusicProperties *music = Show ? Show->MusicProperties : nullptr;
    if (music && music->PlayList) {
        // The locks are taken in the same order as in PrepareBackgroundMusic; the reverse order
        // could deadlock with a frame.
        const std::lock_guard events(HighPriorityEvents->Mutex());
        const TMusicPlayListLock lock(music->PlayList, sound);
        for (int i = 0; i < music->PlayList->Count(); ++i) {
            TMusicPlayListItem *item = music->PlayList->Items(i);
            guardedStep(lcSlideShow(), "freeing a music item's sound", [item] { item->FreeSound(); });
            item->FreeRuntimeData();
        }
    }
    DropHighPriorityEvent(EffectsFade);
    DropHighPriorityEvent(MusicFade);
    // The field is cleared before the placeholder goes. A placeholder still among the show's
    // objects leaves through that list; one that is not there is freed directly.
    if (TDummySlideShowObject *placeholder = std::exchange(EndFadeObject, nullptr)) {
        if (Show && Show->Objects && Show->Objects->IndexOf(placeholder) >= 0)
            Show->Objects->Remove(placeholder);
        else
            freeQuietly(placeholder);
    }
}

} // namespace lumivox
