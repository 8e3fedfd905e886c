// The player's time line with the test player: start times, taking objects
// from the show ahead of time, preparing them within a budget, activating
// due ones and cleaning up after a seek.

#include "PlayerTestSupport.h"
#include "SoundFakeLibrary.h"

#include "slideshow/music/MusicPlayList.h"
#include "slideshow/music/MusicProperties.h"
#include "slideshow/sound/FMODSound.h"
#include "slideshow/sound/SoundList.h"

#include <algorithm>
#include <map>

using namespace lumivox;
using namespace lumivox::test;

namespace {

using Objects = std::vector<TSlideShowObject *>;

// The object must derive from TPlayableSlideShowObject: the cast's result is not checked, so
// another kind of object would dereference null.
std::int32_t startOf(TSlideShowObject *obj)
{
    return dynamic_cast<TPlayableSlideShowObject *>(obj)->GetStartTime();
}

// Holds two ways to a start time against one table: GetStartTime after startAtZero, and
// CalculateStartTime, which the object works out itself. A change to how a collection places its
// children has to reach both.
TEST_F(PlayerFixture, StartTimesFollowTheCollectionsAndAgreeWithTheObjectsOwnCalculation)
{
    // [A 5000, (disabled 5000), B 5000, C 5000, O offset [o1 +0, o2 +2000, O2 offset +500 [p +100]],
    //  S same-start [s1, s2], Q [q1 3000, q2 3000], D 1000]
    auto *a = schedObject(5000);
    // A disabled object takes no time, so B starts at 5000, directly behind A, and not at 10000.
    auto *off = schedObject(5000, false);
    auto *b = schedObject(5000);
    auto *c = schedObject(5000);
    for (auto *o : {a, off, b, c}) top()->Add(o);
    auto *o = create<TTestOffsetCollection>();
    // The collection's own duration places what follows, not the end of its last child: o2 ends at
    // 18000, yet S starts at 15000 + 4000 = 19000.
    o->SetDuration(4000);
    top()->Add(o);
    auto *o1 = schedObject(1000, true, 0);
    auto *o2 = schedObject(1000, true, 2000);
    auto *o3 = create<TTestOffsetCollection>();
    // Offsets add up through nested collections: p starts at 15000 + 500 + 100 = 15600.
    o3->StartOffset = 500;
    auto *p = schedObject(100, true, 100);
    o->Children()->Add(o1);
    o->Children()->Add(o2);
    o->Children()->Add(o3);
    o3->Children()->Add(p);
    auto *s = create<TTestSameStartCollection>();
    s->SetDuration(2000);
    top()->Add(s);
    auto *s1 = schedObject(700), *s2 = schedObject(800);
    s->Children()->Add(s1);
    s->Children()->Add(s2);
    auto *q = create<TTestSequentialCollection>();
    q->SetDuration(6000);
    top()->Add(q);
    auto *q1 = schedObject(3000), *q2 = schedObject(3000);
    q->Children()->Add(q1);
    q->Children()->Add(q2);
    auto *d = schedObject(1000);
    top()->Add(d);

    startAtZero();
    // The map iterates in pointer order, not in time order, so the Index printed on failure is
    // what tells the objects apart.
    const std::map<TSlideShowObject *, std::int32_t> expected{
        {a, 0},      {b, 5000},   {c, 10000},  {o, 15000},  {o1, 15000}, {o2, 17000}, {o3, 15500},
        {p, 15600},  {s, 19000},  {s1, 19000}, {s2, 19000}, {q, 21000},  {q1, 21000}, {q2, 24000},
        {d, 27000}};
    for (const auto &[obj, start] : expected) {
        EXPECT_EQ(startOf(obj), start) << obj->Index;
        // The document shows the same start time.
        EXPECT_EQ(dynamic_cast<TPlayableSlideShowObject *>(obj)->CalculateStartTime(), start) << obj->Index;
    }
    EXPECT_EQ(off->StartTime, PlayTime::NotSet);
    // Sequence numbers in tree order, disabled objects included.
    const std::vector<TPlayableSlideShowObject *> order{a, off, b, c, o, o1, o2, o3, p, s, s1, s2, q, q1, q2, d};
    // Only the order of neighbours is checked, which proves the whole order; the values may have
    // gaps.
    for (std::size_t i = 1; i < order.size(); ++i) EXPECT_LT(order[i - 1]->UserValue, order[i]->UserValue) << i;
}

// b and c start one millisecond apart, on either side of the window's edge. With the clock at 0
// the look-ahead reaches 10000 inclusive.
TEST_F(PlayerFixture, LookAheadTakesObjectsUpToItsLastMillisecondAndDueOnlyWaitsForTheClock)
{
    auto *a = schedObject(10000);
    auto *b = schedObject(1); // starts at 10000
    auto *c = schedObject(1); // starts at 10001
    for (auto *x : {a, b, c}) top()->Add(x);

    startAtZero();
    player->Schedule(false);
    EXPECT_EQ(objectsOf(player->PendingList), (Objects{a, b}));
    EXPECT_EQ(a->State, PlayState::Prepared);
    EXPECT_EQ(c->State, PlayState::Idle);
    // The cursor stays on the first object not taken, where the next Schedule goes on.
    EXPECT_EQ(cursorObjects(), (Objects{c}));
    // Moves the window's edge to 10001, the start of c. Once c is taken the walk is over and no
    // cursor remains.
    player->ShowClock = 1;
    player->Schedule(false);
    EXPECT_EQ(objectsOf(player->PendingList), (Objects{a, b, c}));
    EXPECT_TRUE(player->Cursors->Count() == 0);

    // Due only: nothing ahead of the clock.
    player->PendingList->Clear();
    // The cursors ran out above, so startAtZero has to place them again before Schedule can take
    // anything.
    player->ShowClock = 0;
    startAtZero();
    // With true the window shrinks to the clock itself: a is taken at 0, b at exactly 10000, while
    // c still waits for 10001.
    player->Schedule(true);
    EXPECT_EQ(objectsOf(player->PendingList), (Objects{a}));
    player->ShowClock = 10000;
    player->Schedule(true);
    EXPECT_EQ(objectsOf(player->PendingList), (Objects{a, b}));
}

TEST_F(PlayerFixture, OffsetChildrenAreTakenByCursorsOfTheirOwn)
{
    auto *first = schedObject(10000);
    top()->Add(first);
    auto *o = create<TTestOffsetCollection>();
    top()->Add(o);
    auto *c1 = schedObject(3000, true, 0);
    auto *c2 = schedObject(3000, true, 2000);
    // Disabled but with offset 0, so it would be taken together with c1 if the walk did not skip
    // it.
    auto *c3 = schedObject(3000, false, 0);
    o->Children()->Add(c1);
    o->Children()->Add(c2);
    o->Children()->Add(c3);

    startAtZero();
    EXPECT_EQ(startOf(c1), 10000);
    EXPECT_EQ(startOf(c2), 12000);
    player->Schedule(false);
    // The collection's cursor ends behind it; each enabled child has its own.
    EXPECT_EQ(objectsOf(player->PendingList), (Objects{first, o, c1}));
    // c2 starts at 12000, beyond the edge of 10000. Its cursor waits until the clock stands at
    // 2000 and the edge at 12000.
    EXPECT_EQ(cursorObjects(), (Objects{c2}));
    player->ShowClock = 2000;
    player->Schedule(false);
    EXPECT_EQ(objectsOf(player->PendingList), (Objects{first, o, c1, c2}));
    EXPECT_EQ(player->Cursors->Count(), 0);
}

TEST_F(PlayerFixture, CollectingAtATimeFindsTheRunningObjects)
{
    auto *a = schedObject(5000), *b = schedObject(5000), *c = schedObject(5000);
    for (auto *x : {a, b, c}) top()->Add(x);
    auto *q = create<TTestSequentialCollection>();
    top()->Add(q);
    auto *q1 = schedObject(2000), *q2 = schedObject(2000);
    q->Children()->Add(q1);
    q->Children()->Add(q2);
    auto *o = create<TTestOffsetCollection>();
    o->SetDuration(9000);
    top()->Add(o);
    auto *o1 = schedObject(5000, true, 0), *o2 = schedObject(1000, true, 4000);
    o->Children()->Add(o1);
    o->Children()->Add(o2);
    startAtZero();

    // The times probe both sides of a boundary: 9999 still belongs to b, 10000 already to c. At
    // 19500 q is running, but its last child ended at 18999, so nothing is found.
    struct Case {
        std::int32_t time;
        bool found;
        Objects cursors;
    };
    // q (15000-19999, the show's default duration) holds q1 15000-16999
    // and q2 17000-18999; the offset collection o (20000-28999) is not
    // searched: it gets the cursor, and its children follow it when taken.
    const Case cases[] = {{0, true, {a}},     {7500, true, {b}},  {9999, true, {b}},
                          {10000, true, {c}}, {17500, true, {q2}}, {19500, false, {}},
                          {20000, true, {o}}, {28999, true, {o}}, {29000, false, {}}};
    for (const Case &cs : cases) {
        SCOPED_TRACE(cs.time);
        TPlayerSlideShowObjectItemList cursors;
        EXPECT_EQ(player->CollectObjectsAt(cs.time, &cursors), cs.found);
        Objects got;
        for (int i = 0; i < cursors.Count(); ++i) got.push_back(cursors.Items(i)->Object);
        EXPECT_EQ(got, cs.cursors);
    }

    // A seek to 17500: the walk goes on behind the cursor's object.
    player->Cursors->Clear(false);
    // Collected into the player's own list this time. It was emptied first, so that no cursor of
    // the old position goes on delivering objects.
    ASSERT_TRUE(player->CollectObjectsAt(17500, player->Cursors));
    player->PositionCursors(player->Cursors);
    // The window now ends at 17500 + 10000 = 27500, which takes in o and o1 at 20000 and o2 at
    // 24000. q itself does not become pending, because the cursor stood on its child q2.
    player->ShowClock = 17500;
    player->Schedule(false);
    EXPECT_EQ(objectsOf(player->PendingList), (Objects{q2, o, o1, o2}));
}

TEST_F(PlayerFixture, CatchUpPreparesDueObjectsFirstAndWithinTheBudget)
{
    using Item = TTestPlayableObject::Item;
    auto *due = schedObject(5000);
    // The second number of an item is its cost in milliseconds: three items in two steps, 90 ms
    // together.
    due->Steps = {{Item{1, 30, 0}, Item{2, 30, 0}}, {Item{3, 30, 0}}};
    auto *later = schedObject(5000);
    later->Steps = {{Item{11, 10, 0}}};
    auto *plain = schedObject(5000); // no steps: ready at once
    for (auto *x : {due, later, plain}) top()->Add(x);
    TTestPlayerWindow *window = player->OpenWindow();

    struct Case {
        const char *what;
        std::int32_t budget;
        std::vector<std::intptr_t> dueRan, laterRan;
    };
    // 40 - 50 leaves no time: only the due object is prepared, completely.
    const Case cases[] = {{"frame budget 40", 40, {1, 2, 3}, {}}, {"unlimited", -1, {1, 2, 3}, {11}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        player->PendingList->Clear();
        // The second case expects items 1, 2 and 3 to run again, so starting over has to undo the
        // preparation of the first case.
        startAtZero();
        due->Ran.clear();
        later->Ran.clear();
        player->Schedule(false);
        // The starts are 0, 5000 and 10000, the last one exactly on the window's edge.
        ASSERT_EQ(player->PendingList->Count(), 3);
        player->CatchUp(player->PendingList, c.budget);
        EXPECT_EQ(due->Ran, c.dueRan);
        EXPECT_EQ(later->Ran, c.laterRan);
        EXPECT_TRUE(due->IsInitialized());
        EXPECT_EQ(later->IsInitialized(), c.budget == -1);
    }
    // Items are drawn into the window's back buffer.
    ASSERT_FALSE(due->Buffers.empty());
    EXPECT_EQ(due->Buffers.front(), window->GetBackBuffer());

    // Within a real budget the not-due object is prepared while time is left.
    player->PendingList->Clear();
    startAtZero();
    later->Ran.clear();
    player->Schedule(false);
    // The 10 ms left equal the cost of later's item, yet this call must not finish later; the next
    // call does. Over both calls item 11 runs once.
    player->CatchUp(player->PendingList, 150); // 100 ms: 90 for the due object, 10 left
    EXPECT_TRUE(due->IsInitialized());
    EXPECT_FALSE(later->IsInitialized());
    player->CatchUp(player->PendingList, 150);
    EXPECT_TRUE(later->IsInitialized());
    EXPECT_EQ(later->Ran, (std::vector<std::intptr_t>{11}));
}

TEST_F(PlayerFixture, DueObjectsBecomeActiveOnceReadyAndFailedOrSameStartOnesNever)
{
    using Item = TTestPlayableObject::Item;
    auto *a = schedObject(5000);
    auto *broken = schedObject(5000);
    broken->Steps = {{Item{1, 5, 0}, Item{2, 5, 0}}};
    // Failing at item 1 ends the preparation: item 2 of the same step is not run, as Ran shows
    // below.
    broken->FailValue = 1;
    auto *s = create<TTestSameStartCollection>();
    s->SetDuration(5000);
    auto *s1 = schedObject(5000);
    auto *companion = schedObject(100);
    auto *withCompanion = create<TCompanionObject>();
    withCompanion->SetDuration(5000);
    withCompanion->GetCompanions()->Add(companion);
    // The element type is spelled out because the pointers have different types, from which a
    // plain braced list could not deduce one.
    for (TSlideShowObject *x : std::initializer_list<TSlideShowObject *>{a, broken, s, withCompanion}) top()->Add(x);
    s->Children()->Add(s1);
    // Being disabled, it takes no time here, but its place behind withCompanion gives it the
    // highest sequence number and so the last place in the active list.
    top()->Add(companion);
    companion->Enabled = false; // played only as a companion
    // The starts reach up to 15000, so this window takes them in with the first Schedule.
    player->Settings->LookAhead = 20000;

    startAtZero();
    player->Schedule(false);
    EXPECT_EQ(objectsOf(player->PendingList), (Objects{a, broken, s, withCompanion, companion}));
    // Not prepared yet: nothing is active.
    EXPECT_EQ(player->ActiveList->Count(), 0);
    EXPECT_EQ(player->PendingList->Count(), 5);

    player->CatchUp(player->PendingList, -1);
    // The failed object is gone from the pending objects and never shown.
    EXPECT_EQ(player->PendingList->IndexOf(broken), -1);
    EXPECT_EQ(broken->Ran, (std::vector<std::intptr_t>{1}));
    // Activation needs this second call: the first took the objects from the show, CatchUp made
    // them ready, and now the ones that are ready and due move to the active list.
    player->Schedule(false);
    // The companion has no start of its own (it is disabled in the tree):
    // it is due with the first frame.
    EXPECT_EQ(objectsOf(player->ActiveList), (Objects{a, companion}));
    // The clock stops at the starts of broken, s and withCompanion, and once more at 16000, where
    // nothing new may become active.
    for (std::int32_t clock : {5000, 10000, 15000, 16000}) {
        player->ShowClock = clock;
        player->Schedule(false);
        player->CatchUp(player->PendingList, -1);
        player->Schedule(false);
    }
    // a ended at 5000 but is still listed at 16000: Schedule does not retire ended objects.
    const Objects active = objectsOf(player->ActiveList);
    EXPECT_EQ(std::count(active.begin(), active.end(), broken), 0);
    EXPECT_EQ(std::count(active.begin(), active.end(), s1), 0);
    EXPECT_EQ(std::count(active.begin(), active.end(), s), 1);
    EXPECT_EQ(std::count(active.begin(), active.end(), companion), 1);
    EXPECT_EQ(player->PendingList->IndexOf(s1), -1);
    // Sorted by sequence number.
    EXPECT_EQ(active, (Objects{a, s, withCompanion, companion}));
}

TEST_F(PlayerFixture, PlayingToTheEndActivatesEveryObjectOnceInStartOrder)
{
    // Nested sequential collections and a disabled object; the
    // collections are playable themselves.
    Objects expected;
    auto *q = create<TTestSequentialCollection>();
    for (int i = 0; i < 4; ++i) {
        // Durations 1000, 1250, 1500 and 1750 with the third disabled give the starts 0, 1000 and
        // 2250, and q follows at 4000.
        auto *x = schedObject(1000 + 250 * i, i != 2);
        x->Steps = {{TTestPlayableObject::Item{i, 40, 0}}};
        top()->Add(x);
        if (i != 2) expected.push_back(x);
    }
    top()->Add(q);
    auto *inner = create<TTestSequentialCollection>();
    q->Children()->Add(inner);
    // q, inner and inner's first child share the start 4000; parents are expected before their
    // children.
    expected.push_back(q);
    expected.push_back(inner);
    for (int i = 0; i < 3; ++i) {
        auto *x = schedObject(700);
        inner->Children()->Add(x);
        expected.push_back(x);
    }
    auto *tail = schedObject(2000);
    top()->Add(tail);
    expected.push_back(tail);

    startAtZero();
    std::vector<TSlideShowObject *> activated;
    // q lasts the default 5000, so tail runs from 9000 to 10999. Ending the loop at 12000 leaves
    // frames in which it is retired.
    for (std::int32_t clock = 0; clock < 12000; clock += 100) {
        player->ShowClock = clock;
        player->RealTimeClock = clock;
        player->Schedule(false);
        player->CatchUp(player->PendingList, 80);
        // Called again after preparing, so that an object that is due and has just become ready
        // does not wait for the next frame.
        player->Schedule(false);
        // Runs backwards because Delete moves the later entries down by one.
        for (int i = player->ActiveList->Count() - 1; i >= 0; --i) {
            TSlideShowObject *obj = player->ActiveList->GetObject(i);
            if (std::find(activated.begin(), activated.end(), obj) == activated.end()) activated.push_back(obj);
            // Retired once its last millisecond passed.
            if (clock >= startOf(obj) + obj->GetDuration()) player->ActiveList->Delete(i);
        }
    }
    // Several objects can become active in one frame, and the backward walk records them in
    // reverse. Sorting by the player's own comparison makes the lists comparable.
    std::sort(activated.begin(), activated.end(), [](TSlideShowObject *x, TSlideShowObject *y) {
        return TSlideShowPlayer::CompareScheduled(x, y) < 0;
    });
    EXPECT_EQ(activated, expected);
    EXPECT_EQ(player->PendingList->Count(), 0);
    EXPECT_EQ(player->Cursors->Count(), 0);
}

// The player with the recording sound library: the music of a show that
// follows the show stops at a seek.
class SeekFixture : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        ASSERT_TRUE(fake.ok());
        system = CreateSoundSystem(false, false, 0, true, false, 0, QString(), 32);
        ASSERT_NE(system, nullptr);
        player->SoundSystem = system;
    }
    void TearDown() override
    {
        // Detached before the release, so that the player holds no pointer to a released system
        // while the base fixture tears down.
        player->SoundSystem = nullptr;
        ReleaseSoundSystem(system, true);
        PlayerFixture::TearDown();
    }
    // As a member it outlives TearDown, so the fake library is still there when the sound system
    // is released.
    FakeSoundLibrary fake;
    TSoundSystem *system = nullptr;
};

TEST_F(SeekFixture, DroppingStaleObjectsKeepsTheRunningOnesAndRestartsTheMusic)
{
    player->Settings->LookAhead = 3000;
    std::vector<TSchedObject *> objs;
    for (int i = 0; i < 6; ++i) {
        objs.push_back(schedObject(2000)); // 0, 2000, ..., 10000
        top()->Add(objs.back());
    }
    startAtZero();
    player->ShowClock = 4500;
    // Active: 2000 (ended at 4500), 4000 (running); pending: 0 (before),
    // 6000 (inside the window), 10000 (beyond 4500 + 3000).
    player->ActiveList->Add(objs[1]);
    player->ActiveList->Add(objs[2]);
    for (int i : {0, 3, 5}) player->PendingList->Add(objs[std::size_t(i)]);
    for (auto *o : objs) o->Resets = 0;

    // The test keeps ownership and the music list only gets the pointer; the list is cleared below
    // before music goes out of scope.
    OwnedPtr<TFMODSound> music(create<TFMODSound>());
    music->FMOD = system->FMOD;
    ASSERT_TRUE(music->Open(QStringLiteral("lied.wav"), true, false));
    system->MusicList->Add(music.get());
    show->MusicProperties->MusicFollowsShow = true;
    show->MusicProperties->PlayList->CurrentIndex = 2;
    // Drops the calls recorded while opening the music, so that the ones checked below come from
    // DropStaleObjects.
    fake.reset();

    player->DropStaleObjects();
    EXPECT_EQ(player->PendingList->Count(), 0);
    EXPECT_EQ(objectsOf(player->ActiveList), (Objects{objs[2]}));
    EXPECT_EQ(objs[2]->PlayHooks, (std::vector<std::int32_t>{4500}));
    // objs[0] and objs[5] lie outside the span from 4500 to 7500 and objs[1] has ended, so these
    // are reset. objs[3], at 6000, leaves the pending list without a reset.
    const std::vector<int> resets{objs[0]->Resets, objs[1]->Resets, objs[2]->Resets,
                                  objs[3]->Resets, objs[4]->Resets, objs[5]->Resets};
    EXPECT_EQ(resets, (std::vector<int>{1, 1, 0, 0, 0, 1}));
    EXPECT_EQ(fake.callsOf("FSOUND_Stream_Stop"),
              std::vector<std::string>{"FSOUND_Stream_Stop(" + std::to_string(music->Stream) + ")"});
    // The seek also gives up the place in the play list: 2 becomes -1.
    EXPECT_EQ(show->MusicProperties->PlayList->CurrentIndex, -1);

    // Music of its own clock goes on.
    show->MusicProperties->MusicFollowsShow = false;
    show->MusicProperties->PlayList->CurrentIndex = 1;
    fake.reset();
    player->DropStaleObjects();
    EXPECT_TRUE(fake.callsOf("FSOUND_Stream_Stop").empty());
    EXPECT_EQ(show->MusicProperties->PlayList->CurrentIndex, 1);
    system->MusicList->Clear();

    player->SeekActiveObjects();
    // One entry from each of the two DropStaleObjects calls and one from this direct call, with
    // the clock at 4500 throughout.
    EXPECT_EQ(objs[2]->PlayHooks, (std::vector<std::int32_t>{4500, 4500, 4500}));
}

} // namespace
