/*
 * Computes a fade's volume from the elapsed music time in each call of Execute, rather than
 * stepping it, so uneven frames do not change its course. The first call records the start time
 * and the volumes its kind needs; later calls interpolate from those to the target. For both lists
 * together, each starts from its own volume and they reach the same target at the same time.
 */
#include "slideshow/player/FadeBackgroundMusicHighPriorityEvent.h"

#include "slideshow/player/SlideShowPlayer.h"
#include "slideshow/sound/FMODSound.h"
#include "slideshow/sound/SoundList.h"
#include "slideshow/sound/SoundListLock.h"
#include "slideshow/sound/SoundSystem.h"

#include <algorithm>

namespace lumivox {

namespace {
std::uint8_t volumeByte(std::int32_t volume)
{
    // Clamping first keeps a value such as 256 from wrapping to 0 in the byte.
    return std::uint8_t(std::clamp(volume, 0, 255));
}
} // namespace

TFadeBackgroundMusicHighPriorityEvent::TFadeBackgroundMusicHighPriorityEvent(TSlideShowPlayer *player,
                                                                             std::uint8_t kind, TFMODSound *sound,
                                                                             std::uint8_t target,
                                                                             std::int32_t duration)
    : THighPriorityEvent(player), Duration(duration), TargetVolume(target), Sound(sound), FadeKind(kind)
{
}

std::int32_t TFadeBackgroundMusicHighPriorityEvent::VolumeAt(std::int32_t start, std::int32_t target, std::int64_t e,
                                                              std::int64_t d)
{
    // Needs d above 0 and volumes that are not negative, since the remainder decides the rounding.
    // From 0 to 255 at 500 of 1000 ms, the quotient is 127 with exactly half left; 127 is odd, so
    // the result is 128. A value of 2.5 would stay at 2.
    const std::int64_t numerator = std::int64_t(start) * (d - e) + e * target;
    std::int64_t q = numerator / d;
    const std::int64_t twiceRest = 2 * (numerator % d);
    if (twiceRest > d || (twiceRest == d && (q & 1))) ++q;
    return std::int32_t(q);
}

bool TFadeBackgroundMusicHighPriorityEvent::Execute()
{
    // VolumeAt divides by the duration, so it must not be 0.
    if (Duration < 1) Duration = 1;
    TSoundSystem *system = Player ? Player->GetSoundSystem() : nullptr;
    Ref<ISoundListLock> lock;
    if (system) system->LockLists(lock);
    // Releases the lists on leaving Execute, after the volumes have been set.
    struct Unlock {
        ISoundListLock *lock;
        ~Unlock()
        {
            if (lock) lock->Unlock();
        }
    } unlock{lock.get()};
    TSoundList *music = lock ? lock->GetMusicList() : nullptr;
    TSoundList *effects = lock ? lock->GetEffectList() : nullptr;

    const std::int32_t now = Player ? Player->GetMusicTime() : 0;
    if (StartTime == -1) {
        StartTime = now;
        if (FadeKind == FadeKind::Sound && Sound) StartVolume = volumeByte(Sound->GetPlayingVolume());
        if ((FadeKind == FadeKind::Effects || FadeKind == FadeKind::All) && effects)
            StartVolume = volumeByte(effects->Volume);
        if ((FadeKind == FadeKind::Music || FadeKind == FadeKind::All) && music)
            StartMusicVolume = volumeByte(music->Volume);
    }
    // Music time before the start, as after a seek backwards, counts as 0. A late frame counts as
    // the full duration, so the volume lands exactly on the target.
    const std::int64_t e = std::clamp<std::int64_t>(std::int64_t(now) - StartTime, 0, Duration);
    switch (FadeKind) {
    case FadeKind::Sound:
        if (Sound) Sound->SetVolume(VolumeAt(StartVolume, TargetVolume, e, Duration));
        break;
    case FadeKind::Effects:
        if (effects) effects->SetVolume(VolumeAt(StartVolume, TargetVolume, e, Duration));
        break;
    case FadeKind::Music:
        if (music) music->SetVolume(VolumeAt(StartMusicVolume, TargetVolume, e, Duration));
        break;
    case FadeKind::All:
        if (music) music->SetVolume(VolumeAt(StartMusicVolume, TargetVolume, e, Duration));
        if (effects) effects->SetVolume(VolumeAt(StartVolume, TargetVolume, e, Duration));
        break;
    default: break;
    }
    // The target has been set by the time this answers true, so no further call is needed.
    return e >= Duration;
}

} // namespace lumivox
