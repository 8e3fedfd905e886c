/*
 * Joins the program's unit tables into one list and queues the icon loader, which must run after
 * unit initialisation because LoadMenuIcons needs the resources that the MenuIcons unit registers
 * then.
 */
#include "menu/MenuUnits.h"

#include "programshell/CrashReportCustomization.h"

#include "menu/LumivoxURLPlugins.h"
#include "menu/MenuIcons.h"
#include "menu/PropertySheets.h"

#include "core/object/AfterInitialization.h"
#include "ui/shell/RegisterBaseInterfaces.h"
#include "ui/UiUnits.h"

namespace lumivox {

namespace {

const UnitEntry units[] = {
    {"LumivoxURLPlugins", &RegisterLumivoxURLPlugins, nullptr},
    {"PropertySheets", nullptr, &FreePropertySheets},
};

} // namespace

std::span<const UnitEntry> menuUnits()
{
    return units;
}

void AppendMenuProgramUnits(UnitList &list)
{
    list.append(coreUnits());
    list.append(uiUnits());
    // A span of one entry, pointing at the unit object with static storage.
    list.append({&MenuIconsUnit(), 1});
    list.append({&MenuBaseInterfacesUnit(), 1});
    list.append(menuUnits());
    list.append({&CrashReportCustomizationUnit(), 1});
}

void RunMenuStartup()
{
    GetAfterInitialization()->Add(&LoadMenuIcons);
    GetAfterInitialization()->RunList(true);
}

} // namespace lumivox
