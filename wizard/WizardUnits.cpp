/*
 * Builds the program's unit list in one fixed sequence. It appends to the caller's list without
 * clearing it, so entries already there stay in front.
 */
#include "wizard/WizardUnits.h"

#include "project/CrashReportCustomization.h"
#include "slideshow/EngineUnits.h"
#include "ui/MainFormSkin.h"
#include "ui/PluginGlyphs.h"
#include "ui/RegisterBaseInterfaces.h"
#include "ui/TavoGlassIcons.h"
#include "ui/UiUnits.h"
#include "ui/web/LumivoxRegistrationUpdate.h"

namespace lumivox {

void AppendWizardProgramUnits(UnitList &units)
{
    // The order of these calls is the link order promised in the header, so a new unit needs its
    // proper place.
    units.append(coreUnits());
    units.append(uiUnits());
    units.append(updateUnits());
    units.append({&TavoGlassIconsUnit(), 1});
    units.append({&PluginGlyphsUnit(), 1});
    units.append({&MainFormSkinUnit(), 1});
    units.append({&BaseInterfacesUnit(), 1});
    units.append(animationUnits());
    units.append({&CrashReportCustomizationUnit(), 1});
}

} // namespace lumivox
