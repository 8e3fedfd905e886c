#pragma once

#include "core/object/Units.h"

namespace lumivox {

// The registrations of the slide-show engine's animation and transition
// units, in link order: the key classes of curves (class registry), the
// movement-path settings (program settings), the random transition
// (plug-in registry), the stop-watch clock, the process-wide benchmark and
// the sound system (program folder; the shared system goes at the end).
std::span<const UnitEntry> animationUnits();

} // namespace lumivox
