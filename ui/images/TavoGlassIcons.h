#pragma once

#include "core/object/Units.h"

namespace lumivox {

// Where the glass icon set lies among the program's resources: the list
// "TavoGlassImageList" and one image "TavoGlass" + name per line.
inline constexpr const char *TavoGlassResourceRoot = ":/lumivox/icons/glass";

// Loads the glass icon set of this module into the global store.
void LoadTavoGlassIcons();

// The unit of the glass icon set: offers the set's resources under this
// module and queues LoadTavoGlassIcons on the after-initialization list, so
// that the icons are in the store before any main form exists.
const UnitEntry &TavoGlassIconsUnit();

} // namespace lumivox
