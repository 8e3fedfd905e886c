#pragma once

#include "slideshow/player/HighPriorityEvent.h"

#include <cstdint>

namespace lumivox {

class TFMODSound;

// What a volume fade moves.
namespace FadeKind {
inline constexpr std::uint8_t Sound = 0;   // one sound
inline constexpr std::uint8_t Effects = 1; // the effect list
inline constexpr std::uint8_t Music = 2;   // the music list
inline constexpr std::uint8_t All = 3;     // both lists
} // namespace FadeKind

// Moves a volume from where it stands at the first frame to a target over
// a duration on the music time, in a straight line. Finished once the
// duration has passed; the owner (the player's fade fields or a music
// item) frees it.
class TFadeBackgroundMusicHighPriorityEvent : public THighPriorityEvent {
    LV_CLASS(TFadeBackgroundMusicHighPriorityEvent, THighPriorityEvent)
public:
    // sound is the one faded by kind Sound; not owned.
    TFadeBackgroundMusicHighPriorityEvent(TSlideShowPlayer *player, std::uint8_t kind, TFMODSound *sound,
                                          std::uint8_t target, std::int32_t duration);

    // Under the sound lists' lock: takes the start volumes on the first
    // call, then sets the volume for the time passed since.
    bool Execute() override;

    // The volume e ms into a fade of d ms from start to target, rounded
    // halves to even.
    static std::int32_t VolumeAt(std::int32_t start, std::int32_t target, std::int64_t e, std::int64_t d);

    std::int32_t Duration;             // ms; below 1 counts as 1
    std::uint8_t StartVolume = 0;      // the sound's or the effect list's
    std::uint8_t StartMusicVolume = 0; // the music list's
    std::uint8_t TargetVolume;
    std::int32_t StartTime = -1; // music time of the first call; -1 before it
    TFMODSound *Sound;           // not owned
    std::uint8_t FadeKind;
};

} // namespace lumivox
