#pragma once

#include "core/object/CreateableObject.h"
#include "core/threads/TickSource.h"
#include "core/threads/TimerItem.h"
#include "core/threads/TimerManagerInt.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace lumivox {

namespace detail {
struct TimerCore;
}

// Runs the timer items: one idle-priority polling thread while items exist,
// sleeping until the next item is due or something changes; each firing on
// a thread of its own, optionally handed to the GUI thread. An item never
// fires while its previous firing runs; missed intervals are not made up.
class TTimerManager : public Implements<TCreateableObject, ITimerManager> {
    LV_CLASS(TTimerManager, TCreateableObject)
public:
    TTimerManager();
    explicit TTimerManager(std::shared_ptr<const TickSource> ticks);
    ~TTimerManager() override;

    Ref<ITimerItem> AddTimer() override;
    void RemoveTimer(const Ref<ITimerItem> &item) override;

    // Items in the list, removed ones not yet dropped included.
    int Count() const;
    bool PollingThreadRunning() const;
    // Wakes the polling thread and returns once it has checked every item
    // in a pass that began after this call (at once when no thread runs).
    // Lets tests that drive the clock know that the manager has seen it.
    void CheckNow();

private:
    std::shared_ptr<detail::TimerCore> core_;
};

// Firings and disablings still running in the process.
int RunningTimerThreads();
// Waits until no firing or disabling runs any more. On the GUI
// thread it handles the GUI thread's work meanwhile, so that synchronised
// callbacks can finish.
void WaitForTimerThreads();

} // namespace lumivox
