#pragma once

#include "core/settings/Properties.h"

#include <cstdint>

namespace lumivox {

// What a fade action fades.
namespace FadeTarget {
inline constexpr std::uint8_t OwnSound = 0; // the object's own sound (ISoundFadeTarget)
inline constexpr std::uint8_t Effects = 1;  // the effect list
inline constexpr std::uint8_t Music = 2;    // the background music
inline constexpr std::uint8_t All = 3;      // music and effects together
} // namespace FadeTarget

// The settings of a fade action: the volume to reach, over how long, and
// what is faded.
class TFadeSoundProperties : public TProperties {
    LV_CLASS(TFadeSoundProperties, TProperties)
public:
    TFadeSoundProperties() = default;

    // The inherited pages, then the fade page.
    void EditorFrameClassNames(QString &names) override;
    // After the base data: Volume and FadeDuration (32-bit), FadeTarget (byte).
    bool SaveToVQF(TVQFStream *stream) override;
    // Data of a version below 772 holds Volume in one byte; version 0 (a
    // copy in memory) is the current layout. Damaged data leaves the
    // settings as they were.
    bool LoadFromVQF(TVQFStream *stream) override;

    std::int32_t Volume = 255;        // 0 to 255
    std::int32_t FadeDuration = 2000; // ms
    std::uint8_t FadeTarget = FadeTarget::All;
};

} // namespace lumivox
