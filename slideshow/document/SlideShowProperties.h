#pragma once

#include "core/settings/Properties.h"

#include <cstdint>
#include <vector>

namespace lumivox {

// Resampler kinds, numbered as the bitmap objects number them.
namespace ResamplerKind {
inline constexpr std::uint8_t Nearest = 0;
inline constexpr std::uint8_t Draft = 1;
inline constexpr std::uint8_t Linear = 2;
inline constexpr std::uint8_t Cosine = 3;
inline constexpr std::uint8_t Spline = 4;
inline constexpr std::uint8_t Lanczos = 5;
inline constexpr std::uint8_t Mitchell = 6;
} // namespace ResamplerKind

// The settings of one show: timing, image quality, the end of the show,
// the transitions to choose from and the player class. Each show holds one
// in its settings list; it is not one of the program settings.
class TSlideShowProperties : public TProperties {
    LV_CLASS(TSlideShowProperties, TProperties)
public:
    TSlideShowProperties();

    void EditorFrameClassNames(QString &names) override;
    bool SaveToVQF(TVQFStream *stream) override;
    // Stored transition classes that are not registered here are dropped; a
    // stored player class that is not registered gives the default player.
    bool LoadFromVQF(TVQFStream *stream) override;

    // The resampler kinds that ImageQuality selects: for the finished
    // picture and for pictures drawn while something moves.
    virtual std::uint8_t GetMainResamplerKind() const;
    virtual std::uint8_t GetFastResamplerKind() const;
    // The first registered plug-in class derived from TSlideShowPlayer;
    // null when no player is registered.
    static const MetaClass *GetDefaultPlayerClass();
    // The transition classes whose DefaultFlag is false, in the plug-in
    // registry's order: the selection of a new show.
    static std::vector<const MetaClass *> DefaultTransitionClasses();

    const MetaClass *PlayerClass = nullptr;
    std::int32_t DefaultDuration = 5000;
    std::uint8_t ImageQuality = 1;
    // The resampler kind of ImageQuality 5 and above.
    std::uint8_t CustomResamplerKind = ResamplerKind::Draft;
    std::uint8_t EndAction = 0;
    bool UserEndOption = true;
    std::vector<const MetaClass *> TransitionClasses;
    std::uint8_t TransitionMode = 0;
    // Stored and copied; nothing here reads them.
    std::uint8_t OptionA = 0;
    std::int32_t ValueB = 3;
    std::int32_t ValueA = 4;
    // Neither stored nor read here.
    float ScaleFactor = 4.0f;
    std::uint8_t RuntimeOption = 0;
    // Not 0: the player shuffles the show's objects each time it starts.
    std::uint8_t RandomOrder = 0;
};

} // namespace lumivox
