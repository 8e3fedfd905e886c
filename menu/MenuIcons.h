#pragma once

#include "core/object/Units.h"

namespace lumivox {

// Where the menu program's icon set lies among its resources: the list
// "MenuIconsImageList" and one PNG "MenuIcons" + name per line.
inline constexpr const char *MenuIconsResourceRoot = ":/lumivox/icons/menu";

// The icon-set loader of the menu program: its icons into the global store
// (the main block queues it on the after-initialization list).
void LoadMenuIcons();

// Offers the icon set's resources under this module.
const UnitEntry &MenuIconsUnit();

} // namespace lumivox
