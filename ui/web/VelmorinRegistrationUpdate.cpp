/*
 * Connects the update service with the auto-update settings kept among the program settings. The
 * unit's start creates the settings entry and remembers a pointer to it; the service then builds a
 * new TAutoUpdate over these settings for each check, configures it, runs it and drops it.
 * CreateAutoUpdate and GetSettings are virtual, so a derived service changes the behaviour without
 * repeating this flow.
 */
#include "ui/web/VelmorinRegistrationUpdate.h"

#include "core/object/AfterInitialization.h"
#include "core/object/ModuleResources.h"
#include "core/object/Plugin.h"
#include "core/settings/ProgramProperties.h"
#include "ui/web/AutoUpdateProperties.h"
#include "ui/web/AutoUpdatePropertiesEditorFrame.h"
#include "ui/web/UpdateMenuItemPlugins.h"

namespace lumivox {

namespace {

// Borrowed pointer: the program settings own the object, and null means that the unit is not
// started or found no program settings.
TVelmorinAutoUpdateProperties *&autoUpdateSettings()
{
    static TVelmorinAutoUpdateProperties *settings = nullptr;
    return settings;
}

// Looks the program settings up again when the after-initialization list runs it, and does nothing
// if there are none by then.
void setAutoUpdateCategory()
{
    if (TProgramProperties *props = GetProgramProperties())
        props->SetCategory(TVelmorinAutoUpdateProperties::staticClass(), BasicSettingsCategory());
}

// The glyphs of the menu commands.
constexpr const char *WebUiResourceRoot = ":/lumivox/webui";

void initVelmorinRegistrationUpdate()
{
    RegisterModuleResources(thisModuleHandle(), QString::fromLatin1(WebUiResourceRoot));
    RegisterAutoUpdatePropertiesEditorFrame();
    // A repeated start stops here, so the settings entry and the callback are not added twice.
    if (autoUpdateSettings()) return;
    TProgramProperties *props = GetProgramProperties();
    if (!props) return;
    autoUpdateSettings() = dynamic_cast<TVelmorinAutoUpdateProperties *>(
        props->AddClass(&TVelmorinAutoUpdateProperties::staticClass(), TVelmorinAutoUpdateProperties::staticClass(),
                        true, BasicSettingsCategory()));
    GetAfterInitialization()->Add(&setAutoUpdateCategory);
}

void finalizeVelmorinRegistrationUpdate()
{
    if (autoUpdateSettings()) {
        // The list owns the object and frees it with its entry.
        if (TProgramProperties *props = GetProgramProperties())
            props->RemoveClass(TVelmorinAutoUpdateProperties::staticClass());
        // The object went with its entry, so the pointer must not outlive it; null also lets a
        // later start add the entry again.
        autoUpdateSettings() = nullptr;
    }
    UnregisterAutoUpdatePropertiesEditorFrame();
    UnregisterModuleResources(thisModuleHandle(), QString::fromLatin1(WebUiResourceRoot));
}

} // namespace

bool TVelmorinAutoUpdate::AfterUpdateFound()
{
    // Goes through the registered service, not a particular class, so a derived service's
    // RunUpdateCheck would be the one to run. ManualParam travels along and becomes the parameter
    // of the new TAutoUpdate.
    if (const Ref<IRegistrationUpdate> service = GetRegistrationUpdate()) service->RunUpdateCheck(ManualParam);
    return true;
}

std::unique_ptr<TAutoUpdate> TVelmorinRegistrationUpdate::CreateAutoUpdate()
{
    return std::make_unique<TVelmorinAutoUpdate>(GetSettings());
}

TAutoUpdateProperties *TVelmorinRegistrationUpdate::GetSettings()
{
    return autoUpdateSettings();
}

void TVelmorinRegistrationUpdate::RegisterMenuItems()
{
    if (TPlugins *plugins = Plugins()) {
        // The Contains test makes a second call harmless: classes already registered are skipped.
        for (const TPluginClass *cls : {static_cast<const TPluginClass *>(&TBuyPluginsMenuItemPlugin::staticClass()),
                                        static_cast<const TPluginClass *>(&TVelmorinUpdateOnlineMenuItemPlugin::staticClass())})
            if (!plugins->Contains(*cls)) plugins->Register(*cls);
    }
    Forced = false;
    Manual = false;
}

void TVelmorinRegistrationUpdate::CheckForUpdates(bool forced, bool manual)
{
    Forced = forced;
    Manual = manual;
    const std::unique_ptr<TAutoUpdate> autoUpdate = CreateAutoUpdate();
    // Handed over before the run starts, so that the callback is in place when an update is found.
    autoUpdate->SetOnUpdateAvailable(OnUpdateAvailable);
    if (manual)
        autoUpdate->ManualRun();
    else
        autoUpdate->RequestCheck(forced, manual ? 1 : 0);
}

void TVelmorinRegistrationUpdate::ShowUpdateDialog()
{
    CreateAutoUpdate()->CheckIfDue();
}

bool TVelmorinRegistrationUpdate::GetUpdateAvailable()
{
    TAutoUpdateProperties *settings = GetSettings();
    // Must come before the flag is read, so that an update installed meanwhile is no longer
    // reported. Without settings the answer is false.
    if (settings) settings->ForgetInstalledUpdate();
    return settings && settings->UpdateAvailable;
}

void TVelmorinRegistrationUpdate::RunUpdateCheck(int param)
{
    const std::unique_ptr<TAutoUpdate> autoUpdate = CreateAutoUpdate();
    // Set before RunUpdater, which takes no parameter of its own.
    autoUpdate->SetManualParam(param);
    autoUpdate->RunUpdater();
}

TVelmorinAutoUpdateProperties *GetAutoUpdateSettings()
{
    return autoUpdateSettings();
}

const UnitEntry &VelmorinRegistrationUpdateUnit()
{
    static const UnitEntry entry{"VelmorinRegistrationUpdate", &initVelmorinRegistrationUpdate,
                                 &finalizeVelmorinRegistrationUpdate};
    return entry;
}

} // namespace lumivox
