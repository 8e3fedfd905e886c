/*
 * Checks how a progress combines nested steps into a total, reports changes, estimates the
 * remaining time, throttles GUI passes and handles the lifetime of its steps. The fixture gives
 * the progress a fake tick source, so time passes just when a test advances it. Tests that call
 * listen() collect the events as short strings in log and compare their order. A step is shared
 * between the progress and whoever holds a Ref to it, so the removal tests count references as
 * well as steps.
 */
#include "core/threads/MainThreadDispatcher.h"
#include "core/threads/ProgressImp.h"
#include "support/FakeTickSource.h"
#include "support/TestSupport.h"

#include <array>

using namespace lumivox;
using test::FakeTickSource;

namespace {

// Milliseconds in a day. Ticks advance in milliseconds while GetRemainingTime answers in days, so
// Day / 2 of ticks is 0.5 there.
constexpr std::uint64_t Day = 86400000;

struct ProgressFixture : ::testing::Test {
    std::shared_ptr<FakeTickSource> ticks = std::make_shared<FakeTickSource>();
    Ref<TProgressImp> progress = make<TProgressImp>(ticks);
    QStringList log;

    void listen()
    {
        // The outer lambda binds a label, the inner one is the handler and logs label and caption,
        // as in "added:Kopieren". The label is kept as a bare pointer and so has to outlive the
        // handlers, as the literals below do.
        auto note = [this](const char *what) {
            return [this, what](TObject *sender, TSingleProgress *step) {
                EXPECT_EQ(sender, progress.get());
                log << QString::fromLatin1(what) + QLatin1Char(':') + step->GetCaption();
            };
        };
        progress->OnProgress = note("progress");
        progress->OnMinMaxChanged = note("minmax");
        progress->OnCaptionChanged = note("caption");
        progress->OnProgressAdded = note("added");
        progress->OnProgressDelete = note("delete");
        // This event passes no step, so its log entry has no caption.
        progress->OnProgressDeleted = [this](TObject *) { log << "deleted"; };
    }
};

// Counts the GUI passes that a progress asks for.
class CountingDispatcher : public MainThreadDispatcher {
public:
    bool isMainThread() const override { return true; }
    void runSync(const std::function<void()> &fn) override { fn(); }
    void post(std::function<void()> fn) override { fn(); }
    void processEvents() override { ++passes; }
    int passes = 0;
};

} // namespace

TEST_F(ProgressFixture, TotalProgressTable)
{
    struct Case {
        const char *name;
        std::vector<std::array<int, 3>> steps; // min, max, position
        double expected;
    };
    // Each step fills one unit of the step before it. Nested example: 2/4 gives 0.5, and 5/10 of
    // one quarter adds 0.125, together 0.625. For {5, 10, 5} the result is 5/10, not 0. The capped
    // case would otherwise come to 1 + 0.5/4 = 1.125.
    const Case cases[] = {
        {"no steps", {}, 0},
        {"one step done", {{0, 10, 10}}, 1},
        {"position clipped to max", {{0, 10, 12}}, 1},
        {"nested example", {{0, 4, 2}, {0, 10, 5}}, 0.625},
        {"empty range skipped", {{0, 4, 2}, {0, 0, 3}, {0, 10, 5}}, 0.625},
        {"min plays no part", {{5, 10, 5}}, 0.5},
        {"sum capped at 1", {{0, 4, 4}, {0, 10, 5}}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Ref<TProgressImp> p = make<TProgressImp>(ticks);
        for (const auto &s : c.steps) p->AddProgress(s[0], s[1], "", 0)->SetPosition(s[2]);
        EXPECT_DOUBLE_EQ(p->GetTotalProgress(), c.expected);
    }
}

TEST_F(ProgressFixture, ChangesAreReportedOnlyWhenSomethingChanged)
{
    listen();
    Ref<ISingleProgress> s = progress->AddProgress(0, 10, "Kopieren", 0);
    s->SetPosition(0);                      // unchanged: nothing
    s->SetPosition(3);                      // progress
    s->SetPositionAndStatus(3, "Datei 1");  // new status only: still a position report
    s->SetPositionAndStatus(3, "Datei 1");  // nothing
    s->Step("Datei 2", 0);                  // status only: caption report
    s->Step("Datei 2", 2);                  // position only
    s->SetCaption("Kopieren");              // unchanged
    // The 7 is an extra value handed along with the range; it does not turn the unchanged SetMin
    // below into a change.
    s->SetMax(20, 7);
    s->SetMin(20 - 20, 7);                  // unchanged
    EXPECT_EQ(log, QStringList({"added:Kopieren", "progress:Kopieren", "progress:Kopieren", "caption:Kopieren",
                                "progress:Kopieren", "minmax:Kopieren"}));
    // 3 from SetPosition plus 2 from Step; against the new maximum of 20 that is 25 percent.
    EXPECT_EQ(s->GetPosition(), 5);
    EXPECT_EQ(s->GetDisplayText(), "Kopieren Datei 2");
    EXPECT_FLOAT_EQ(s->GetPercent(), 25.0f);

    // The step reports the extra value of a range change to its own listener.
    std::intptr_t extra = 0;
    TSingleProgress *step = query<IGetTSingleProgress>(s)->GetTSingleProgress();
    step->SetOnMinMaxChanged([&](TObject *, std::intptr_t v) { extra = v; });
    s->SetMin(1, 42);
    EXPECT_EQ(extra, 42);
    step->Finish();
    EXPECT_EQ(s->GetPosition(), 20);
}

TEST_F(ProgressFixture, RemovingStepsKeepsReferencedOnesAlive)
{
    listen();
    Ref<ISingleProgress> outer = progress->AddProgress(0, 4, "außen", 0);
    Ref<ISingleProgress> inner = progress->AddProgress(0, 10, "innen", 0);
    EXPECT_EQ(inner->GetRefCount(), 2); // the owner's and ours
    log.clear();

    progress->DeleteProgress(inner);
    EXPECT_EQ(log, QStringList({"delete:innen", "deleted"}));
    EXPECT_EQ(progress->Steps().Count(), 1);
    EXPECT_EQ(inner->GetRefCount(), 1); // now counted: ours alone
    log.clear();
    inner->SetPosition(5);              // unhooked: the progress hears nothing
    EXPECT_TRUE(log.isEmpty());
    inner = nullptr;                    // frees it (the address sanitizer watches)

    // NewStep returns a plain pointer and nobody takes a Ref, so the step can be freed on removal;
    // the variable is cleared so that it does not dangle.
    TSingleProgress *step = progress->NewStep(0, 3, "frei");
    progress->RemoveStepAndNil(step);
    EXPECT_EQ(step, nullptr);
    EXPECT_EQ(progress->Steps().Count(), 1);

    // Freeing a step somebody holds is refused; it then lives for its holder.
    TSingleProgress *held = progress->NewStep(0, 3, "gehalten");
    Ref<ISingleProgress> holder(held);
    // The exception comes although the step leaves the list: Count is back to 1, for outer alone,
    // and the reference that remains is holder's.
    EXPECT_THROW(progress->RemoveStep(held, true), Exception);
    EXPECT_EQ(progress->Steps().Count(), 1);
    EXPECT_EQ(holder->GetRefCount(), 1);

    // Destroying the progress leaves a held step to its holder.
    progress = nullptr;
    EXPECT_EQ(outer->GetRefCount(), 1);
    EXPECT_EQ(outer->GetCaption(), "außen");
}

TEST_F(ProgressFixture, RemainingTime)
{
    EXPECT_EQ(progress->GetRemainingTime(), -1);
    Ref<ISingleProgress> s = progress->AddProgress(0, 100, "Export", 0);
    s->SetStatus("Seite 1");
    s->SetShowRemainingTime(true);
    EXPECT_EQ(s->GetRemainingTime(), -1);
    EXPECT_EQ(s->GetDisplayText(), "Export Seite 1");

    ticks->advance(Day / 2);
    s->SetPosition(25); // a quarter in half a day: three quarters need 1.5 days
    EXPECT_DOUBLE_EQ(progress->GetRemainingTime(), 1.5);
    // 1.5 days appear as 36 hours; the hours run past 24 instead of turning into days.
    EXPECT_EQ(s->GetDisplayText(), "Export Seite 1 (verbleibende Zeit: 36:00:00)");

    s->SetCaption("");
    ticks->advance(Day / 2);
    // 86400 s / 99 is 872.7 s, or 14:32.7, and the fraction is dropped in the text.
    s->SetPosition(99); // one day for 99 %: 1/99 day left
    EXPECT_EQ(s->GetDisplayText(), "Seite 1 (verbleibende Zeit: 00:14:32)");

    // Just the start time moves. The position still counts over the whole range, so 50 of 100 is
    // half the work, done in the time since this call.
    s->ResetStartTime();
    ticks->advance(2 * 3600 * 1000 + 3 * 60 * 1000 + 4 * 1000);
    s->SetPosition(50); // from here 2:03:04 for 50 %, another 2:03:04 to go
    EXPECT_EQ(s->GetDisplayText(), "Seite 1 (verbleibende Zeit: 02:03:04)");
    s->SetShowRemainingTime(false);
    EXPECT_EQ(s->GetDisplayText(), "Seite 1");
}

TEST_F(ProgressFixture, MessagePassesAreThrottled)
{
    CountingDispatcher counting;
    // The dispatcher is program-wide and counting lives on the stack, so the previous one has to
    // be put back before the test ends.
    MainThreadDispatcher &previous = mainThreadDispatcher();
    setMainThreadDispatcher(&counting);
    int reports = 0;
    progress->OnProgress = [&](TObject *, TSingleProgress *) { ++reports; };
    Ref<ISingleProgress> s = progress->AddProgress(0, 100, "", 0);

    s->SetPosition(1); // off by default
    progress->ProcessMessages = true;
    struct Step {
        std::uint64_t advance;
        int passes;
    };
    // The delay counts from creation, then from the last pass; it must be
    // exceeded, not just reached.
    const Step steps[] = {{100, 0}, {100, 0}, {300, 0}, {1, 1}, {100, 1}, {400, 1}, {1, 2}, {5000, 3}};
    int position = 1;
    for (const Step &st : steps) {
        SCOPED_TRACE(position);
        ticks->advance(st.advance);
        s->SetPosition(++position);
        EXPECT_EQ(counting.passes, st.passes);
    }
    // Throttling holds back passes, not reports: one from the first SetPosition and eight from the
    // table make 9, the final position.
    EXPECT_EQ(reports, position);
    setMainThreadDispatcher(&previous);
}

TEST_F(ProgressFixture, CancelReportsBeforeTheFlagIsSet)
{
    // Starts as true, so that false afterwards proves the handler ran and saw the flag still
    // unset.
    bool flagDuringEvent = true;
    progress->SetOnCancel([&](TObject *sender) {
        EXPECT_EQ(sender, progress.get());
        flagDuringEvent = progress->GetCancelled();
    });
    EXPECT_TRUE(progress->GetOnCancel());
    progress->Cancel();
    EXPECT_FALSE(flagDuringEvent);
    EXPECT_TRUE(progress->GetCancelled());
    progress->SetCancelled(false);
    EXPECT_FALSE(progress->GetCancelled());
}

TEST_F(ProgressFixture, CreatorMakesCountedProgressesAndDestroyingAHeldOneIsRefused)
{
    Ref<ICreator> creator = make<TIProgressCreator>();
    Ref<IProgress> a = as<IProgress>(creator->CreateInstance());
    Ref<IProgress> b = as<IProgress>(creator->CreateInstance());
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(query<IGetTProgress>(a)->GetTProgress()->className(), "TProgressImp");

    // The 1 in the message is the fixture's own Ref, which is still released after the refusal.
    try {
        progress->free();
        FAIL() << "destroyed while referenced";
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), "Interface wird noch referenziert! 1 TProgressImp");
    }

    // The owner-held component form is freed by its owner.
    TProgress *component = create<TProgress>(ticks);
    // The returned Ref ends with this statement, so the test holds no step when free() runs.
    component->AddProgress(0, 1, "", 0);
    component->free();
}
