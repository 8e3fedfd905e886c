/*
 * Tests the timer manager mostly on a fake clock: a test moves the tick source, calls CheckNow,
 * and the due items run their callbacks on other threads or, if synchronized, on the GUI thread.
 * The fixture's callbacks write to a log under a lock, and tests compare that log after
 * WaitForTimerThreads has returned. Where a callback is held at a gate, the clock is stepped by
 * hand, because waiting for the threads would never end. The last two tests leave the fake clock:
 * one uses the manager's own clock, the other checks the output of a helper process.
 */
#include "core/threads/MainThreadDispatcher.h"
#include "core/threads/TimerManagerImp.h"
#include "support/FakeTickSource.h"
#include "support/TestSupport.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <sched.h>
#include <thread>

using namespace lumivox;
using test::FakeTickSource;

namespace {

// Waits (handling the GUI thread's work meanwhile) until pred holds.
template <class Pred>
bool waitFor(Pred pred)
{
    // Synchronized callbacks need the GUI thread, which is the thread the tests wait on. Without
    // processEvents in the loop such a callback would never run, and a pred waiting for it would
    // stay false.
    return test::waitUntil(pred, [] {
        mainThreadDispatcher().processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
}

// A gate that callbacks wait at until the test opens it.
class Gate {
public:
    void open()
    {
        std::lock_guard g(lock_);
        open_ = true;
        changed_.notify_all();
    }
    void pass()
    {
        // The predicate lets pass() return at once when the gate is already open. Nothing sets
        // open_ back, so one open() lets later callers through as well.
        std::unique_lock g(lock_);
        changed_.wait(g, [&] { return open_; });
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    bool open_ = false;
};

bool onGuiThread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

class TimerFixture : public ::testing::Test {
protected:
    // The callbacks capture this, so none may still run when the fixture's members are destroyed.
    // Dropping the manager takes away the fixture's reference, then the wait lets running
    // callbacks finish.
    void TearDown() override
    {
        manager = nullptr;
        WaitForTimerThreads();
    }

    // An item that counts its firings and disablings and logs them in order.
    Ref<ITimerItem> addCounted(std::uint32_t interval, bool repeat, bool synchronized = false)
    {
        Ref<ITimerItem> item = manager->AddTimer();
        item->SetInterval(interval);
        item->SetRepeat(repeat);
        item->SetSynchronized(synchronized);
        // The callback reads the fixture's manager, so a test that sets manager to null while a
        // firing runs must install its own callback, as ReleasingTheManagerWhileFiringsRun does.
        item->SetOnTimer([this](const Ref<ITimerItem> &, std::uint64_t elapsed, const Ref<ITimerManager> &m) {
            EXPECT_EQ(m.get(), static_cast<ITimerManager *>(manager.get()));
            std::lock_guard g(logLock);
            log << QStringLiteral("timer %1").arg(elapsed);
            ++fires;
        });
        item->SetOnDisable([this](const Ref<ITimerItem> &) {
            std::lock_guard g(logLock);
            log << "disable";
            ++disables;
        });
        return item;
    }

    // Moves the clock, lets the manager see it and waits for what it started.
    void advance(std::uint64_t ms)
    {
        // The fake clock stands still between calls, so the elapsed times in the log are exact.
        // The wait comes last because callers read the log and the counters straight afterwards.
        ticks->advance(ms);
        manager->CheckNow();
        WaitForTimerThreads();
    }

    QStringList takeLog()
    {
        std::lock_guard g(logLock);
        return std::exchange(log, {});
    }

    std::shared_ptr<FakeTickSource> ticks = std::make_shared<FakeTickSource>();
    Ref<TTimerManager> manager = make<TTimerManager>(ticks);
    std::mutex logLock;
    QStringList log;
    std::atomic<int> fires{0};
    std::atomic<int> disables{0};
};

} // namespace

TEST_F(TimerFixture, NewItemDefaults)
{
    Ref<ITimerItem> item = manager->AddTimer();
    EXPECT_FALSE(item->GetEnabled());
    EXPECT_EQ(item->GetInterval(), 2000u);
    EXPECT_FALSE(item->GetRepeat());
    EXPECT_EQ(item->GetMaxCount(), -1);
    EXPECT_EQ(item->GetDuration(), 0u);
    EXPECT_TRUE(item->GetSynchronized());
    EXPECT_EQ(item->GetTag(), 0);
    EXPECT_EQ(item->GetFireCount(), 0u);
    EXPECT_EQ(item->GetCurrentFire(), 0u); // no duration: nothing to reach
    item->SetInterval(0);
    EXPECT_EQ(item->GetInterval(), 1u);
    item->SetTag(std::intptr_t(&item));
    EXPECT_EQ(item->GetTag(), std::intptr_t(&item));
}

TEST_F(TimerFixture, DueCheckSurvivesTheWrapOfA32BitTickCount)
{
    ticks->set((std::uint64_t(1) << 32) - 15);
    Ref<ITimerItem> item = addCounted(10, true);
    item->SetEnabled(true);
    // advance is relative to the step before; the other two are totals since the item was enabled.
    // fireCount is the elapsed time divided by the interval, while fires counts the callbacks
    // really made.
    struct Step {
        std::uint64_t advance;
        std::uint64_t fireCount;
        int fires;
    };
    // Elapsed times run 9, 10, 20, 55, 2^32 + 55 and 2^32 + 65. At 55 the fire count is 55 / 10 =
    // 5 but only the third callback is made, and 4294967351 / 10 gives 429496735. A clock cut to
    // 32 bits would see no time pass in the fifth step.
    const Step steps[] = {
        {9, 0, 0},                           // not yet due
        {1, 1, 1},                           // due: 2^32 - 5
        {10, 2, 2},                          // across the point where 32 bits wrap
        {35, 5, 3},                          // missed intervals are not made up
        {std::uint64_t(1) << 32, 429496735, 4}, // enabled for more than 49.7 days
        {10, 429496736, 5},                    // and still firing
    };
    int i = 0;
    for (const Step &s : steps) {
        SCOPED_TRACE(i++);
        advance(s.advance);
        EXPECT_EQ(item->GetFireCount(), s.fireCount);
        EXPECT_EQ(fires.load(), s.fires);
    }
    EXPECT_EQ(item->GetElapsed(), (std::uint64_t(1) << 32) + 65);
    EXPECT_EQ(item->GetStartTick(), (std::uint64_t(1) << 32) - 15);
    EXPECT_TRUE(item->GetEnabled());
}

TEST_F(TimerFixture, OneShotFiresOnceThenDisables)
{
    Ref<ITimerItem> item = addCounted(100, false);
    item->SetEnabled(true);
    advance(99);
    advance(1);
    advance(1000);
    EXPECT_EQ(takeLog(), QStringList({"timer 100", "disable"}));
    EXPECT_FALSE(item->GetEnabled());

    // Disabling a disabled item reports the disabling again.
    item->SetEnabled(false);
    WaitForTimerThreads();
    EXPECT_EQ(takeLog(), QStringList({"disable"}));

    // Enabling again starts counting anew.
    item->SetEnabled(true);
    EXPECT_EQ(item->GetFireCount(), 0u);
    advance(100);
    EXPECT_EQ(takeLog(), QStringList({"timer 100", "disable"}));
}

TEST_F(TimerFixture, RepeatingItemsEndAfterMaxCountOrDuration)
{
    struct Case {
        const char *name;
        std::int32_t maxCount;
        std::uint32_t duration;
        std::vector<std::uint64_t> advances;
        QStringList expected;
    };
    // The fire count includes missed intervals: at 25 ms it is 2 and at 35 ms it is 3, so MaxCount
    // 3 is reached after two callbacks. With Duration 100 the check at 90 ms is below the limit
    // and the one at 120 ms is past it, so that firing is the last. In the three limited cases the
    // final advance checks that an ended item stays silent.
    const Case cases[] = {
        {"MaxCount 3", 3, 0, {10, 10, 10, 10, 50}, {"timer 10", "timer 20", "timer 30", "disable"}},
        {"MaxCount counts missed intervals", 3, 0, {25, 10, 50}, {"timer 25", "timer 35", "disable"}},
        {"Duration 100", -1, 100, {30, 30, 30, 30, 30}, {"timer 30", "timer 60", "timer 90", "timer 120", "disable"}},
        {"no limit", -1, 0, {10, 1000}, {"timer 10", "timer 1010"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Ref<ITimerItem> item = addCounted(10, true);
        item->SetMaxCount(c.maxCount);
        item->SetDuration(c.duration);
        item->SetEnabled(true);
        for (std::uint64_t a : c.advances) advance(a);
        EXPECT_EQ(takeLog(), c.expected);
        if (c.duration != 0) {
            EXPECT_EQ(item->GetTotalFires(), 10u);
            EXPECT_EQ(item->GetCurrentFire(), 10u); // capped: 10 × 120 / 100 would be 12
        }
        // Removed so that an item that failed to end cannot write into the next case's log.
        manager->RemoveTimer(item);
    }
}

TEST_F(TimerFixture, CurrentFireDoesNotOverflow)
{
    Ref<ITimerItem> item = addCounted(1, true);
    item->SetDuration(4000000000u);
    item->SetEnabled(true);
    advance(3000000000u);
    // 4e9 × 3e9 does not fit 32 (or 63) bits of a naive product.
    EXPECT_EQ(item->GetTotalFires(), 4000000000u);
    EXPECT_EQ(item->GetCurrentFire(), 3000000000u);
}

TEST_F(TimerFixture, SlowCallbackIsNotReentered)
{
    Gate gate;
    std::atomic<int> inside{0}, most{0};
    Ref<ITimerItem> item = manager->AddTimer();
    item->SetInterval(10);
    item->SetRepeat(true);
    item->SetSynchronized(false);
    item->SetOnTimer([&](const Ref<ITimerItem> &, std::uint64_t, const Ref<ITimerManager> &) {
        most = std::max(most.load(), ++inside);
        ++fires;
        gate.pass();
        --inside;
    });
    item->SetEnabled(true);
    // advance() cannot be used here: it would wait for the callback that is held at the gate, and
    // the gate is opened further down.
    ticks->advance(10);
    manager->CheckNow();
    ASSERT_TRUE(waitFor([&] { return fires == 1; }));
    for (int i = 0; i < 5; ++i) {
        ticks->advance(10);
        manager->CheckNow();
    }
    EXPECT_EQ(item->GetFireCount(), 1u); // not even looked at while it runs
    gate.open();
    WaitForTimerThreads();
    // Once free again it fires once for all the intervals it missed.
    advance(0);
    // The check at 60 ms brings the count to 60 / 10 = 6 with one more callback, which passes the
    // open gate.
    EXPECT_EQ(fires.load(), 2);
    EXPECT_EQ(item->GetFireCount(), 6u);
    EXPECT_EQ(most.load(), 1);
}

TEST_F(TimerFixture, RemovingItselfFromASynchronizedCallback)
{
    Ref<ITimerItem> item = manager->AddTimer();
    EXPECT_TRUE(manager->PollingThreadRunning());
    std::atomic<int> countDuring{-1};
    std::atomic<bool> onGui{false};
    item->SetInterval(10);
    item->SetRepeat(true);
    // The item was left synchronized, the default, so this runs on the GUI thread. It removes its
    // own item in the middle of a firing, and the item must outlive that firing.
    item->SetOnTimer([&](const Ref<ITimerItem> &self, std::uint64_t, const Ref<ITimerManager> &m) {
        onGui = onGuiThread();
        m->RemoveTimer(self);
        countDuring = manager->Count();
        ++fires;
    });
    item->SetEnabled(true);
    advance(10);
    advance(10);
    EXPECT_EQ(fires.load(), 1);
    EXPECT_TRUE(onGui);
    EXPECT_EQ(countDuring.load(), 1); // still listed while its firing runs
    // Dropped afterwards; with the last item gone the polling thread ends.
    EXPECT_TRUE(waitFor([&] { return manager->Count() == 0 && !manager->PollingThreadRunning(); }));

    // Without a polling thread an item leaves the list at once.
    Ref<ITimerItem> other = manager->AddTimer();
    EXPECT_TRUE(manager->PollingThreadRunning());
    manager->RemoveTimer(other);
    EXPECT_TRUE(waitFor([&] { return !manager->PollingThreadRunning(); }));
    manager->RemoveTimer(other); // not listed: nothing happens
    Ref<ITimerItem> third = manager->AddTimer();
    EXPECT_TRUE(manager->PollingThreadRunning());
}

TEST_F(TimerFixture, SynchronizedDisableRunsOnTheGuiThreadAfterTheLastFiring)
{
    std::atomic<bool> onGui{false};
    Ref<ITimerItem> item = addCounted(5, false, true);
    item->SetOnDisable([&](const Ref<ITimerItem> &) {
        onGui = onGuiThread();
        std::lock_guard g(logLock);
        log << "disable";
    });
    item->SetEnabled(true);
    advance(5);
    EXPECT_EQ(takeLog(), QStringList({"timer 5", "disable"}));
    EXPECT_TRUE(onGui);
}

TEST_F(TimerFixture, FailingCallbackDoesNotStopTheItem)
{
    Ref<ITimerItem> item = manager->AddTimer();
    item->SetInterval(10);
    item->SetRepeat(true);
    item->SetSynchronized(false);
    item->SetOnTimer([&](const Ref<ITimerItem> &, std::uint64_t, const Ref<ITimerManager> &) {
        ++fires;
        throw Exception("kaputt");
    });
    // One callback throws the library's Exception, the other a std::runtime_error, so both kinds
    // have to be caught around the callbacks; an exception that leaves a std::thread ends the
    // process.
    item->SetOnDisable([&](const Ref<ITimerItem> &) { throw std::runtime_error("auch kaputt"); });
    item->SetEnabled(true);
    advance(10);
    advance(10);
    EXPECT_EQ(fires.load(), 2);
    EXPECT_EQ(query<IGetTTimerItem>(item)->GetTTimerItem()->Running(), 0);
    item->SetEnabled(false);
    manager->RemoveTimer(item);
    EXPECT_TRUE(waitFor([&] { return manager->Count() == 0; }));
}

TEST_F(TimerFixture, ReleasingTheManagerWhileFiringsRun)
{
    Gate gate;
    std::atomic<int> added{0};
    for (bool synchronized : {false, true}) {
        Ref<ITimerItem> item = manager->AddTimer();
        item->SetInterval(10);
        item->SetSynchronized(synchronized);
        item->SetOnTimer([&, synchronized](const Ref<ITimerItem> &, std::uint64_t, const Ref<ITimerManager> &m) {
            // A synchronized callback must not wait here: it runs on the GUI thread, the same one
            // that opens the gate.
            if (!synchronized) gate.pass();
            // The firing keeps the manager alive: it is still usable here.
            m->RemoveTimer(m->AddTimer());
            ++added;
        });
        item->SetEnabled(true);
    }
    ticks->advance(10);
    manager->CheckNow();
    manager = nullptr; // the firings hold the last references
    gate.open();
    WaitForTimerThreads();
    EXPECT_EQ(added.load(), 2);
}

TEST_F(TimerFixture, RealClockFiresRepeatedly)
{
    manager = make<TTimerManager>();
    Ref<ITimerItem> item = manager->AddTimer();
    item->SetInterval(2);
    item->SetRepeat(true);
    item->SetMaxCount(5);
    item->SetSynchronized(false);
    item->SetOnTimer([&](const Ref<ITimerItem> &, std::uint64_t, const Ref<ITimerManager> &) { ++fires; });
    item->SetOnDisable([&](const Ref<ITimerItem> &) { ++disables; });
    item->SetEnabled(true);
    EXPECT_TRUE(waitFor([&] { return disables == 1; }));
    // The number of callbacks depends on scheduling, because missed intervals count towards
    // MaxCount. If the first check came after 7 ms, the count would be 3 from a single callback.
    EXPECT_GE(fires.load(), 1);
    EXPECT_LE(fires.load(), 5);
    EXPECT_FALSE(item->GetEnabled());
}

// The polling thread runs at idle priority, but the firings and disablings
// it starts must run at normal priority also for a user who may not raise a
// thread's priority again (CI runs as root, so the helper drops to nobody).
TEST(TimerManagerPriority, CallbacksRunAtNormalPriorityForAnUnprivilegedUser)
{
    QProcess helper;
    helper.start(QStringLiteral(LUMIVOX_TEST_TIMER_PRIORITY), {});
    ASSERT_TRUE(helper.waitForFinished(test::OtherSideDeadlineMs));
    const QString out = QString::fromUtf8(helper.readAllStandardOutput()).trimmed();
    ASSERT_EQ(helper.exitCode(), 0) << out.toStdString() << helper.readAllStandardError().toStdString();
    // arg() replaces both %1 with the same number, the policy of a normal thread. On Linux
    // SCHED_OTHER is 0, so the expected text is "fire 0 disable 0".
    EXPECT_EQ(out, QStringLiteral("fire %1 disable %1").arg(SCHED_OTHER));
}
