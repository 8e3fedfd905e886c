#pragma once

#include "core/object/Units.h"

namespace lumivox {

// The menu program's own units, in link order: the registration of the
// link handlers, then the plug-in property sheets (whose finalisation lets
// the process-wide list go before the factories).
std::span<const UnitEntry> menuUnits();

// Every unit of the menu program in link order: the core's, the GUI
// toolkit's, the menu icon set's resources, the standard registration in
// the menu program's variant ("RegisterLumivoxBaseApplicationInterfaces":
// no folder history, no don't-show-again dialog, only the named folder
// "BaseDir") and menuUnits().
void AppendMenuProgramUnits(UnitList &units);

// The first steps of the menu program's main block, once the units are
// initialised: the icon-set loader goes on the after-initialization list,
// and the list runs and discards its entries.
void RunMenuStartup();

} // namespace lumivox
