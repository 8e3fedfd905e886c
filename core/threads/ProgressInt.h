#pragma once

#include "core/object/InterfaceImp.h"
#include "core/object/NotifyEvent.h"

#include <QString>
#include <cstdint>

namespace lumivox {

class TProgress;
class TSingleProgress;

// A step's range changed; value is the extra argument of SetMin/SetMax.
using TMinMaxChangedEvent = std::function<void(TObject *sender, std::intptr_t value)>;

// One step of a nested progress: a range, a position, a caption and a status.
struct ISingleProgress : IInterface {
    static constexpr Guid iid = "{EE94308E-DC97-4502-9A78-9CE71EAEE334}"_guid;
    virtual std::int32_t GetRefCount() = 0;
    // SetStatus(status), then SetPosition(position + delta).
    virtual void Step(const QString &status, int delta) = 0;
    virtual void SetPosition(int value) = 0;
    // Stores both when either differs and reports one position change.
    virtual void SetPositionAndStatus(int value, const QString &status) = 0;
    virtual int GetPosition() = 0;
    // Caption and status, with the remaining time when that is shown.
    virtual QString GetDisplayText() = 0;
    virtual void SetStatus(const QString &text) = 0;
    virtual int GetMin() = 0;
    virtual void SetMin(int value, std::intptr_t extra) = 0;
    virtual int GetMax() = 0;
    virtual void SetMax(int value, std::intptr_t extra) = 0;
    virtual std::intptr_t GetTag() = 0;
    virtual void SetCaption(const QString &text) = 0;
    virtual QString GetCaption() = 0;
    virtual float GetPercent() = 0;
    virtual void SetOnPositionChanged(TNotifyEvent event) = 0;
    virtual void SetOnMinMaxChanged(TMinMaxChangedEvent event) = 0;
    virtual void SetOnTextChanged(TNotifyEvent event) = 0;
    virtual TNotifyEvent GetOnPositionChanged() = 0;
    virtual TMinMaxChangedEvent GetOnMinMaxChanged() = 0;
    virtual TNotifyEvent GetOnTextChanged() = 0;
    // Estimated time still needed, in days; -1 while no progress was made.
    virtual double GetRemainingTime() = 0;
    virtual bool GetShowRemainingTime() = 0;
    virtual void SetShowRemainingTime(bool value) = 0;
    virtual void ResetStartTime() = 0;
};

struct IGetTSingleProgress : IInterface {
    static constexpr Guid iid = "{93B50A96-5736-4BE3-9A61-47CC9D5C52B3}"_guid;
    virtual TSingleProgress *GetTSingleProgress() = 0;
};

// A stack of nested steps, the outermost first, with cancellation.
struct IProgress : IInterface {
    static constexpr Guid iid = "{9C22DCCC-F17E-4816-8332-01B2F60DC83F}"_guid;
    // Appends a new innermost step; value is accepted for compatibility
    // and has no effect.
    virtual Ref<ISingleProgress> AddProgress(int min, int max, const QString &caption, std::intptr_t value) = 0;
    // Removes the step; it lives on until its last reference is released.
    virtual void DeleteProgress(const Ref<ISingleProgress> &step) = 0;
    virtual TNotifyEvent GetOnCancel() = 0;
    // The fraction done over all steps, 0 to 1.
    virtual double GetTotalProgress() = 0;
    // Fires OnCancel, then sets Cancelled.
    virtual void Cancel() = 0;
    virtual bool GetCancelled() = 0;
    virtual void SetCancelled(bool value) = 0;
    virtual void SetOnCancel(TNotifyEvent event) = 0;
    // The outermost step's estimate in days; -1 without steps.
    virtual double GetRemainingTime() = 0;
};

struct IGetTProgress : IInterface {
    static constexpr Guid iid = "{21EDB424-4CE6-4500-9A56-4F4A3221A17C}"_guid;
    virtual TProgress *GetTProgress() = 0;
};

} // namespace lumivox
