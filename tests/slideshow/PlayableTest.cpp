// Playable objects: durations, start times, initialization steps, play
// states, events and their actions, copies, and the registration of the
// event classes.

#include "slideshow/PlayableTestObjects.h"
#include "slideshow/SlideShowTestObjects.h"

#include "slideshow/SlideShowUnit.h"
#include "slideshow/objects/DurationScalingInfo.h"

#include <climits>
#include <map>
#include <string>

using namespace lumivox;
using namespace lumivox::test;

namespace {

// Sets up small object trees directly through their fields, runs an operation on them and compares
// the outcome with expected values. An object in a list gets its default duration through the
// list's owner, and its start time from the siblings and collections around it, so those tests
// build a show and lists first. Initialization and fired actions leave logs, in Ran and in the
// shared executedActions(), from which the order is read; the fixture clears the shared one before
// each test. The small builders return raw pointers that have to be handed to a list.
std::int32_t startOf(TSlideShowObject *obj)
{
    return static_cast<TPlayableSlideShowObject *>(obj)->CalculateStartTime();
}

// The fields are written directly. An ownDuration of -1 stands for no duration of its own, as P7
// uses it, while 0 would be a real duration.
TTestPlayableObject *playable(std::int32_t ownDuration, bool enabled = true, std::int32_t startOffset = 0)
{
    auto *p = create<TTestPlayableObject>();
    p->OwnDuration = ownDuration;
    p->Enabled = enabled;
    p->StartOffset = startOffset;
    return p;
}

// The same for a collection. Its own duration, not that of its children, moves later siblings on;
// children are added afterwards through Children().
template <class T>
T *collection(std::int32_t ownDuration, bool enabled = true, std::int32_t startOffset = 0)
{
    auto *c = create<T>();
    c->OwnDuration = ownDuration;
    c->Enabled = enabled;
    c->StartOffset = startOffset;
    return c;
}

} // namespace

TEST_F(PlayableFixture, DurationIsOwnOrTheShowDefaultOrZeroOutsideAShow)
{
    // Where the object hangs decides where a missing duration comes from: the show above its list,
    // or nowhere, which gives 0.
    enum Place { Detached, FreeList, FakeShow, ShowWithDefault };
    struct Case {
        const char *name;
        Place place;
        // Passed to SetDuration() one after another, the last one counting: 3000 and then -1 ends
        // without a duration of its own, so the show's 5000 applies. An empty list leaves the
        // object as created.
        std::vector<std::int32_t> sets;
        std::int32_t duration;
        bool own;
    };
    const Case cases[] = {
        {"new, in a show", FakeShow, {}, 5000, false},
        {"own duration", FakeShow, {3000}, 3000, true},
        {"back to the default", FakeShow, {3000, -1}, 5000, false},
        {"own duration 0", FakeShow, {0}, 0, true},
        {"the show's own default", ShowWithDefault, {}, 4000, false},
        {"detached", Detached, {}, 0, false},
        {"detached, own duration", Detached, {1200}, 1200, true},
        {"in a list of no show", FreeList, {}, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Ref<TFakeShow> fakeShow = make<TFakeShow>();
        Ref<TDurationShow> durationShow = make<TDurationShow>();
        TObject *owner = c.place == FakeShow ? static_cast<TObject *>(fakeShow.get())
                         : c.place == ShowWithDefault ? static_cast<TObject *>(durationShow.get())
                                                      : nullptr;
        OwnedPtr<TSlideShowObjectList> list(create<TSlideShowObjectList>(owner));
        auto *obj = create<TTestPlayableObject>();
        OwnedPtr<TTestPlayableObject> detached;
        if (c.place == Detached)
            detached.reset(obj);
        else
            list->Add(obj);
        for (std::int32_t ms : c.sets) obj->SetDuration(ms);
        EXPECT_EQ(obj->GetDuration(), c.duration);
        // Value and ownership are separate answers: a duration of 0 is own when it was set, and
        // not own when there is no show to ask.
        EXPECT_EQ(obj->HasOwnDuration(), c.own);
    }
}

// The show of the start-time cases, with its start times (-1: disabled
// object or ancestor). Default duration 5000.
class StartTimeFixture : public PlayableFixture {
protected:
    void SetUp() override
    {
        PlayableFixture::SetUp();
        show = make<TFakeShow>();
        top.reset(create<TSlideShowObjectList>(show.get()));
        add(top.get(), "P0", playable(2000));
        add(top.get(), "P1", playable(3000, false));
        add(top.get(), "P2", playable(1000));
        // OFF moves SEQ on by its own 4000, from 3000 to 7000, although its child O0 alone lasts
        // 9000.
        auto *off = add(top.get(), "OFF", collection<TTestOffsetCollection>(4000));
        add(off->Children(), "O0", playable(9000, true, 500));
        add(off->Children(), "O1", playable(700, true, 1500));
        add(off->Children(), "O2", playable(100, false, 100));
        auto *seq = add(top.get(), "SEQ", collection<TTestSequentialCollection>(6000));
        add(seq->Children(), "S0", playable(1000));
        add(seq->Children(), "S1", playable(2000));
        // Below SAME the offsets of NESTED (200) and G (50) do not count: both start at 13000 like
        // the collection.
        auto *same = add(top.get(), "SAME", collection<TTestSameStartCollection>(1000));
        add(same->Children(), "SS0", playable(300));
        auto *nested = add(same->Children(), "NESTED", collection<TTestOffsetCollection>(700, true, 200));
        add(nested->Children(), "G", playable(50, true, 50));
        // Disabled, so its 800 does not delay P7, and D0 has no start time although it is enabled
        // itself.
        auto *dis = add(top.get(), "DIS", collection<TTestSequentialCollection>(800, false));
        add(dis->Children(), "D0", playable(100));
        add(top.get(), "P7", playable(-1));
        add(top.get(), "P8", playable(10));
    }
    void TearDown() override
    {
        // The objects go before the show they hang from, and both go before the fixture
        // unregisters the classes.
        top.reset();
        show.reset();
        PlayableFixture::TearDown();
    }
    template <class T>
    T *add(TSlideShowObjectList *list, const char *name, T *obj)
    {
        list->Add(obj);
        objects[name] = obj;
        return obj;
    }

    Ref<TFakeShow> show;
    OwnedPtr<TSlideShowObjectList> top;
    // Plain pointers for lookup by name: the objects belong to their lists, so the entries are not
    // to be used once top is reset.
    std::map<std::string, TSlideShowObject *> objects;
};

TEST_F(StartTimeFixture, StartTimesFollowTheCollectionsOfThePath)
{
    // At the top level a start is the sum of the durations of the enabled siblings before it. For
    // P8 that is 2000 + 1000 + 4000 + 6000 + 1000 + 5000 = 19000, with P1 and DIS left out.
    const std::pair<const char *, std::int32_t> cases[] = {
        {"P0", 0},        {"P1", -1},      // a disabled target
        {"P2", 2000},                      // the disabled sibling is skipped
        {"OFF", 3000},    {"O0", 3500},    {"O1", 4500}, // offset children: the collection's start plus their own offset
        {"O2", -1},
        {"SEQ", 7000},    {"S0", 7000},    {"S1", 8000}, // sequential children
        {"SAME", 13000},  {"SS0", 13000},  {"NESTED", 13000}, {"G", 13000}, // same start, down to every descendant
        {"DIS", -1},      {"D0", -1},      // a disabled ancestor
        {"P7", 14000},    {"P8", 19000},   // P7 takes the show's default of 5000
    };
    for (const auto &[name, start] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(startOf(objects.at(name)), start);
    }
}

TEST_F(PlayableFixture, InitializationRunsItemsByPriorityThenCostStepByStep)
{
    using Item = TTestPlayableObject::Item;
    struct Case {
        const char *name;
        std::vector<std::vector<Item>> steps;
        // No item has the value -1, so -1 means that none fails.
        std::intptr_t failValue;
        std::vector<std::intptr_t> ran;
        bool initialized;
        std::vector<std::intptr_t> left; // items still pending
        std::int32_t step;
    };
    // In the first case item 3 runs first because its priority 0 comes before 1, whatever its cost
    // of 50. Items 2 and 4 tie on priority 1 and cost 10 and keep the order of adding, and item 1
    // with cost 30 comes last. In the second case the empty step is passed over, and item 2 with
    // priority -1 runs before item 3.
    const Case cases[] = {
        {"priority, then cost, then the order of adding",
         {{{1, 30, 1}, {2, 10, 1}, {3, 50, 0}, {4, 10, 1}}}, -1, {3, 2, 4, 1}, true, {}, InitializationComplete},
        {"steps one after another", {{{1, 0, 0}}, {}, {{3, 0, 0}, {2, 0, -1}}}, -1, {1, 2, 3}, true, {},
         InitializationComplete},
        {"a failing item stops the step and is removed", {{{1, 0, 0}, {2, 1, 0}, {3, 2, 0}}, {{4, 0, 0}}}, 2, {1, 2},
         false, {3}, 0},
        {"no steps: done at once", {}, -1, {}, true, {}, InitializationComplete},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OwnedPtr<TTestPlayableObject> obj(create<TTestPlayableObject>());
        obj->Steps = c.steps;
        obj->FailValue = c.failValue;
        EXPECT_FALSE(obj->IsInitialized());
        EXPECT_FALSE(obj->NextInitializationStep()); // no list yet
        obj->Initialize(nullptr, nullptr);
        // Ran includes the failing item, which is logged before its result is returned: {1, 2},
        // with item 3 left and the second step not reached.
        EXPECT_EQ(obj->Ran, c.ran);
        EXPECT_EQ(obj->IsInitialized(), c.initialized);
        TSlideShowObjectInitializationList *list = obj->GetInitializationList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->Step, c.step);
        std::vector<std::intptr_t> left;
        for (int i = 0; i < list->Count(); ++i) left.push_back(list->Items(i)->ItemValue);
        EXPECT_EQ(left, c.left);
    }
}

TEST_F(PlayableFixture, AFailedInitializationGoesOnWhereItStoppedAndResetStartsAfresh)
{
    OwnedPtr<TTestPlayableObject> obj(create<TTestPlayableObject>());
    obj->Steps = {{{1, 0, 0}, {2, 1, 0}, {3, 2, 0}}, {{4, 0, 0}}};
    obj->FailValue = 2;
    obj->Initialize(nullptr, nullptr);
    obj->FailValue = -1;
    // Item 2 was removed when it failed, so this call starts with item 3 and then fills step 1;
    // item 2 is not tried again.
    obj->Initialize(nullptr, nullptr);
    EXPECT_EQ(obj->Ran, (std::vector<std::intptr_t>{1, 2, 3, 4}));
    // Step 0 appears once: going on uses the items still pending and does not fill the step anew.
    EXPECT_EQ(obj->FilledSteps, (std::vector<std::int32_t>{0, 1}));
    EXPECT_TRUE(obj->IsInitialized());
    EXPECT_EQ(obj->GetInitializationList()->TotalCost(), 0);

    obj->Reset();
    EXPECT_EQ(obj->GetInitializationList(), nullptr);
    EXPECT_FALSE(obj->IsInitialized());
    obj->Initialize(nullptr, nullptr);
    // Reset() does not clear the test's own log, so the four items of the new run are added to the
    // four before.
    EXPECT_EQ(obj->Ran.size(), 8u);
    EXPECT_TRUE(obj->IsInitialized());
}

TEST_F(PlayableFixture, PlayStatesAndResetClearTimersAndInitializations)
{
    OwnedPtr<TTestPlayableObject> obj(create<TTestPlayableObject>());
    EXPECT_EQ(obj->GetState(), PlayState::Idle);
    obj->Prepare();
    EXPECT_EQ(obj->GetState(), PlayState::Prepared);
    EXPECT_EQ(obj->Start(nullptr, false), -1);
    EXPECT_EQ(obj->GetState(), PlayState::Started);
    EXPECT_FALSE(obj->IsEnding());
    // Set by hand, since none of the calls in this test leads to Ending. IsEnding() covers both
    // Ending and Finished.
    obj->State = PlayState::Ending;
    EXPECT_TRUE(obj->IsEnding());
    obj->Finish();
    EXPECT_EQ(obj->GetState(), PlayState::Finished);
    EXPECT_TRUE(obj->IsEnding());

    auto *timer = create<TSlideShowObjectEventTimer>();
    // The fired timer and the initialization list give Reset() something to clear; the timer
    // itself stays in the object.
    timer->Fired = true;
    obj->CreateEvents()->Add(timer);
    obj->Initialize(nullptr, nullptr);
    obj->Reset();
    EXPECT_EQ(obj->GetState(), PlayState::Idle);
    EXPECT_FALSE(timer->Fired);
    EXPECT_EQ(obj->GetInitializationList(), nullptr);
}

TEST_F(PlayableFixture, FindEventMatchesTheExactClassAndTheTimerIsNotOffered)
{
    OwnedPtr<TTestPlayableObject> obj(create<TTestPlayableObject>());
    TSlideShowObjectEvent *found = nullptr;
    EXPECT_FALSE(obj->FindEvent(TSlideShowObjectEventTimer::staticClass(), found)); // no list
    auto *timer = create<TSlideShowObjectEventTimer>();
    auto *started = create<TSlideShowObjectEventObjectStarted>();
    obj->CreateEvents()->Add(timer);
    obj->GetEvents()->Add(started);

    // Both stored events derive from this class, yet asking for it finds nothing: the search wants
    // the exact class.
    EXPECT_FALSE(obj->FindEvent(TSlideShowObjectEvent::staticClass(), found));
    EXPECT_EQ(found, nullptr);
    EXPECT_FALSE(obj->FindEvent(TSlideShowObjectEventObjectFinished::staticClass(), found));
    ASSERT_TRUE(obj->FindEvent(TSlideShowObjectEventObjectStarted::staticClass(), found));
    EXPECT_EQ(found, started);
    ASSERT_TRUE(obj->FindEvent(TSlideShowObjectEventTimer::staticClass(), found));
    EXPECT_EQ(found, timer);

    // The timer was found above, so leaving it out here limits what is offered and not what an
    // object can hold.
    EXPECT_EQ(obj->GetSupportedEventClasses(),
              (TEventClassList{&TSlideShowObjectEventObjectStarted::staticClass(),
                               &TSlideShowObjectEventObjectFinished::staticClass()}));
}

TEST_F(PlayableFixture, FireEventRunsTheActionsInTheirOrder)
{
    OwnedPtr<TTestPlayableObject> obj(create<TTestPlayableObject>());
    auto *event = create<TSlideShowObjectEventObjectStarted>();
    obj->CreateEvents()->Add(event);
    obj->FireEvent(nullptr, event); // no actions: nothing
    EXPECT_TRUE(executedActions().empty());

    // Levels 9 and 2 with a plain action between them: sorting by level or grouping by class would
    // change the expected sequence.
    auto *first = create<TTestAction>();
    first->Settings()->Level = 9;
    auto *last = create<TTestAction>();
    last->Settings()->Level = 2;
    event->CreateActions()->Add(first);
    event->Actions->Add(create<TTestPlainAction>());
    event->Actions->Add(last);
    // The list stays empty; its address is compared below to show that the context is passed
    // through to each action.
    OwnedPtr<TSlideShowObjectList> context(create<TSlideShowObjectList>());
    obj->FireEvent(context.get(), event);

    ASSERT_EQ(executedActions().size(), 3u);
    const std::pair<const char *, std::int32_t> expected[] = {{"TTestAction", 9}, {"TTestPlainAction", -1},
                                                              {"TTestAction", 2}};
    for (std::size_t i = 0; i < 3; ++i) {
        const ExecutedAction &run = executedActions()[i];
        EXPECT_EQ(run.Action, QLatin1String(expected[i].first));
        EXPECT_EQ(run.Level, expected[i].second);
        EXPECT_EQ(run.Context, context.get());
        EXPECT_EQ(run.Object, obj.get());
        EXPECT_EQ(run.Event, event);
    }
}

TEST_F(PlayableFixture, CopiesTakeThePlayingFieldsAndDeepCopiesOfEventsActionsAndSettings)
{
    OwnedPtr<TTestPlayableObject> source(create<TTestPlayableObject>());
    source->OwnDuration = 1234;
    source->StartTime = 500;
    source->StartOffset = 60;
    source->UserValue = 77;
    source->State = PlayState::Started;
    source->UserText = QStringLiteral("Notiz");
    auto *timer = create<TSlideShowObjectEventTimer>();
    timer->TimeOffset = 1500;
    timer->Fired = true;
    auto *action = create<TTestAction>();
    action->Settings()->Level = 42;
    timer->CreateActions()->Add(action);
    auto *withSettings = create<TTestSettingsEvent>();
    withSettings->Settings()->Name = QStringLiteral("Eigen");
    source->CreateEvents()->Add(timer);
    source->Events->Add(withSettings);

    OwnedPtr<TPlayableSlideShowObject> copy(static_cast<TPlayableSlideShowObject *>(source->Clone()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetDuration(), 1234);
    EXPECT_EQ(copy->StartTime, 500);
    EXPECT_EQ(copy->StartOffset, 60);
    EXPECT_EQ(copy->UserValue, 77);
    EXPECT_EQ(copy->State, PlayState::Started);
    EXPECT_EQ(copy->UserText, QStringLiteral("Notiz"));
    ASSERT_NE(copy->Events, nullptr);
    ASSERT_EQ(copy->Events->Count(), 2);
    auto *timerCopy = dynamic_cast<TSlideShowObjectEventTimer *>(copy->Events->Items(0));
    ASSERT_NE(timerCopy, nullptr);
    EXPECT_NE(timerCopy, timer);
    EXPECT_EQ(timerCopy->TimeOffset, 1500);
    EXPECT_TRUE(timerCopy->Fired);
    ASSERT_NE(timerCopy->Actions, nullptr);
    auto *actionCopy = dynamic_cast<TTestAction *>(timerCopy->Actions->Items(0));
    ASSERT_NE(actionCopy, nullptr);
    EXPECT_NE(actionCopy, action);
    EXPECT_EQ(actionCopy->Settings()->Level, 42);
    // Writing to the copy and still finding 42 in the source shows that the two actions do not
    // share one settings object.
    actionCopy->Settings()->Level = 1;
    EXPECT_EQ(action->Settings()->Level, 42);
    auto *settingsCopy = dynamic_cast<TTestSettingsEvent *>(copy->Events->Items(1));
    ASSERT_NE(settingsCopy, nullptr);
    EXPECT_EQ(settingsCopy->Actions, nullptr);
    EXPECT_EQ(settingsCopy->Settings()->Name, QStringLiteral("Eigen"));
    EXPECT_NE(settingsCopy->EventSettings, withSettings->EventSettings);

    // A source without events leaves the events of the target as they are;
    // one with events replaces them.
    OwnedPtr<TTestPlayableObject> plain(create<TTestPlayableObject>());
    copy->AssignSettings(plain.get());
    EXPECT_EQ(copy->Events->Count(), 2);
    copy->AssignSettings(source.get());
    EXPECT_EQ(copy->Events->Count(), 2);
}

TEST_F(PlayableFixture, StartOffsetScalesByTheFactorRoundingHalvesToEven)
{
    // Exact halves go to the even neighbour: 2501 * 0.5 = 1250.5 gives 1250, and 2503 * 0.5 =
    // 1251.5 gives 1252. Rounding halves upwards would give 1251 for the first, and cutting off
    // the fraction would give 1251 for the second.
    const struct {
        std::int32_t offset;
        double factor;
        std::int32_t scaled;
    } cases[] = {{2500, 0.5, 1250}, {2501, 0.5, 1250}, {2503, 0.5, 1252}, {1000, 2.0, 2000},
                 {-3, 0.5, -2},     {700, 0.0, 0},     {1000, 1.2345, 1234}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.offset);
        OwnedPtr<TTestPlayableObject> obj(create<TTestPlayableObject>());
        obj->StartOffset = c.offset;
        obj->ScaleStartOffset(c.factor);
        EXPECT_EQ(obj->StartOffset, c.scaled);
    }

    // Scaling the duration scales the offset by the factor asked, also
    // where a limit bound the duration.
    const struct {
        // With 1000 * 2.0 = 2000 asked, a minimum of 3000 raises the result and a maximum of 1500
        // lowers it; -1 sets no limit.
        std::int32_t minDuration, maxDuration;
        std::int32_t duration;
    } limits[] = {{-1, -1, 2000}, {3000, -1, 3000}, {-1, 1500, 1500}};
    for (const auto &l : limits) {
        SCOPED_TRACE(l.duration);
        OwnedPtr<TTestPlayableObject> obj(create<TTestPlayableObject>());
        obj->SetDuration(1000);
        obj->StartOffset = 300;
        // The object keeps the info it returns: the limits written through this pointer are what
        // ScaleDuration() goes by.
        TDurationScalingInfo *info = obj->CreateDurationScalingInfo();
        info->MinDuration = l.minDuration;
        info->MaxDuration = l.maxDuration;
        obj->ScaleDuration(2.0);
        EXPECT_EQ(obj->GetDuration(), l.duration);
        // 300 * 2.0 in each case. The factors really reached under the limits, 3 and 1.5, would
        // give 900 and 450.
        EXPECT_EQ(obj->StartOffset, 600);
    }
}

TEST_F(PlayableFixture, AnswersItsInterfaces)
{
    OwnedPtr<TTestPlayableObject> obj(create<TTestPlayableObject>());
    EXPECT_TRUE(query<ISlideShowObject>(obj->identity()));
    const Ref<IPlayable> playable = query<IPlayable>(obj->identity());
    ASSERT_TRUE(playable);
    playable->SetStartTime(4711);
    EXPECT_EQ(obj->StartTime, 4711);
    const Ref<IUserText> text = query<IUserText>(obj->identity());
    ASSERT_TRUE(text);
    text->SetUserText(QStringLiteral("Gruß"));
    EXPECT_EQ(obj->UserText, QStringLiteral("Gruß"));
    const Ref<IPlayableEditing> editing = query<IPlayableEditing>(obj->identity());
    ASSERT_TRUE(editing);
    QString frame;
    editing->GetPropertyFrameClassName(frame);
    EXPECT_EQ(frame, QStringLiteral("TSimpleSlideShowObjectPropertyFrame"));
    EXPECT_EQ(editing->GetPropertyFrameClass(), nullptr);
    // IOffsetChildren is the marker that TTestOffsetCollection adds; a playable object without it
    // must not answer it.
    EXPECT_FALSE(query<IOffsetChildren>(obj->identity()));
}

// Uses StreamFixture because PlayableFixture registers these classes itself, which would hide
// whether the unit does.
TEST_F(StreamFixture, TheEngineUnitRegistersTheEventClassesByNameUntilItEnds)
{
    const char *names[] = {"TSlideShowObjectEventObjectStarted", "TSlideShowObjectEventObjectFinished",
                           "TSlideShowObjectEventTimer"};
    UnitList units;
    units.append({&SlideShowUnit(), 1});
    units.initialize();
    for (const char *name : names) {
        SCOPED_TRACE(name);
        EXPECT_NE(Plugins()->FindByName(QLatin1String(name)), nullptr);
        EXPECT_NE(GetClass(QLatin1String(name)), nullptr);
    }
    const TPluginClass *started = Plugins()->FindByName(QLatin1String(names[0]));
    ASSERT_NE(started, nullptr);
    EXPECT_EQ(started->Caption(), QStringLiteral("Objekt gestartet"));
    EXPECT_EQ(started->Description(),
              QStringLiteral("Das Ereignis tritt einmal auf, wenn das aktuelle Objekt vom Norvika-Player gestartet wurde."));
    units.finalize();
    // finalize() has to undo both registrations, so each name is looked up in the plug-ins and in
    // the classes again.
    for (const char *name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Plugins()->FindByName(QLatin1String(name)), nullptr);
        EXPECT_EQ(GetClass(QLatin1String(name)), nullptr);
    }
}
