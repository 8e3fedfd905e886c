#pragma once

#include "core/object/Interface.h"

#include <cstdint>

namespace lumivox {

// The playing side of a show object. Playable objects implement it; the
// document asks it for the start time of an object on the show's time line.
struct IPlayable : IInterface {
    static constexpr Guid iid = "{82715B8F-3BE1-4E73-A42E-000000000110}"_guid;
    // The object's start time in ms; -1 when it has none.
    virtual std::int32_t CalculateStartTime() = 0;
};

} // namespace lumivox
