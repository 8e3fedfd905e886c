#pragma once

#include "core/object/InterfacedPlugin.h"

namespace lumivox {

// The base class of slide-show players. Only its class is declared here:
// the show settings name the player class that plays a show and fall back
// to the first registered class derived from this one. The player's body
// (window, clocks, scheduling) is added with the player itself.
class TSlideShowPlayer : public TInterfacedPlugin {
    LV_CLASS(TSlideShowPlayer, TInterfacedPlugin)
public:
    TSlideShowPlayer() = default;
};

} // namespace lumivox
