#pragma once

#include "core/object/InterfaceImp.h"
#include "core/object/Units.h"
#include "ui/shell/RegistrationUpdateInt.h"
#include "ui/web/AutoUpdate.h"

#include <memory>

namespace lumivox {

class TAutoUpdateProperties;
class TVelmorinAutoUpdateProperties;

// The maker's auto-update: a found update runs the on-demand check.
class TVelmorinAutoUpdate : public TAutoUpdate {
    LV_CLASS(TVelmorinAutoUpdate, TAutoUpdate)
public:
    using TAutoUpdate::TAutoUpdate;
    bool AfterUpdateFound() override;
};

// The update service on the program's auto-update settings.
class TVelmorinRegistrationUpdate : public Implements<TInterfaceImp, IRegistrationUpdate> {
    LV_CLASS(TVelmorinRegistrationUpdate, TInterfaceImp)
public:
    virtual std::unique_ptr<TAutoUpdate> CreateAutoUpdate();
    virtual TAutoUpdateProperties *GetSettings();

    void RegisterMenuItems() override;
    void CheckForUpdates(bool forced, bool manual) override;
    void ShowUpdateDialog() override;
    bool GetUpdateAvailable() override;
    TNotifyEvent GetOnUpdateAvailable() override { return OnUpdateAvailable; }
    void RunUpdateCheck(int param) override;
    void SetOnUpdateAvailable(TNotifyEvent event) override { OnUpdateAvailable = std::move(event); }

    bool Forced = false;
    bool Manual = false;
    TNotifyEvent OnUpdateAvailable;
};

// The program's auto-update settings; null outside the unit's life.
TVelmorinAutoUpdateProperties *GetAutoUpdateSettings();

// The unit "VelmorinRegistrationUpdate": adds the auto-update settings to
// the program settings (owned, "Grundeinstellungen") and registers the
// settings page by name.
const UnitEntry &VelmorinRegistrationUpdateUnit();

} // namespace lumivox
