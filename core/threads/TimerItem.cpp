/*
 * Holds the settings and counters of one timer, each access taking the item's own lock. Changes
 * that can affect when the item is next due, enabling and the interval, are also passed on to the
 * timer core, after the lock is released. The other setters only store their value. The core is
 * held weakly, so an item kept by a caller still works as plain storage once the core is gone.
 */
#include "core/threads/TimerItem.h"

#include "core/threads/TimerPoller.h"
#include "core/threads/TimerThreadPool.h"

namespace lumivox {

using detail::startDisablingThread;

// ---- TTimerItem

TTimerItem::TTimerItem() : ticks_(systemTickSource()) {}

TTimerItem::TTimerItem(std::weak_ptr<detail::TimerCore> core, std::shared_ptr<const TickSource> ticks)
    : core_(std::move(core)), ticks_(std::move(ticks))
{
}

bool TTimerItem::GetEnabled()
{
    std::lock_guard g(lock_);
    return enabled_;
}

void TTimerItem::SetEnabled(bool value)
{
    bool notifyDisable = false;
    {
        std::lock_guard g(lock_);
        enabled_ = value;
        if (value) {
            // Enabling an item that is already enabled also restarts its count from the present
            // tick.
            startTick_ = ticks_->Now();
            fireCount_ = 0;
        }
        // Decided under the lock and acted on below without it, so a handler replaced in between
        // does not change whether the disabling is reported.
        notifyDisable = !value && onDisable_;
    }
    if (notifyDisable) startDisablingThread(Ref<TTimerItem>(this));
    // Done for both directions, since either can change whether polling is needed. A
    // default-constructed item has no core and skips this.
    if (auto core = core_.lock()) core->updateThread();
}

std::uint32_t TTimerItem::GetInterval()
{
    std::lock_guard g(lock_);
    return interval_;
}

void TTimerItem::SetInterval(std::uint32_t value)
{
    {
        std::lock_guard g(lock_);
        // GetTotalFires() and GetCurrentFire() divide by the interval, so it must never become 0.
        interval_ = value == 0 ? 1 : value;
    }
    // A sleep may have been timed for the old interval, so the due time has to be worked out
    // again.
    if (auto core = core_.lock()) core->wakeUp();
}

TTimerItemEvent TTimerItem::GetOnTimer()
{
    std::lock_guard g(lock_);
    // Returns a copy made under the lock, which the caller can invoke without holding it even if
    // the handler is replaced meanwhile.
    return onTimer_;
}

void TTimerItem::SetOnTimer(TTimerItemEvent event)
{
    std::lock_guard g(lock_);
    onTimer_ = std::move(event);
}

bool TTimerItem::GetRepeat()
{
    std::lock_guard g(lock_);
    return repeat_;
}

void TTimerItem::SetRepeat(bool value)
{
    std::lock_guard g(lock_);
    repeat_ = value;
}

std::uint64_t TTimerItem::GetFireCount()
{
    std::lock_guard g(lock_);
    return fireCount_;
}

std::int32_t TTimerItem::GetMaxCount()
{
    std::lock_guard g(lock_);
    return maxCount_;
}

void TTimerItem::SetMaxCount(std::int32_t value)
{
    std::lock_guard g(lock_);
    maxCount_ = value;
}

TTimerItemDisableEvent TTimerItem::GetOnDisable()
{
    std::lock_guard g(lock_);
    return onDisable_;
}

void TTimerItem::SetOnDisable(TTimerItemDisableEvent event)
{
    std::lock_guard g(lock_);
    onDisable_ = std::move(event);
}

std::uint64_t TTimerItem::GetStartTick()
{
    std::lock_guard g(lock_);
    return startTick_;
}

std::uint32_t TTimerItem::GetDuration()
{
    std::lock_guard g(lock_);
    return duration_;
}

void TTimerItem::SetDuration(std::uint32_t value)
{
    std::lock_guard g(lock_);
    duration_ = value;
}

std::uint64_t TTimerItem::GetElapsed()
{
    std::lock_guard g(lock_);
    return elapsed_;
}

bool TTimerItem::GetSynchronized()
{
    std::lock_guard g(lock_);
    return synchronized_;
}

void TTimerItem::SetSynchronized(bool value)
{
    std::lock_guard g(lock_);
    synchronized_ = value;
}

std::uint32_t TTimerItem::GetCurrentFire()
{
    std::lock_guard g(lock_);
    const std::uint32_t total = duration_ / interval_;
    if (duration_ == 0) return 0;
    // 64-bit product: long durations must not wrap into a wrong answer.
    const std::uint64_t reached = std::uint64_t(total) * elapsed_ / duration_;
    // With duration 10000 and interval 3000 the total is 3; elapsed 5000 gives 1, while 15000
    // would give 4 and is capped to 3.
    return std::uint32_t(std::min<std::uint64_t>(total, reached));
}

std::uint32_t TTimerItem::GetTotalFires()
{
    std::lock_guard g(lock_);
    // Whole intervals only: 10000 ms at 3000 gives 3, and a duration below the interval gives 0.
    return duration_ / interval_;
}

std::intptr_t TTimerItem::GetTag()
{
    std::lock_guard g(lock_);
    return tag_;
}

void TTimerItem::SetTag(std::intptr_t value)
{
    std::lock_guard g(lock_);
    tag_ = value;
}

} // namespace lumivox
