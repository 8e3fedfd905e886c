/*
 * Decides whether to ask for an update and records the answer. RequestCheck announces a known
 * update directly, otherwise it passes through CheckIfDue to RunCheck, which asks a TUpdater.
 * Settings may be null: then only a forced request leads to a check, and nothing is recorded.
 */
#include "ui/web/AutoUpdate.h"

#include "ui/web/AutoUpdateProperties.h"
#include "ui/web/Updater.h"

namespace lumivox {

TAutoUpdate::TAutoUpdate(TAutoUpdateProperties *settings) : Settings(settings) {}

void TAutoUpdate::RunCheck()
{
    bool mandatory = false;
    const bool available = CheckForUpdate(mandatory);
    // Stored before the handler runs, so a handler that reads the settings sees the new outcome.
    if (Settings) Settings->SetUpdateAvailable(available);
    if (available) {
        if (OnUpdateAvailable) OnUpdateAvailable(this);
        if (ShouldRunAfterFound()) AfterUpdateFound();
    }
    // Recorded whatever the outcome: a failing service is not asked again
    // before the interval has passed.
    if (Settings) Settings->LastCheck = TodayAsDays();
}

bool TAutoUpdate::AfterUpdateFound()
{
    return true;
}

// False here, so RunCheck calls AfterUpdateFound only in a class that overrides this; ManualRun
// gives the same answer.
bool TAutoUpdate::ShouldRunAfterFound()
{
    return false;
}

bool TAutoUpdate::CheckForUpdate(bool &mandatory)
{
    TUpdater updater;
    return updater.Check(mandatory);
}

void TAutoUpdate::RequestCheck(bool forced, int param)
{
    // A known update that was installed meanwhile is no longer announced.
    if (Settings) Settings->ForgetInstalledUpdate();
    // Even a forced request ends here while an update is known.
    if (Settings && Settings->UpdateAvailable) {
        if (OnUpdateAvailable) OnUpdateAvailable(this);
        return;
    }
    Forced = forced;
    ManualParam = param;
    if (Forced || (Settings && Settings->AutoCheck)) CheckIfDue();
}

void TAutoUpdate::CheckIfDue()
{
    if (Forced || (Settings && IsDue(*Settings))) RunCheck();
}

void TAutoUpdate::RunUpdater()
{
    TUpdater updater;
    updater.ManualCheck = ManualParam != 0;
    updater.Execute();
    // Also records the running version as the finder when an update was found.
    if (Settings) Settings->SetUpdateAvailable(updater.UpdateAvailable);
}

bool TAutoUpdate::ManualRun()
{
    return ShouldRunAfterFound();
}

} // namespace lumivox
