#pragma once

#include "core/object/Units.h"

namespace lumivox {

// The registrations of the slide-show engine's animation and transition
// units, in link order: the key classes of curves (class registry), the
// movement-path settings (program settings), the random transition
// (plug-in registry), the stop-watch clock and the process-wide benchmark.
std::span<const UnitEntry> animationUnits();

} // namespace lumivox
