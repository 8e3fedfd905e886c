#pragma once

#include "core/object/Units.h"

namespace lumivox {

// The units of the graphics and GUI toolkit, in link order; both programs
// list them after the core's units and before their registration unit.
std::span<const UnitEntry> uiUnits();

} // namespace lumivox
