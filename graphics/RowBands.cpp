#include "graphics/RowBands.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include <pthread.h>
#include <sched.h>

namespace lumivox {

namespace {

constexpr int MostHelpers = 3;

struct Job {
    TRowBandWork work = nullptr;
    void *context = nullptr;
    int rows = 0;
    int bandRows = 1;
    int helpers = 0;                // how many helpers may join
    std::atomic<int> nextBand{0};
    int joined = 0;                 // helpers inside the job; under the pool's mutex
};

void runBands(Job &job)
{
    for (;;) {
        const int band = job.nextBand.fetch_add(1, std::memory_order_relaxed);
        const long from = long(band) * job.bandRows;
        if (from >= job.rows) return;
        job.work(job.context, int(from), int(std::min<long>(job.rows, from + job.bandRows)));
    }
}

// One per process, never destroyed: its helpers wait on it until the
// process ends, so destroying it at exit would pull the mutex and the
// condition variables from under them.
struct Pool {
    std::mutex mutex;
    std::condition_variable wake;   // a job was posted
    std::condition_variable idle;   // a helper left its job
    std::atomic<bool> busy{false};  // a caller is using the helpers
    Job *job = nullptr;
    std::uint64_t generation = 0;
    int started = 0;
    Pool *forsaken = nullptr; // pools of parent processes, kept reachable

    void helperLoop()
    {
        std::unique_lock lock(mutex);
        // A new helper looks at the job that is posted when it starts (most
        // likely the one it was started for).
        std::uint64_t seen = 0;
        for (;;) {
            wake.wait(lock, [&] { return generation != seen; });
            seen = generation;
            Job *j = job;
            if (!j || j->joined >= j->helpers) continue;
            ++j->joined;
            lock.unlock();
            runBands(*j);
            lock.lock();
            if (--j->joined == 0) idle.notify_all();
        }
    }

    static void *helperMain(void *self)
    {
        static_cast<Pool *>(self)->helperLoop();
        return nullptr;
    }

    // Starts helpers until there are count of them (under the mutex).
    // Detached: nothing waits for them at exit.
    void startHelpers(int count)
    {
        pthread_attr_t attr;
        if (pthread_attr_init(&attr) != 0) return;
        pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
        for (; started < count; ++started) {
            pthread_t thread;
            if (pthread_create(&thread, &attr, &Pool::helperMain, this) != 0) break; // the caller does the rest
        }
        pthread_attr_destroy(&attr);
    }
};

std::atomic<Pool *> thePool{nullptr};
std::once_flag forkHandler;

// In a forked child: none of the parent's threads exist there, and the
// pool's mutex may have been held at the fork. The child forgets that pool
// (still reachable, not freed) and makes its own when it needs one.
void forgetPoolInChild()
{
    Pool *old = thePool.load(std::memory_order_relaxed);
    if (!old) return;
    thePool.store(nullptr, std::memory_order_relaxed);
    static Pool *forgotten = nullptr;
    old->forsaken = forgotten;
    forgotten = old;
}

int defaultHelpers()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    int cpus = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
    if (cpus <= 0) cpus = int(std::thread::hardware_concurrency());
    return std::clamp(cpus - 1, 0, MostHelpers);
}

std::atomic<int> &helperSetting()
{
    static std::atomic<int> helpers{defaultHelpers()};
    return helpers;
}

Pool &pool()
{
    Pool *p = thePool.load(std::memory_order_acquire);
    if (p) return *p;
    std::call_once(forkHandler, [] { pthread_atfork(nullptr, nullptr, &forgetPoolInChild); });
    auto *fresh = new Pool;
    if (thePool.compare_exchange_strong(p, fresh, std::memory_order_acq_rel)) return *fresh;
    delete fresh;
    return *p;
}

} // namespace

int RowBandHelpers()
{
    return helperSetting().load(std::memory_order_relaxed);
}

void SetRowBandHelpers(int helpers)
{
    helperSetting().store(std::clamp(helpers, 0, MostHelpers), std::memory_order_relaxed);
}

void RunRowBands(int rows, int bandRows, TRowBandWork work, void *context)
{
    if (rows <= 0) return;
    Job job;
    job.work = work;
    job.context = context;
    job.rows = rows;
    job.bandRows = std::max(1, bandRows);
    job.helpers = RowBandHelpers();
    if (job.helpers == 0 || rows <= job.bandRows) {
        runBands(job);
        return;
    }
    Pool &p = pool();
    if (p.busy.exchange(true, std::memory_order_acquire)) {
        runBands(job);
        return;
    }
    {
        std::lock_guard lock(p.mutex);
        p.startHelpers(job.helpers);
        p.job = &job;
        ++p.generation;
    }
    p.wake.notify_all();
    runBands(job);
    {
        // No helper joins from here on; wait for those inside the job.
        std::unique_lock lock(p.mutex);
        p.job = nullptr;
        p.idle.wait(lock, [&] { return job.joined == 0; });
    }
    p.busy.store(false, std::memory_order_release);
}

} // namespace lumivox
