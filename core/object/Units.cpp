/*
 * Runs start-up and shutdown functions from a table of named pairs and supplies the table for the
 * core. Both walks of a UnitList move the one counter initialized_, up while starting and down
 * while unwinding, so units appended later are picked up by the next initialize() without starting
 * earlier ones again.
 */
#include "core/object/Units.h"

#include "core/base/Guarded.h"
#include "core/base/Log.h"

#include "core/object/AfterInitialization.h"
#include "core/services/ApplicationInfoImp.h"
#include "core/object/InterfaceFactoryImp.h"
#include "core/object/ObjectPlugins.h"
#include "core/object/Plugin.h"
#include "core/plugins/ExternalPluginManager.h"
#include "core/settings/ProgramProperties.h"
#include "core/settings/TempProperties.h"
#include "core/language/LanguageProperties.h"

namespace lumivox {

void UnitList::append(std::span<const UnitEntry> units)
{
    units_.insert(units_.end(), units.begin(), units.end());
}

void UnitList::initialize()
{
    while (initialized_ < units_.size()) {
        const UnitEntry &u = units_[initialized_];
        // Counted before the call, so a unit whose initialisation throws is still finalised and is
        // not started a second time.
        ++initialized_;
        if (u.initialize) u.initialize();
    }
}

void UnitList::finalize()
{
    // Runs from the list's destructor too: a unit whose finalisation fails
    // is logged and the others still unwind.
    while (initialized_ > 0) {
        // With three units started this runs entries 2, 1 and 0; a further call, such as the
        // destructor's, finds 0 and does nothing.
        const UnitEntry &u = units_[--initialized_];
        if (u.finalize) guardedStep(lcObject(), u.name, u.finalize);
    }
}

namespace {

void initInterfaceFactory()
{
    SetInterfaceFactory(make<TInterfaceFactory>());
    SetPluginFactory(make<TPluginInterfaceFactory>());
}

void finalizeInterfaceFactory()
{
    SetInterfaceFactory(nullptr);
    SetPluginFactory(nullptr);
}

void finalizeAfterInitialization()
{
    ClearSecondAfterInitialization();
    ClearAfterInitialization();
}

void initObjectPlugins()
{
    RunOrQueueAfterInitialization(&RegisterObjectPlugins);
}

// The factories come first and so are cleared last: ExternalPlugins still needs them to take out
// module registrations. It also follows ProgProperties, to which it adds its settings. A null
// function means no step.
const UnitEntry units[] = {
    {"InterfaceFactoryImp", &initInterfaceFactory, &finalizeInterfaceFactory},
    {"AfterInitialization", nullptr, &finalizeAfterInitialization},
    {"PluginManager", &CreatePlugins, &FreePlugins},
    {"ObjectPlugins", &initObjectPlugins, nullptr},
    {"LumivoxApplicationInfo", &RegisterApplicationInfo, &FinalizeApplicationInfo},
    {"ProgProperties", &CreateProgramProperties, &FreeProgramProperties},
    {"TempProperties", &InitTempProperties, &FinalizeTempProperties},
    {"ExternalPlugins", &InitExternalPlugins, &FinalizeExternalPlugins},
    {"SimpleTranslation", nullptr, &FinalizeLanguageAccess},
    {"LanguageProperties", &InitLanguageProperties, &FinalizeLanguageProperties},
};

} // namespace

std::span<const UnitEntry> coreUnits()
{
    return units;
}

} // namespace lumivox
