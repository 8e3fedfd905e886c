#pragma once

#include "core/threads/TimerManagerImp.h"
#include "core/threads/TimerThreadPool.h"
#include "platform/ThreadTools.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <condition_variable>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace lumivox::detail {

inline constexpr std::uint64_t NoDeadline = std::numeric_limits<std::uint64_t>::max();

// The polling side of the timer manager: the item list, the idle-priority
// thread that walks it and the firing decision. Shared by the manager and
// its items; the thread holds it while it runs.
struct TimerCore : std::enable_shared_from_this<TimerCore> {
    explicit TimerCore(std::shared_ptr<const TickSource> t) : ticks(std::move(t)) {}

    std::shared_ptr<const TickSource> ticks;
    // Serialises starting and stopping the polling thread; held while
    // waiting for a stopping thread, which never takes it.
    std::mutex control;
    // Guards everything below; the polling pass holds it for its whole walk.
    std::mutex lock;
    std::condition_variable wake;
    std::condition_variable passDone;
    std::vector<Ref<TTimerItem>> items;
    TTimerManager *manager = nullptr; // null once the manager goes
    std::thread thread;
    bool running = false;
    bool terminate = false;
    std::uint64_t wakeCount = 0;
    std::uint64_t passCount = 0;

    void wakeLocked()
    {
        ++wakeCount;
        wake.notify_all();
    }

    void wakeUp()
    {
        std::lock_guard g(lock);
        wakeLocked();
    }

    // The polling thread itself may drop the last reference to the manager
    // in a rare failure path; it must not wait for its own end then.
    static void finish(std::thread &old)
    {
        if (!old.joinable()) return;
        if (old.get_id() == std::this_thread::get_id())
            old.detach();
        else
            old.join();
    }

    // Starts the polling thread while items exist, stops it when none do.
    void updateThread()
    {
        std::lock_guard c(control);
        std::thread old;
        {
            std::lock_guard g(lock);
            if (manager == nullptr) return;
            if (!items.empty()) {
                if (running) {
                    wakeLocked();
                    return;
                }
                old = std::move(thread); // one that ended by itself
                running = true;
                terminate = false;
                // The launcher must exist before the idle poller needs it.
                ensureLauncher();
                thread = std::thread([self = shared_from_this()] { self->poll(); });
            } else if (running) {
                terminate = true;
                wakeLocked();
                old = std::move(thread);
            }
        }
        finish(old);
    }

    void stopThread()
    {
        std::lock_guard c(control);
        std::thread old;
        {
            std::lock_guard g(lock);
            terminate = true;
            wakeLocked();
            old = std::move(thread);
        }
        finish(old);
    }

    void poll()
    {
        platform::setCurrentThreadName(PollingThreadName);
        // Polling still works at normal priority, only less politely.
        if (!platform::setCurrentThreadIdlePriority()) logThreadFailure(std::strerror(errno));
        std::unique_lock g(lock);
        while (!terminate) {
            const std::uint64_t seen = wakeCount;
            const std::uint64_t next = pass();
            passCount = seen;
            passDone.notify_all();
            // Nothing left to time: the thread ends until the next item comes.
            if (items.empty() || terminate) break;
            const auto changed = [&] { return terminate || wakeCount != seen; };
            if (next == NoDeadline)
                wake.wait(g, changed);
            else
                wake.wait_until(g, ticks->DeadlineOf(next), changed);
        }
        running = false;
        passDone.notify_all();
    }

    // One walk over the items, last to first; answers the next tick at
    // which an item becomes due.
    std::uint64_t pass()
    {
        const std::uint64_t now = ticks->Now();
        std::uint64_t next = NoDeadline;
        for (std::size_t i = items.size(); i-- > 0;) {
            TTimerItem *item = items[i].get();
            if (item->Removed()) {
                if (item->Running() == 0) items.erase(items.begin() + std::ptrdiff_t(i));
                continue;
            }
            if (item->Running() != 0) continue;
            next = std::min(next, check(item, now));
        }
        return next;
    }

    // Fires the item when due; answers when it is due next.
    std::uint64_t check(TTimerItem *item, std::uint64_t now)
    {
        std::unique_lock g(item->lock_);
        if (!item->enabled_) return NoDeadline;
        const std::uint64_t t = now > item->startTick_ ? now - item->startTick_ : 0;
        const std::uint64_t count = t / item->interval_;
        if (count < item->fireCount_ + 1) return item->startTick_ + (item->fireCount_ + 1) * item->interval_;
        // A manager on its way out starts no more firings.
        if (manager == nullptr || !manager->tryAddRef()) return NoDeadline;
        Ref<ITimerManager> keepManager = Ref<ITimerManager>::attach(manager);
        item->elapsed_ = t;
        item->fireCount_ = count;
        const bool disable = !item->repeat_
                             || (item->maxCount_ != -1 && std::int64_t(item->fireCount_) >= item->maxCount_)
                             || (item->duration_ != 0 && item->elapsed_ >= item->duration_);
        if (disable) item->enabled_ = false;
        const bool notifyDisable = disable && item->onDisable_;
        g.unlock();
        fire(Ref<TTimerItem>(item), t, std::move(keepManager), notifyDisable);
        return NoDeadline;
    }

    // The firing holds the item and the manager until it is done; a
    // disabling that the firing caused follows it, so OnDisable comes
    // after the last OnTimer.
    static void fire(Ref<TTimerItem> item, std::uint64_t elapsed, Ref<ITimerManager> manager, bool notifyDisable)
    {
        TTimerItem *raw = item.get();
        raw->running_.fetch_add(1, std::memory_order_acq_rel);
        try {
            // Moved, not copied: the firing may end before this returns, and
            // the last reference to the manager must not be dropped here.
            startThread([item = std::move(item), elapsed, manager = std::move(manager), notifyDisable]() mutable {
                platform::setCurrentThreadName(FiringThreadName);
                runCallback(item->GetSynchronized(), "OnTimer", [&] {
                    if (item->Removed()) return;
                    if (TTimerItemEvent event = item->GetOnTimer())
                        event(Ref<ITimerItem>(item.get()), elapsed, manager);
                });
                // Lowered on every path: a failed callback must not keep
                // the item from firing or from being dropped.
                item->running_.fetch_sub(1, std::memory_order_acq_rel);
                if (notifyDisable) startDisablingThread(item);
                if (auto core = item->core_.lock()) core->wakeUp();
                item.reset();
                manager.reset();
            });
        } catch (...) {
            raw->running_.fetch_sub(1, std::memory_order_acq_rel);
            logCallbackFailure("OnTimer", "thread");
        }
    }
};

} // namespace lumivox::detail
