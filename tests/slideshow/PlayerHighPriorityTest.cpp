// The player's high-priority events: the order they run in, who frees
// them, other threads adding them while frames run, and the sound system a
// playing show holds.

#include "PlayerTestSupport.h"

#include "slideshow/player/HighPriorityEvent.h"
#include "slideshow/sound/SoundSystem.h"
#include "support/WaitUntil.h"

#include <QTemporaryDir>
#include <atomic>
#include <string>
#include <thread>

namespace lumivox::test {
namespace {

// Logs its runs under a name; finishes after Runs runs.
class TLoggingEvent : public THighPriorityEvent {
    LV_CLASS(TLoggingEvent, THighPriorityEvent)
public:
    TLoggingEvent(TSlideShowPlayer *player, std::string name, int runs, std::vector<std::string> *log,
                  int *freed = nullptr)
        : THighPriorityEvent(player), Name(std::move(name)), Runs(runs), Log(log), Freed(freed)
    {
    }
    ~TLoggingEvent() override
    {
        if (Freed) ++*Freed;
    }
    bool Execute() override
    {
        Log->push_back(Name);
        if (OnExecute) OnExecute(this);
        return --Runs <= 0;
    }
    std::string Name;
    int Runs;
    std::vector<std::string> *Log;
    int *Freed;
    std::function<void(TLoggingEvent *)> OnExecute;
};

class HighPriorityFixture : public PlayerFixture {
protected:
    TLoggingEvent *event(const std::string &name, int runs, bool freeOnFinish, int *freed = nullptr)
    {
        auto *e = create<TLoggingEvent>(player.get(), name, runs, &log, freed);
        e->FreeOnFinish = freeOnFinish;
        return e;
    }
    std::vector<std::string> frame()
    {
        log.clear();
        player->ProcessHighPriorityEvents();
        return log;
    }
    std::vector<std::string> log;
};

using Names = std::vector<std::string>;

TEST_F(HighPriorityFixture, EventsRunLastFirstAndLeaveWhenFinishedFreedOnlyWhenTheyAskToBe)
{
    int freedA = 0, freedB = 0;
    auto *a = event("a", 1, true, &freedA);  // finishes at once, the player frees it
    auto *b = event("b", 1, false, &freedB); // finishes at once, its owner frees it
    auto *c = event("c", 3, true);           // runs three frames
    for (auto *e : {a, b, c}) ASSERT_TRUE(player->HighPriorityEvents->Add(e));
    EXPECT_FALSE(player->HighPriorityEvents->Add(c)) << "an event is held once";

    EXPECT_EQ(frame(), (Names{"c", "b", "a"}));
    EXPECT_EQ(freedA, 1);
    EXPECT_EQ(freedB, 0);
    EXPECT_EQ(player->HighPriorityEvents->Count(), 1);
    EXPECT_EQ(frame(), (Names{"c"}));

    // Suspended: nothing runs, nothing leaves.
    player->SuspendHighPriority();
    EXPECT_EQ(frame(), Names{});
    player->ResumeHighPriority();
    EXPECT_EQ(frame(), (Names{"c"}));
    EXPECT_EQ(player->HighPriorityEvents->Count(), 0);
    freeQuietly(b);
}

TEST_F(HighPriorityFixture, EventsAddedOrRemovedWhileTheyRunTakeEffectInTheNextFrame)
{
    int freedNew = 0, freedVictim = 0;
    auto *victim = event("victim", 5, false, &freedVictim);
    auto *keeper = event("keeper", 2, true);
    auto *adder = event("adder", 1, true);
    auto *self = event("self", 5, false);
    player->HighPriorityEvents->Add(victim);
    player->HighPriorityEvents->Add(keeper);
    player->HighPriorityEvents->Add(self);
    player->HighPriorityEvents->Add(adder);
    // The adder appends a new event and takes the victim (below it) out;
    // self leaves on its own, as a fade dropped by its owner does.
    adder->OnExecute = [&](TLoggingEvent *) {
        player->HighPriorityEvents->Add(event("new", 1, true, &freedNew));
        victim->RemoveFromPlayer();
    };
    self->OnExecute = [](TLoggingEvent *e) { e->RemoveFromPlayer(); };

    EXPECT_EQ(frame(), (Names{"adder", "self", "keeper"}));
    EXPECT_EQ(frame(), (Names{"new", "keeper"}));
    EXPECT_EQ(freedNew, 1);
    EXPECT_EQ(player->HighPriorityEvents->Count(), 0);
    EXPECT_EQ(freedVictim, 0);
    freeQuietly(victim);
    freeQuietly(self);
}

TEST_F(HighPriorityFixture, ClearingFreesThePlayersEventsAndLeavesOwnedOnesToTheirOwners)
{
    int freedOwn = 0, freedOwned = 0;
    player->HighPriorityEvents->Add(event("own", 5, true, &freedOwn));
    auto *owned = event("owned", 5, false, &freedOwned);
    player->HighPriorityEvents->Add(owned);
    player->ClearHighPriorityEvents();
    EXPECT_EQ(player->HighPriorityEvents->Count(), 0);
    EXPECT_EQ(freedOwn, 1);
    EXPECT_EQ(freedOwned, 0);
    freeQuietly(owned);
    EXPECT_EQ(freedOwned, 1);

    // The player's own events go with the player.
    player->HighPriorityEvents->Add(event("left", 5, true, &freedOwn));
    player.reset();
    EXPECT_EQ(freedOwn, 2);
}

// Counts the frames under the list's lock, so that a thread that adds an
// event knows which frame will run it first.
class TFrameCountingPlayer : public TTestClockPlayer {
    LV_CLASS(TFrameCountingPlayer, TTestClockPlayer)
public:
    void ProcessHighPriorityEvents() override
    {
        std::lock_guard lock(HighPriorityEvents->Mutex());
        TTestClockPlayer::ProcessHighPriorityEvents();
        ++Frames;
    }
    std::int64_t Frames = 0; // frames run; read and written under the lock
};

struct ThreadedRecord {
    std::int64_t AddedBefore = -1; // frames run when the event was added
    std::int64_t FirstRun = -1;
    std::atomic<int> Freed{0};
};

class TThreadedEvent : public THighPriorityEvent {
    LV_CLASS(TThreadedEvent, THighPriorityEvent)
public:
    TThreadedEvent(TFrameCountingPlayer *player, ThreadedRecord *record, int runs)
        : THighPriorityEvent(player), Record(record), Runs(runs)
    {
        FreeOnFinish = true;
    }
    ~TThreadedEvent() override { ++Record->Freed; }
    bool Execute() override
    {
        if (Record->FirstRun < 0) Record->FirstRun = static_cast<TFrameCountingPlayer *>(Player)->Frames;
        return --Runs <= 0;
    }
    ThreadedRecord *Record;
    int Runs;
};

TEST_F(PlayerFixture, EventsFromOtherThreadsRunInTheNextFrameAndAreFreedOnce)
{
    OwnedPtr<TFrameCountingPlayer> counting(create<TFrameCountingPlayer>());
    constexpr int Threads = 4;
    constexpr int PerThread = 500;
    std::vector<ThreadedRecord> records(Threads * PerThread);
    // The adders start once the frames run, and the frames go on until the
    // last adder is through: every event is added while frames run.
    std::atomic<bool> playing{false};
    std::atomic<int> finished{0};
    std::vector<std::thread> adders;
    for (int t = 0; t < Threads; ++t)
        adders.emplace_back([&, t] {
            while (!playing.load()) std::this_thread::yield();
            for (int i = 0; i < PerThread; ++i) {
                ThreadedRecord &record = records[std::size_t(t * PerThread + i)];
                auto *e = create<TThreadedEvent>(counting.get(), &record, 1 + i % 3);
                std::lock_guard lock(counting->HighPriorityEvents->Mutex());
                record.AddedBefore = counting->Frames;
                counting->HighPriorityEvents->Add(e);
            }
            ++finished;
        });
    {
        const HangGuard guard("frames beside the adders");
        const Deadline deadline;
        do {
            counting->ProcessHighPriorityEvents();
            playing = true;
        } while (finished < Threads && !deadline.passed());
        for (auto &thread : adders) thread.join();
    }
    ASSERT_EQ(finished.load(), Threads) << "the adders did not finish beside the frames";
    // Whatever was added after the last frames: three more finish every event.
    for (int f = 0; f < 3; ++f) counting->ProcessHighPriorityEvents();

    EXPECT_EQ(counting->HighPriorityEvents->Count(), 0);
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].FirstRun, records[i].AddedBefore);
        EXPECT_EQ(records[i].Freed.load(), 1);
    }
}

// The shared sound system while a show plays: taken once, silent without a
// library, let go by the player that took it.
TEST_F(PlayerFixture, APlayerHoldsTheSharedSoundSystemSilentWithoutALibrary)
{
    QTemporaryDir noLibrary;
    const QString folder = SoundProgramFolder();
    SetSoundProgramFolder(noLibrary.path() + QLatin1Char('/'));
    player->UseSharedSound = true;
    // Run takes it, Stop lets it go.
    player->OpenWindow();
    player->Run(1, nullptr);
    EXPECT_EQ(SharedSoundSystemUsers(), 1);
    ASSERT_NE(player->GetSoundSystem(), nullptr);
    player->Stop();
    EXPECT_EQ(SharedSoundSystem(), nullptr);
    EXPECT_EQ(player->GetSoundSystem(), nullptr);

    player->AcquireSound();
    player->AcquireSound();
    ASSERT_NE(SharedSoundSystem(), nullptr);
    EXPECT_TRUE(SharedSoundSystem()->IsSilent());
    EXPECT_TRUE(SharedSoundSystem()->IsActive());
    EXPECT_EQ(SharedSoundSystemUsers(), 1);
    EXPECT_EQ(player->GetSoundSystem(), SharedSoundSystem());
    player->ProcessHighPriorityEvents(); // the lists follow their curves

    // A second holder keeps it alive when the first lets go.
    AcquireSharedSoundSystem(true, false, 0, true, false, 0, QString(), 32);
    player->ReleaseSound();
    player->ReleaseSound();
    EXPECT_EQ(SharedSoundSystemUsers(), 1);
    player->AcquireSound();
    player.reset();
    EXPECT_EQ(SharedSoundSystemUsers(), 1);
    ReleaseSharedSoundSystem(false);
    EXPECT_EQ(SharedSoundSystem(), nullptr);
    SetSoundProgramFolder(folder);
}

} // namespace
} // namespace lumivox::test
