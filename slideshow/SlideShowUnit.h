#pragma once

#include "core/object/Units.h"

namespace lumivox {

// Registers the classes of the slide-show engine in the plug-in class
// registry, so that stored objects can be made by class name. The authoring
// program registers the engine this way but never drives it.
const UnitEntry &SlideShowUnit();

} // namespace lumivox
