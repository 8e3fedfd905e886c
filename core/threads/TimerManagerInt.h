#pragma once

#include "core/object/Interface.h"

#include <cstdint>
#include <functional>

namespace lumivox {

struct ITimerItem;
struct ITimerManager;
class TTimerItem;

// Called at each firing with the milliseconds since enabling as of the
// firing decision.
using TTimerItemEvent =
    std::function<void(const Ref<ITimerItem> &item, std::uint64_t elapsed, const Ref<ITimerManager> &manager)>;
// Called whenever the item is disabled.
using TTimerItemDisableEvent = std::function<void(const Ref<ITimerItem> &item)>;

// The process-wide millisecond timers; each firing runs on a thread of its own.
struct ITimerManager : IInterface {
    static constexpr Guid iid = "{C0B7EFAB-0DFE-4F84-B4A5-1175842D3641}"_guid;
    // A new disabled item with the defaults.
    virtual Ref<ITimerItem> AddTimer() = 0;
    // The item fires no more and leaves the list once a running firing ended.
    virtual void RemoveTimer(const Ref<ITimerItem> &item) = 0;
};

struct ITimerItem : IInterface {
    static constexpr Guid iid = "{2045DE5B-4132-4685-85B4-BF99D52A2F0F}"_guid;
    virtual bool GetEnabled() = 0;
    // Enabling starts counting intervals anew; disabling calls OnDisable,
    // also when the item was disabled already.
    virtual void SetEnabled(bool value) = 0;
    virtual std::uint32_t GetInterval() = 0;
    // Milliseconds; 0 is stored as 1.
    virtual void SetInterval(std::uint32_t value) = 0;
    virtual TTimerItemEvent GetOnTimer() = 0;
    virtual void SetOnTimer(TTimerItemEvent event) = 0;
    virtual bool GetRepeat() = 0;
    // Without repeat the item disables itself after its first firing.
    virtual void SetRepeat(bool value) = 0;
    // Whole intervals since enabling, as of the last firing.
    virtual std::uint64_t GetFireCount() = 0;
    virtual std::int32_t GetMaxCount() = 0;
    // With repeat: disable once FireCount reaches it; -1 = no limit.
    virtual void SetMaxCount(std::int32_t value) = 0;
    virtual TTimerItemDisableEvent GetOnDisable() = 0;
    virtual void SetOnDisable(TTimerItemDisableEvent event) = 0;
    // The tick (milliseconds of the manager's clock) at enabling.
    virtual std::uint64_t GetStartTick() = 0;
    virtual std::uint32_t GetDuration() = 0;
    // With repeat: disable once Elapsed reaches it; 0 = no limit.
    virtual void SetDuration(std::uint32_t value) = 0;
    // Milliseconds since enabling as of the last firing decision.
    virtual std::uint64_t GetElapsed() = 0;
    virtual bool GetSynchronized() = 0;
    // Run OnTimer and OnDisable on the GUI thread.
    virtual void SetSynchronized(bool value) = 0;
    // The firing reached within the duration: min(TotalFires, TotalFires × Elapsed / Duration).
    virtual std::uint32_t GetCurrentFire() = 0;
    // Duration / Interval.
    virtual std::uint32_t GetTotalFires() = 0;
    virtual std::intptr_t GetTag() = 0;
    virtual void SetTag(std::intptr_t value) = 0;
};

struct IGetTTimerItem : IInterface {
    static constexpr Guid iid = "{F6582F07-5794-4DD6-BECF-2A140C16E3A5}"_guid;
    virtual TTimerItem *GetTTimerItem() = 0;
};

} // namespace lumivox
