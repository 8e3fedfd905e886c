#pragma once

#include "core/object/Interface.h"
#include "core/object/NotifyEvent.h"

namespace lumivox {

// The program's update service: its menu commands, the automatic check at
// start, the on-demand check, and whether an update is known.
struct IRegistrationUpdate : IInterface {
    static constexpr Guid iid = "{D00EA82B-D3EE-449E-B302-F343CA22A06E}"_guid;
    // Registers the menu commands "Produkt aktualisieren" and
    // "Zusätzliche Plug-ins ..." in the plug-in class registry.
    virtual void RegisterMenuItems() = 0;
    // The check at start: asks the service when it is due (or forced);
    // an update already known is announced without a request.
    virtual void CheckForUpdates(bool forced, bool manual) = 0;
    // Checks now when due.
    virtual void ShowUpdateDialog() = 0;
    // The last check found an update.
    virtual bool GetUpdateAvailable() = 0;
    virtual TNotifyEvent GetOnUpdateAvailable() = 0;
    // The on-demand check: param 1 from the Update button, 0 from the menu.
    virtual void RunUpdateCheck(int param) = 0;
    virtual void SetOnUpdateAvailable(TNotifyEvent event) = 0;
};

// The program-wide update service; null while none is set.
void SetRegistrationUpdate(const Ref<IRegistrationUpdate> &service);
Ref<IRegistrationUpdate> GetRegistrationUpdate();

} // namespace lumivox
