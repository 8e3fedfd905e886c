#pragma once

#include "core/object/Interface.h"

namespace lumivox {

class TMenuProject;

// The commands of the menu window, offered to the link handlers (the
// "command:" links of a page). The main window registers itself as the
// singleton for this interface; the interface does not own the window.
struct ILumivoxMainApplication : IInterface {
    static constexpr Guid iid = "{D2BD5D0A-CB3B-4937-B1D9-436A812288C8}"_guid;
    // Each executes the window's action of the same meaning (only while
    // that action is enabled).
    virtual void GoBack() = 0;
    virtual void GoForward() = 0;
    virtual void GoHome() = 0;
    virtual void ShowInfoPage() = 0;
    virtual void PrintPage() = 0;
    // The options action when plug-in property sheets exist, else the
    // message "Es existieren keine Property-Sheets!".
    virtual void ShowOptions() = 0;
    virtual void CloseMenu() = 0;
    // The window's project; owned by the window.
    virtual TMenuProject *GetMenuProject() = 0;
};

} // namespace lumivox
