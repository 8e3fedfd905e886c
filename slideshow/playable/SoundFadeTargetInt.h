#pragma once

#include "core/object/Interface.h"

#include <cstdint>

namespace lumivox {

class TObject;

// A show object with a sound of its own that a fade action can fade
// (target 0 of the action). context is the player that fires the event.
struct ISoundFadeTarget : IInterface {
    static constexpr Guid iid = "{82715B8F-3BE1-4E73-A42E-0000000001B0}"_guid;
    virtual void FadeSound(TObject *context, std::int32_t volume, std::int32_t duration) = 0;
};

} // namespace lumivox
