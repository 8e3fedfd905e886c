#pragma once

#include "core/object/Units.h"

namespace lumivox {

// Every unit of the authoring program in link order: the core's, the GUI
// toolkit's, the update check's, the glass icon set, the plug-in glyphs,
// the main-window skin, the standard registration, the slide-show engine's
// registrations and the crash-report customisation.
void AppendWizardProgramUnits(UnitList &units);

} // namespace lumivox
