#pragma once

#include "core/settings/Properties.h"

#include <cstdint>

namespace lumivox {

// The settings of a player: how far ahead of the show clock objects are
// taken from the show and prepared, whether the first scheduling of a run
// takes due objects only, and the window sizes and flags that a concrete
// player reads.
class TSlideShowPlayerProperties : public TProperties {
    LV_CLASS(TSlideShowPlayerProperties, TProperties)
public:
    TSlideShowPlayerProperties() = default;

    // After the base data, one sub-chunk with the nine fields in order.
    bool SaveToVQF(TVQFStream *stream) override;
    // Opens the sub-chunk and always ends it, also when its data is short.
    bool LoadFromVQF(TVQFStream *stream) override;

    std::int32_t LookAhead = 10000; // ms
    bool ScheduleDueOnly = false;
    // Stored and copied; the base player reads none of these.
    std::int32_t PrimaryWidth = 800;
    std::int32_t PrimaryHeight = 600;
    std::int32_t SecondaryWidth = 800;
    std::int32_t SecondaryHeight = 600;
    bool PlayerFlag1 = true;
    bool PlayerFlag2 = false;
    bool PlayerFlag3 = true;
};

} // namespace lumivox
