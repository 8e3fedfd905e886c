/*
 * Checks change notifiers and the list of procedures run after initialisation. Listeners and
 * procedures write names into a log, so one comparison shows both who ran and in which order. The
 * notifier tests cover duplicates, changes during a round and calls from other threads. The list
 * tests cover kept, freed and newly queued entries, and the notification that follows a completed
 * run.
 */
#include "core/object/AfterInitialization.h"
#include "core/threads/MainThreadDispatcher.h"
#include "support/TestSupport.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <thread>

using namespace lumivox;

namespace {

// A scripted listener: it records its arguments and name first, then runs its action, then throws
// if told to. A failing listener therefore still appears in the log.
struct Listener {
    Listener(QString n, QStringList *l) : name(std::move(n)), log(l) {}
    QString name;
    QStringList *log;
    IInterface *lastSender = nullptr;
    std::intptr_t lastValue = -1;
    std::intptr_t lastUser = -1;
    std::function<void()> action;
    bool raise = false;

    void onChange(IInterface *sender, std::intptr_t value, std::intptr_t user)
    {
        lastSender = sender;
        lastValue = value;
        lastUser = user;
        *log << name;
        if (action) action();
        if (raise) throw std::runtime_error("listener failed");
    }
    // Bound to this object's address, so the listener must outlive its registration. Two calls
    // give events that the notifier treats as equal.
    TChangeNotifierEvent event() { return TChangeNotifierEvent::of<&Listener::onChange>(this); }
};

} // namespace

TEST(ChangeNotifier, AddReplacesUserValueAndNotifyUsesSelfAsSender)
{
    QStringList log;
    Listener a{"a", &log};
    Ref<TChangeNotifier> n = make<TChangeNotifier>();
    n->Add(a.event(), 1);
    // Adding the same event again leaves one entry and takes over the new user value, so the
    // listener later sees 2, not 1.
    n->Add(a.event(), 2);
    EXPECT_EQ(n->listenerCount(), 1);
    n->Notify(5, nullptr);
    EXPECT_EQ(log, QStringList({"a"}));
    EXPECT_EQ(a.lastValue, 5);
    EXPECT_EQ(a.lastUser, 2);
    // A null sender is replaced by the notifier. sameObject is used since pointers to different
    // interfaces of one object may differ.
    EXPECT_TRUE(sameObject(a.lastSender, n.get()));
}

TEST(ChangeNotifier, ListenersMayFailOrChangeTheListDuringNotify)
{
    QStringList log;
    Listener a{"a", &log}, b{"b", &log}, c{"c", &log}, d{"d", &log}, e{"e", &log};
    Ref<IChangeNotifier> n = make<TChangeNotifier>();
    a.raise = true;
    // b removes itself and c; d added meanwhile waits for the next round;
    // e, behind the removed ones, is not skipped.
    b.action = [&] {
        n->Remove(b.event());
        n->Remove(c.event());
        n->Add(d.event(), 0);
    };
    n->Add(a.event(), 0);
    n->Add(b.event(), 0);
    n->Add(c.event(), 0);
    n->Add(e.event(), 0);
    // The exception from a does not reach the caller and does not stop the round: b and e still
    // run after it.
    n->Notify(1, nullptr);
    EXPECT_EQ(log, QStringList({"a", "b", "e"}));
    log.clear();
    n->Notify(2, nullptr);
    // d was added last and so runs behind e.
    EXPECT_EQ(log, QStringList({"a", "e", "d"}));
    n->Clear();
    log.clear();
    n->Notify(3, nullptr);
    EXPECT_TRUE(log.isEmpty());
}

TEST(ChangeNotifier, ConcurrentAddRegistersOnce)
{
    QStringList log;
    Listener a{"a", &log};
    Ref<TChangeNotifier> n = make<TChangeNotifier>();
    std::vector<std::thread> threads;
    // All four threads add the same event with different user values. Which value wins is left
    // open; only the single entry is checked.
    test::SharedRounds rounds({{"adder 1", 200}, {"adder 2", 200}, {"adder 3", 200}, {"adder 4", 200}});
    for (std::size_t t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            while (rounds.keepGoing()) {
                n->Add(a.event(), std::intptr_t(t));
                rounds.count(t);
            }
        });
    for (auto &t : threads) t.join();
    EXPECT_TRUE(rounds.allDone()) << rounds.report();
    EXPECT_EQ(n->listenerCount(), 1);
}

TEST(ChangeNotifier, ThreadSafeNotifierRunsListenersOnTheMainThread)
{
    QStringList log;
    Listener a{"a", &log};
    std::atomic<bool> onMain{false};
    a.action = [&] { onMain = QThread::currentThread() == QCoreApplication::instance()->thread(); };
    Ref<TThreadSafeChangeNotifier> n = make<TThreadSafeChangeNotifier>();

    std::atomic<bool> emptyDone{false};
    // The main thread waits in join without processing events, so a Notify that passed the call to
    // it would hang here.
    std::thread([&] {
        n->Notify(1, nullptr); // no listeners: returns at once
        emptyDone = true;
    }).join();
    EXPECT_TRUE(emptyDone);

    n->Add(a.event(), 9);
    std::atomic<bool> workerDone{false};
    std::atomic<bool> listenerRanBeforeWorkerWent{false};
    std::thread worker([&] {
        n->Notify(7, nullptr);
        // Read straight after Notify returns: a non-empty log means the call waited for the
        // listener to finish.
        listenerRanBeforeWorkerWent = !log.isEmpty();
        workerDone = true;
    });
    {
        // The listener can run only while this thread processes events, hence the loop before the
        // join. The guard covers the case that the notification does not complete.
        const test::HangGuard guard("the worker's notification");
        while (!workerDone) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        worker.join();
    }
    EXPECT_TRUE(onMain);
    EXPECT_TRUE(listenerRanBeforeWorkerWent);
    EXPECT_EQ(a.lastValue, 7);
    EXPECT_EQ(a.lastUser, 9);
}

namespace {
// Shared by the procedures, which are plain functions without an object, and by the fixture's
// listener, so their relative order is visible.
QStringList runLog;
void procA() { runLog << "A"; }
void procB() { runLog << "B"; }
void procC() { runLog << "C"; }
void procAddsD();
void procD() { runLog << "D"; }
void procAddsD()
{
    runLog << "adds D";
    // Queues into the global list, not the fixture's own, so tests with this procedure must run
    // the global one.
    GetAfterInitialization()->Add(&procD);
}
void procFails() { throw Exception("kaputt"); }
} // namespace

class AfterInitializationTest : public test::CoreFixture {
protected:
    void SetUp() override
    {
        test::CoreFixture::SetUp();
        // The log is static and would otherwise still hold the names from the test before.
        runLog.clear();
        list = make<TAfterInitialization>();
        list->GetChangeNotifier()->Add(listener.event(), 3);
    }
    QStringList notes;
    Listener listener{"notified", &runLog};
    Ref<TAfterInitialization> list;
};

TEST_F(AfterInitializationTest, RunListTable)
{
    struct Step {
        std::vector<TAfterInitProc> add;
        bool freeList;
        QStringList expected;
    };
    // The steps share one list and depend on their order. Step 5 runs C without freeing it, so
    // step 6 finds it again without adding anything.
    const Step steps[] = {
        {{}, true, {}},                                          // nothing queued: nothing at all
        {{&procA, &procB, &procC}, true, {"A", "B", "C", "notified"}},
        {{}, true, {}},                                          // entries were freed
        {{&procB}, true, {"B", "notified"}},                     // only the new entry
        {{&procC}, false, {"C", "notified"}},
        {{}, false, {"C", "notified"}},                          // kept entries run again
    };
    int i = 0;
    for (const Step &s : steps) {
        SCOPED_TRACE(i++);
        runLog.clear();
        for (auto p : s.add) list->Add(p);
        list->RunList(s.freeList);
        EXPECT_EQ(runLog, s.expected);
    }
    EXPECT_EQ(listener.lastUser, 3);
    // The list notifies with value 0 and its own change notifier as the sender.
    EXPECT_EQ(listener.lastValue, 0);
    EXPECT_TRUE(sameObject(listener.lastSender, list->GetChangeNotifier().get()));
}

TEST_F(AfterInitializationTest, EntriesQueuedWhileRunningWaitOrAreDiscarded)
{
    auto global = GetAfterInitialization();
    global->GetChangeNotifier()->Add(listener.event(), 0);
    global->Add(&procAddsD);
    // D is queued during this run but not reached by it; both entries stay in the list.
    global->RunList(false);
    EXPECT_EQ(runLog, QStringList({"adds D", "notified"}));
    runLog.clear();
    // Runs both kept entries. The first queues a second D, which is freed unrun with the others at
    // the end.
    global->RunList(true);
    EXPECT_EQ(runLog, QStringList({"adds D", "D", "notified"}));
    runLog.clear();
    global->Add(&procAddsD);
    global->RunList(true); // D is queued, then freed with the rest
    runLog.clear();
    global->RunList(true);
    EXPECT_TRUE(runLog.isEmpty());
    // The global list does not belong to the fixture, so it must not keep an event bound to the
    // fixture's listener.
    global->GetChangeNotifier()->Remove(listener.event());
}

TEST_F(AfterInitializationTest, ExceptionEndsTheRunWithoutNotification)
{
    list->Add(&procA);
    list->Add(&procFails);
    list->Add(&procB);
    // B and the notification are missing from the log: the exception ends the run at once and
    // reaches the caller, and the entries stay even though freeing was asked for.
    EXPECT_THROW(list->RunList(true), Exception);
    EXPECT_EQ(runLog, QStringList({"A"}));
    EXPECT_TRUE(list->hasEntries()); // not freed
    list->AddMethodCode(nullptr);     // a kept entry of kind 1 is skipped
    EXPECT_TRUE(list->hasEntries());
}

TEST_F(AfterInitializationTest, QueuesUntilTheFactoryExists)
{
    units_.finalize();
    ASSERT_FALSE(InterfaceFactoryAssigned());
    RunOrQueueAfterInitialization(&procA);
    EXPECT_TRUE(runLog.isEmpty());
    units_.initialize();
    RunOrQueueAfterInitialization(&procB);
    // With the factory present, B runs at once. A is still absent, so neither the initialisation
    // nor this call ran the queued entry.
    EXPECT_EQ(runLog, QStringList({"B"}));
}
