/*
 * Two timer benchmarks run here: the CPU time a process uses while enabled items just wait, and
 * how late short-interval callbacks start. Each iteration builds its own manager, configures and
 * enables the items, then sleeps while the timer's threads work. Items and manager are released
 * before WaitForTimerThreads, and only then may the iteration's locals, which the lateness
 * callbacks capture by reference, be read without the lock or go away.
 */
#include "core/threads/TimerManagerImp.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

using namespace lumivox;

namespace {

double processCpuSeconds()
{
    timespec ts{};
    // This clock sums the CPU time of all threads in the process, so polling work counts although
    // the benchmark thread is asleep.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Process CPU over 10 s while N enabled items wait for an interval that
// does not end within the run (0 items: no polling thread at all).
void BM_TimerIdleCpu(benchmark::State &state)
{
    const int count = int(state.range(0));
    for (auto _ : state) {
        Ref<TTimerManager> manager = make<TTimerManager>();
        std::vector<Ref<ITimerItem>> items;
        for (int i = 0; i < count; ++i) {
            Ref<ITimerItem> item = manager->AddTimer();
            item->SetInterval(3600 * 1000);
            item->SetRepeat(true);
            item->SetSynchronized(false);
            item->SetOnTimer([](const Ref<ITimerItem> &, std::uint64_t, const Ref<ITimerManager> &) {});
            item->SetEnabled(true);
            items.push_back(item);
        }
        const double cpu0 = processCpuSeconds();
        const auto wall0 = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(10));
        const double cpu = processCpuSeconds() - cpu0;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        // With UseManualTime the reported time is the measured sleep alone, without the set-up and
        // teardown around it.
        state.SetIterationTime(wall);
        state.counters["cpu_percent_of_core"] = 100.0 * cpu / wall;
        items.clear();
        manager = nullptr;
        WaitForTimerThreads();
    }
}
BENCHMARK(BM_TimerIdleCpu)->Arg(0)->Arg(1)->Arg(100)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// 20 repeating items every 5 ms, fired on their own threads: how late each
// callback starts after its item became due.
void BM_TimerLateness20x5ms(benchmark::State &state)
{
    using Clock = std::chrono::steady_clock;
    constexpr int Items = 20;
    constexpr std::uint32_t Interval = 5;
    for (auto _ : state) {
        std::mutex lock;
        std::vector<double> lateUs;
        // Evaluates to 40000, twice the 20 * 200 * 5 = 20000 firings expected in five seconds, so
        // that push_back need not reallocate while holding the lock.
        lateUs.reserve(Items * 2 * 1000 / Interval * 5);
        Ref<TTimerManager> manager = make<TTimerManager>();
        std::vector<Ref<ITimerItem>> items;
        for (int i = 0; i < Items; ++i) {
            Ref<ITimerItem> item = manager->AddTimer();
            item->SetInterval(Interval);
            item->SetRepeat(true);
            item->SetSynchronized(false);
            item->SetOnTimer([&](const Ref<ITimerItem> &self, std::uint64_t, const Ref<ITimerManager> &) {
                // Read before the lock is taken, so waiting for another callback does not count as
                // lateness.
                const auto now = Clock::now().time_since_epoch();
                // The due moment on the same clock that the manager's ticks come from.
                const auto due = std::chrono::milliseconds(self->GetStartTick() + self->GetFireCount() * Interval);
                // With start tick 1000 and fire count 3 the item was due at 1015 ms; a callback at
                // 1015.4 ms gives 400.
                const double late = std::chrono::duration<double, std::micro>(now - due).count();
                std::lock_guard g(lock);
                lateUs.push_back(late);
            });
            items.push_back(item);
        }
        // Enabled only once all are configured, so that the items start close together and
        // compete.
        for (auto &item : items) item->SetEnabled(true);
        std::this_thread::sleep_for(std::chrono::seconds(5));
        for (auto &item : items) item->SetEnabled(false);
        items.clear();
        manager = nullptr;
        WaitForTimerThreads();

        std::sort(lateUs.begin(), lateUs.end());
        // The rank is truncated: 20000 samples give index 19799 for 0.99. The empty test also
        // keeps size() - 1 from wrapping.
        const auto at = [&](double q) { return lateUs.empty() ? 0.0 : lateUs[std::size_t(q * double(lateUs.size() - 1))]; };
        state.counters["firings"] = double(lateUs.size());
        state.counters["late_p50_us"] = at(0.50);
        state.counters["late_p99_us"] = at(0.99);
        state.counters["late_max_us"] = at(1.0);
    }
}
BENCHMARK(BM_TimerLateness20x5ms)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
