/*
 * Keeps the state of a single timer where configuring threads and the polling side can share it.
 * Settings and counters sit behind one mutex, while the removal mark and the number of running
 * firings are atomics that can be read without it. The manager creates items with a weak link to
 * its core and the core's clock, and both it and the core reach the private fields as friends.
 */
#pragma once

#include "core/object/InterfaceImp.h"
#include "core/threads/TickSource.h"
#include "core/threads/TimerManagerInt.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace lumivox {

namespace detail {
struct TimerCore;
}

// One timer of the manager. Fields are guarded by the item's own lock, so
// any thread may configure it while the polling thread reads it.
class TTimerItem : public Implements<TInterfaceImp, ITimerItem, IGetTTimerItem> {
    LV_CLASS(TTimerItem, TInterfaceImp)
public:
    // Uses the system clock and belongs to no core, so changing it wakes no polling thread.
    TTimerItem();
    TTimerItem(std::weak_ptr<detail::TimerCore> core, std::shared_ptr<const TickSource> ticks);

    bool GetEnabled() override;
    void SetEnabled(bool value) override;
    std::uint32_t GetInterval() override;
    void SetInterval(std::uint32_t value) override;
    TTimerItemEvent GetOnTimer() override;
    void SetOnTimer(TTimerItemEvent event) override;
    bool GetRepeat() override;
    void SetRepeat(bool value) override;
    std::uint64_t GetFireCount() override;
    std::int32_t GetMaxCount() override;
    void SetMaxCount(std::int32_t value) override;
    TTimerItemDisableEvent GetOnDisable() override;
    void SetOnDisable(TTimerItemDisableEvent event) override;
    std::uint64_t GetStartTick() override;
    std::uint32_t GetDuration() override;
    void SetDuration(std::uint32_t value) override;
    std::uint64_t GetElapsed() override;
    bool GetSynchronized() override;
    void SetSynchronized(bool value) override;
    std::uint32_t GetCurrentFire() override;
    std::uint32_t GetTotalFires() override;
    std::intptr_t GetTag() override;
    void SetTag(std::intptr_t value) override;
    TTimerItem *GetTTimerItem() override { return this; }

    // The acquire pairs with the release store in RemoveTimer(), so a reader that sees the mark
    // also sees what was written before it.
    bool Removed() const { return removed_.load(std::memory_order_acquire); }
    // Firings started and not yet finished.
    std::int32_t Running() const { return running_.load(std::memory_order_acquire); }

private:
    friend struct detail::TimerCore;
    friend class TTimerManager;

    mutable std::mutex lock_;
    std::atomic<bool> removed_{false};
    TTimerItemEvent onTimer_;
    bool enabled_ = false;
    std::uint64_t startTick_ = 0;
    // In milliseconds and at least 1, because SetInterval() stores 0 as 1.
    std::uint32_t interval_ = 2000;
    bool repeat_ = false;
    std::uint64_t fireCount_ = 0;
    std::int32_t maxCount_ = -1;
    TTimerItemDisableEvent onDisable_;
    std::uint32_t duration_ = 0;
    std::uint64_t elapsed_ = 0;
    std::atomic<std::int32_t> running_{0};
    bool synchronized_ = true;
    std::intptr_t tag_ = 0;
    // Weak because the core's list holds references to its items; a shared pointer here would form
    // a cycle and keep both alive.
    std::weak_ptr<detail::TimerCore> core_;
    // Shared ownership keeps the clock usable for SetEnabled() even after the core has gone.
    std::shared_ptr<const TickSource> ticks_;
};

} // namespace lumivox
