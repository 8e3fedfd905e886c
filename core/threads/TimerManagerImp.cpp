#include "core/threads/TimerManagerImp.h"

#include "core/base/CoreStrings.h"
#include "core/base/Exception.h"
#include "core/threads/MainThreadDispatcher.h"
#include "platform/ThreadTools.h"

#include <QtGlobal>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <condition_variable>
#include <deque>
#include <limits>
#include <thread>
#include <vector>

namespace lumivox {

namespace {

// Linux keeps 15 characters of a thread name.
constexpr const char *PollingThreadName = "TTimerThread";
constexpr const char *FiringThreadName = "TFireTimer";
constexpr const char *DisablingThreadName = "TDisableTimer";
constexpr std::uint64_t NoDeadline = std::numeric_limits<std::uint64_t>::max();

// Counts the firings and disablings under way, so that a program or a
// test can wait for them before it tears down what they use.
struct ThreadCount {
    std::mutex lock;
    std::condition_variable changed;
    int running = 0;
};

ThreadCount &threadCount()
{
    // Never destroyed: a parked thread may still end after main returned.
    static ThreadCount *count = new ThreadCount;
    return *count;
}

void threadStarts()
{
    std::lock_guard g(threadCount().lock);
    ++threadCount().running;
}

void threadEnds()
{
    ThreadCount &c = threadCount();
    std::lock_guard g(c.lock);
    --c.running;
    c.changed.notify_all();
}

// Firing and disabling threads are kept for a while after their work, so
// that a timer that fires often does not pay for a new thread each time.
// Each thread still runs one firing at a time, never the poller's work.
// New threads are made by a launcher thread of normal priority, never by
// the idle polling thread: they would inherit its idle scheduling, which a
// user without privileges cannot leave again. The pool and the launcher
// live until the process ends: parked threads wait on it then.
struct ThreadPool {
    std::mutex lock;
    std::condition_variable work;
    std::deque<std::function<void()>> jobs;
    int idle = 0; // parked threads not yet promised a job
    std::condition_variable launch;
    std::deque<std::function<void()>> launches; // jobs waiting for a new thread
    bool launcher = false;
};

ThreadPool &threadPool()
{
    static ThreadPool *pool = new ThreadPool;
    return *pool;
}

constexpr auto ParkTime = std::chrono::seconds(2);

void logThreadFailure(const char *what)
{
    qWarning("%s", QString::fromUtf8(CoreStrings::TimerThreadFailed).arg(QString::fromUtf8(what)).toUtf8().constData());
}

void workerLoop(std::function<void()> job)
{
    if (!platform::currentThreadHasNormalPriority()) logThreadFailure("not at normal priority");
    ThreadPool &pool = threadPool();
    for (;;) {
        try {
            job();
        } catch (...) {
            // Only starting a further thread can fail here; the work is done.
        }
        job = nullptr;
        threadEnds();
        std::unique_lock g(pool.lock);
        ++pool.idle;
        const bool woken = pool.work.wait_for(g, ParkTime, [&] { return !pool.jobs.empty(); });
        if (!woken) {
            --pool.idle;
            return;
        }
        job = std::move(pool.jobs.front());
        pool.jobs.pop_front();
    }
}

// A thread for job, which counts as started already.
void spawnWorker(std::function<void()> job)
{
    try {
        std::thread(&workerLoop, std::move(job)).detach();
    } catch (const std::exception &e) {
        threadEnds();
        logThreadFailure(e.what());
    }
}

void launcherLoop()
{
    platform::setCurrentThreadName("TTimerLauncher");
    ThreadPool &pool = threadPool();
    std::unique_lock g(pool.lock);
    for (;;) {
        pool.launch.wait(g, [&] { return !pool.launches.empty(); });
        std::function<void()> job = std::move(pool.launches.front());
        pool.launches.pop_front();
        g.unlock();
        spawnWorker(std::move(job));
        g.lock();
    }
}

// Starts the launcher from the calling thread, which must have normal
// priority (the launcher inherits it); nothing when it runs already.
void ensureLauncher()
{
    ThreadPool &pool = threadPool();
    std::lock_guard g(pool.lock);
    if (pool.launcher || !platform::currentThreadHasNormalPriority()) return;
    try {
        std::thread(&launcherLoop).detach();
        pool.launcher = true;
    } catch (const std::exception &e) {
        logThreadFailure(e.what());
    }
}

// Runs fn on a thread of its own; fn owns whatever it needs and is
// destroyed before the work counts as ended.
void startThread(std::function<void()> fn)
{
    threadStarts();
    ensureLauncher();
    ThreadPool &pool = threadPool();
    {
        std::lock_guard g(pool.lock);
        if (pool.idle > 0) {
            --pool.idle;
            pool.jobs.push_back(std::move(fn));
            pool.work.notify_one();
            return;
        }
        if (pool.launcher) {
            pool.launches.push_back(std::move(fn));
            pool.launch.notify_one();
            return;
        }
    }
    // No launcher could start (the process refuses threads, or the whole
    // program runs idle): the thread is made here.
    try {
        std::thread(&workerLoop, std::move(fn)).detach();
    } catch (...) {
        threadEnds();
        throw;
    }
}

void logCallbackFailure(const char *which, const char *what)
{
    qWarning("%s", QString::fromUtf8(CoreStrings::TimerCallbackFailed).arg(QLatin1String(which), QString::fromUtf8(what)).toUtf8().constData());
}

// Runs a callback on the GUI thread or here; a failure never leaves.
void runCallback(bool synchronized, const char *which, const std::function<void()> &fn)
{
    try {
        if (synchronized)
            mainThreadDispatcher().runSync(fn);
        else
            fn();
    } catch (const Exception &e) {
        logCallbackFailure(which, e.what());
    } catch (const std::exception &e) {
        logCallbackFailure(which, e.what());
    } catch (...) {
        logCallbackFailure(which, "?");
    }
}

void startDisablingThread(const Ref<TTimerItem> &item)
{
    startThread([item = Ref<TTimerItem>(item)]() mutable {
        platform::setCurrentThreadName(DisablingThreadName);
        runCallback(item->GetSynchronized(), "OnDisable", [&] {
            if (TTimerItemDisableEvent event = item->GetOnDisable()) event(Ref<ITimerItem>(item.get()));
        });
        item.reset();
    });
}

} // namespace

namespace detail {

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

} // namespace detail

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
            startTick_ = ticks_->Now();
            fireCount_ = 0;
        }
        notifyDisable = !value && onDisable_;
    }
    if (notifyDisable) startDisablingThread(Ref<TTimerItem>(this));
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
        interval_ = value == 0 ? 1 : value;
    }
    if (auto core = core_.lock()) core->wakeUp();
}

TTimerItemEvent TTimerItem::GetOnTimer()
{
    std::lock_guard g(lock_);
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
    return std::uint32_t(std::min<std::uint64_t>(total, reached));
}

std::uint32_t TTimerItem::GetTotalFires()
{
    std::lock_guard g(lock_);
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
        core_->manager = nullptr;
    }
    core_->stopThread();
    std::vector<Ref<TTimerItem>> items;
    {
        std::lock_guard g(core_->lock);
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
    core_->passDone.wait(g, [&] { return !core_->running || core_->passCount >= wanted; });
}

int RunningTimerThreads()
{
    std::lock_guard g(threadCount().lock);
    return threadCount().running;
}

void WaitForTimerThreads()
{
    ThreadCount &c = threadCount();
    MainThreadDispatcher &d = mainThreadDispatcher();
    const bool pump = d.isMainThread();
    std::unique_lock g(c.lock);
    while (c.running > 0) {
        if (!pump) {
            c.changed.wait(g);
            continue;
        }
        g.unlock();
        d.processEvents();
        g.lock();
        c.changed.wait_for(g, std::chrono::milliseconds(1));
    }
}

} // namespace lumivox
