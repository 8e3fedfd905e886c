#pragma once

#include "core/object/NotifyEvent.h"
#include "core/object/Object.h"

namespace lumivox {

class TAutoUpdateProperties;

// When to ask for updates, and the record of the last check. One object
// per request; the settings are not owned.
class TAutoUpdate : public TObject {
    LV_CLASS(TAutoUpdate, TObject)
public:
    explicit TAutoUpdate(TAutoUpdateProperties *settings = nullptr);

    // Asks the service; records the outcome and the day of the check.
    virtual void RunCheck();
    virtual bool AfterUpdateFound();
    virtual bool ShouldRunAfterFound();
    virtual bool CheckForUpdate(bool &mandatory);
    // A known update is announced at once; otherwise a check when forced
    // or automatic checking is on, and due.
    virtual void RequestCheck(bool forced, int param);
    virtual void CheckIfDue();
    // The on-demand check: the updater's Execute with ManualCheck = ManualParam.
    virtual void RunUpdater();
    virtual bool ManualRun();

    void SetOnUpdateAvailable(TNotifyEvent event) { OnUpdateAvailable = std::move(event); }
    void SetManualParam(int value) { ManualParam = value; }
    int GetManualParam() const { return ManualParam; }

    TAutoUpdateProperties *Settings = nullptr;
    bool Forced = false;
    int ManualParam = 0;
    TNotifyEvent OnUpdateAvailable;
};

} // namespace lumivox
