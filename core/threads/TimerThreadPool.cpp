#include "core/threads/TimerThreadPool.h"

#include "core/base/CoreStrings.h"
#include "core/base/Exception.h"
#include "core/base/Guarded.h"
#include "core/base/Log.h"
#include "core/threads/MainThreadDispatcher.h"
#include "core/threads/TimerManagerImp.h"
#include "platform/ThreadTools.h"

#include <QtGlobal>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace lumivox {

namespace {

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

void workerLoop(std::function<void()> job)
{
    if (!platform::currentThreadHasNormalPriority()) detail::logThreadFailure("not at normal priority");
    ThreadPool &pool = threadPool();
    for (;;) {
        try {
            job();
        } catch (...) {
            logFailure(lcThreads(), "workerLoop");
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
        detail::logThreadFailure(e.what());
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

} // namespace

namespace detail {

void logThreadFailure(const char *what)
{
    qCWarning(lcThreads, "%s", CoreStrings::TimerThreadFailed.arg(QString::fromUtf8(what)).toUtf8().constData());
}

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
    qCWarning(lcThreads, "%s",
              CoreStrings::TimerCallbackFailed.arg(QLatin1String(which), QString::fromUtf8(what)).toUtf8().constData());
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

} // namespace detail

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
