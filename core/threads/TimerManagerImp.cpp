/*
 * Manages the list of timer items and the life of the polling thread, both kept in a shared core.
 * Adding an item lists it and then lets the core update its thread; removal depends on whether
 * that thread runs. The core's lock guards the list, the back pointer to the manager and the pass
 * counters.
 */
#include "core/threads/TimerManagerImp.h"

#include "core/threads/TimerPoller.h"

#include <algorithm>

namespace lumivox {

// ---- TTimerManager

TTimerManager::TTimerManager() : TTimerManager(systemTickSource()) {}

TTimerManager::TTimerManager(std::shared_ptr<const TickSource> ticks)
    : core_(std::make_shared<detail::TimerCore>(std::move(ticks)))
{
    core_->manager = this;
}

TTimerManager::~TTimerManager()
{
    {
        std::lock_guard g(core_->lock);
        // Cleared before the thread is stopped, so code that reads it under the lock finds null
        // rather than a manager being destroyed.
        core_->manager = nullptr;
    }
    core_->stopThread();
    std::vector<Ref<TTimerItem>> items;
    {
        std::lock_guard g(core_->lock);
        // Swapped out so that the references are released after the lock, when the local vector
        // goes away.
        items.swap(core_->items);
    }
}

Ref<ITimerItem> TTimerManager::AddTimer()
{
    Ref<TTimerItem> item = make<TTimerItem>(core_, core_->ticks);
    {
        std::lock_guard g(core_->lock);
        core_->items.push_back(item);
    }
    core_->updateThread();
    return Ref<ITimerItem>(item.get());
}

void TTimerManager::RemoveTimer(const Ref<ITimerItem> &item)
{
    Ref<IGetTTimerItem> get = query<IGetTTimerItem>(item);
    if (!get) return;
    TTimerItem *t = get->GetTTimerItem();
    std::lock_guard g(core_->lock);
    auto &items = core_->items;
    auto it = std::find_if(items.begin(), items.end(), [t](const Ref<TTimerItem> &r) { return r.get() == t; });
    if (it == items.end()) return;
    // A running poller gets only a mark and a wake, and Count() includes the item until it is
    // dropped. Without a thread nobody would act on the mark, so the item is erased here.
    if (core_->running) {
        t->removed_.store(true, std::memory_order_release);
        core_->wakeLocked();
    } else {
        items.erase(it);
    }
}

int TTimerManager::Count() const
{
    std::lock_guard g(core_->lock);
    return int(core_->items.size());
}

bool TTimerManager::PollingThreadRunning() const
{
    std::lock_guard g(core_->lock);
    return core_->running;
}

void TTimerManager::CheckNow()
{
    std::unique_lock g(core_->lock);
    if (!core_->running) return;
    core_->wakeLocked();
    const std::uint64_t wanted = core_->wakeCount;
    // Waiting releases the lock so that the pass can proceed. A stopped thread also ends the wait,
    // as the pass count might then never catch up.
    core_->passDone.wait(g, [&] { return !core_->running || core_->passCount >= wanted; });
}

} // namespace lumivox
