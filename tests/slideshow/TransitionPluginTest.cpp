/*
 * Checks how a transition is picked, configured, drawn, copied and stored. The random transition
 * picks another registered class at each start and passes its settings on, so the tests register
 * classes first and then look at Chosen(). The registry and the random generator live outside the
 * test objects, which is why the fixture sets them up anew for each test. The stored-form tests
 * load a golden list into transitions that already exist, under two version numbers and with the
 * data cut short.
 */
#include "slideshow/editors/TransitionPropertyFrameUnit.h"
#include "SlideShowTestSupport.h"

#include "core/base/Exception.h"
#include "core/base/RandomGenerator.h"
#include "graphics/Bitmap32.h"
#include "slideshow/transitions/TransitionPlugin.h"

#include <gtest/gtest.h>
#include <map>

using namespace lumivox;
using namespace lumivox::test;

namespace {

class TransitionFixture : public SlideShowFixture {
protected:
    void SetUp() override
    {
        SlideShowFixture::SetUp();
        // A fixed seed makes the picks repeat from run to run, so the counts checked below do not
        // vary.
        SeedRandomGenerator(29);
        // Just the random transition is registered here; each test adds the others it needs, and
        // the order of those calls is the order of the registry.
        registerTransition(TRandomTransitionPlugin::staticClass());
        TransitionPropertyFrameUnit().initialize();
    }
    void TearDown() override
    {
        // The reverse of SetUp: the frame unit came up after the base fixture and goes down before
        // it.
        TransitionPropertyFrameUnit().finalize();
        SlideShowFixture::TearDown();
    }
};

using TransitionPtr = OwnedPtr<TTransitionPlugin>;

// A class the registry does not know.
class Unknown : public TObject {
    LV_CLASS(Unknown, TObject)
};

TransitionPtr newRandom()
{
    return TransitionPtr(create<TRandomTransitionPlugin>());
}

TRandomTransitionPlugin *asRandom(const TransitionPtr &t)
{
    // The cast is unchecked, so pass only transitions that came from newRandom().
    return static_cast<TRandomTransitionPlugin *>(t.get());
}

} // namespace

TEST_F(TransitionFixture, AloneTheRandomTransitionRunsOnItself)
{
    TransitionPtr random = newRandom();
    TBitmap32 bitmap;
    const TRect r{10, 20, 110, 220};
    EXPECT_TRUE(random->StartTransition(r, &bitmap, 3));
    // With no other class registered there is nothing to pick. The start still succeeds, Chosen()
    // is null, and rectangle, bitmap and mode stay with the random transition itself.
    EXPECT_EQ(asRandom(random)->Chosen(), nullptr);
    EXPECT_EQ(random->Rect, r);
    EXPECT_EQ(random->Bitmap, &bitmap);
    EXPECT_EQ(random->StartMode, 3);
    TRect got;
    random->GetRect(got);
    EXPECT_EQ(got, r);
}

TEST_F(TransitionFixture, PicksFollowTheSelectionMode)
{
    registerTransition(TTestTransitionA::staticClass());
    registerTransition(TTestTransitionB::staticClass());
    struct Case {
        const char *what;
        // Mode 0 picks among the other registered classes, mode 1 only among those in
        // ClassSelection.
        std::uint8_t mode;
        std::vector<const MetaClass *> selection;
        std::map<QString, int> expected; // class name -> at least this many picks
        int none;                        // starts that picked nothing
    };
    const Case cases[] = {
        {"mode 0: both others, never itself", 0, {}, {{"TTestTransitionA", 300}, {"TTestTransitionB", 300}}, 0},
        // The random transition hands no class list to the pick in mode 0.
        {"mode 0 ignores the selection", 0, {&TTestTransitionA::staticClass()},
         {{"TTestTransitionA", 300}, {"TTestTransitionB", 300}}, 0},
        {"mode 1: only the selected class", 1, {&TTestTransitionB::staticClass()}, {{"TTestTransitionB", 1000}}, 0},
        {"mode 1 with an empty selection: none", 1, {}, {}, 1000},
        {"mode 1 with an unknown class: none", 1, {nullptr}, {}, 1000},
    };
    TBitmap32 bitmap;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new object for each case, so that no pick or selection is left over from the case
        // before.
        TransitionPtr random = newRandom();
        asRandom(random)->SelectionMode = c.mode;
        asRandom(random)->ClassSelection = c.selection;
        std::map<QString, int> picks;
        int none = 0;
        for (int i = 0; i < 1000; ++i) {
            // The start returns true even when nothing was picked; Chosen() is what tells the
            // difference.
            EXPECT_TRUE(random->StartTransition({0, 0, 8, 8}, &bitmap, 0));
            if (TTransitionPlugin *chosen = asRandom(random)->Chosen())
                ++picks[chosen->className()];
            else
                ++none;
        }
        EXPECT_EQ(none, c.none);
        EXPECT_EQ(picks.count(QStringLiteral("TRandomTransitionPlugin")), 0u);
        // An even choice between two classes gives about 500 picks each in 1000 starts, so 300
        // leaves wide room for chance and still catches a class that is hardly ever picked.
        for (const auto &[name, atLeast] : c.expected) EXPECT_GE(picks[name], atLeast) << name.toStdString();
        int total = 0;
        for (const auto &[name, count] : picks) total += count;
        EXPECT_EQ(total + none, 1000);
    }
}

// The random transition hands what it was configured with to the one it
// picks: Duration, and Level and SecondRect set before the start.
TEST_F(TransitionFixture, ThePickedTransitionGetsDurationLevelAndSecondRect)
{
    // This is the only class besides the random one, which makes the pick certain.
    registerTransition(TTestTransitionA::staticClass());
    TransitionPtr random = newRandom();
    random->Duration = 1234;
    // Nothing has been picked yet, so the random transition has to hold these values itself until
    // the start.
    random->SetLevel(77);
    random->SetSecondRect({1, 2, 3, 4});
    TBitmap32 bitmap;
    ASSERT_TRUE(random->StartTransition({5, 6, 7, 8}, &bitmap, 2));
    TTransitionPlugin *chosen = asRandom(random)->Chosen();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->className(), QStringLiteral("TTestTransitionA"));
    EXPECT_EQ(chosen->Duration, 1234);
    EXPECT_EQ(chosen->Level, 77);
    EXPECT_EQ(chosen->SecondRect, (TRect{1, 2, 3, 4}));
    EXPECT_EQ(chosen->Rect, (TRect{5, 6, 7, 8}));
    EXPECT_EQ(chosen->StartMode, 2);
    EXPECT_EQ(random->GetLevel(), 77);
    // Between starts the settings go to the transition picked last, and
    // stay for the next pick.
    random->SetLevel(9);
    EXPECT_EQ(chosen->Level, 9);
    ASSERT_TRUE(random->StartTransition({5, 6, 7, 8}, &bitmap, 2));
    // Chosen() is asked again because the second start picks anew; the pointer from the first
    // start must not be relied on here.
    EXPECT_EQ(asRandom(random)->Chosen()->Level, 9);
    // A transition ends after its Duration, not on it: with 1234 it is still running at 1234 and
    // finished at 1235.
    EXPECT_TRUE(random->IsFinished(1235));
    EXPECT_FALSE(random->IsFinished(1234));
}

TEST_F(TransitionFixture, BaseBehaviour)
{
    TransitionPtr t(create<TTestTransitionA>());
    EXPECT_EQ(t->Duration, 2000);
    EXPECT_EQ(t->Level, 255);
    EXPECT_FALSE(t->IsFinished(2000));
    EXPECT_TRUE(t->IsFinished(2001));

    TBitmap32 bitmap;
    bitmap.SetSize(200, 100);
    t->SetSecondRect({0, 0, 50, 25});
    t->StartTransition({0, 0, 100, 100}, &bitmap, 0);
    TRect r;
    t->GetCurrentRect(0, 0, r);
    EXPECT_EQ(r, (TRect{0, 0, 100, 100}));
    // Each scale is the target size divided by the bitmap size: 100/200 = 0.5 and 100/100 = 1 for
    // Rect, then 50/200 = 0.25 and 25/100 = 0.25 for SecondRect.
    EXPECT_FLOAT_EQ(t->ScaleX, 0.5f);
    EXPECT_FLOAT_EQ(t->ScaleY, 1.0f);
    EXPECT_FLOAT_EQ(t->ScaleX2, 0.25f);
    EXPECT_FLOAT_EQ(t->ScaleY2, 0.25f);

    t->Duration = 500;
    t->SetLevel(3);
    // A clone takes over the settings but not the run: its Rect is empty although the source has
    // been started.
    const TransitionPtr clone = t->Clone();
    EXPECT_EQ(clone->className(), QStringLiteral("TTestTransitionA"));
    EXPECT_EQ(clone->Duration, 500);
    EXPECT_EQ(clone->Level, 3);
    EXPECT_EQ(clone->Rect, TRect{});

    EXPECT_EQ(TTestTransitionA::staticClass().Version().first, QStringLiteral("1.0"));
    EXPECT_EQ(TRandomTransitionPlugin::staticClass().Caption(), QStringLiteral("Zufällige Überblendung"));
    EXPECT_EQ(TTestTransitionA::staticClass().GetPropertyFrameClass()->className(),
              QStringLiteral("TTransitionPropertyFrame"));
    // The random transition's page is named but exists nowhere.
    EXPECT_EQ(TRandomTransitionPlugin::staticClass().GetPropertyFrameClass(), nullptr);
}

TEST_F(TransitionFixture, AssignBetweenRandomTransitionsAndFromOthers)
{
    TransitionPtr a = newRandom();
    asRandom(a)->SelectionMode = 1;
    // A selection may contain null, and Assign has to copy it like the other entries.
    asRandom(a)->ClassSelection = {&TTestTransitionA::staticClass(), nullptr};
    a->Duration = 99;
    TransitionPtr b = newRandom();
    b->Assign(a.get());
    EXPECT_EQ(asRandom(b)->SelectionMode, 1);
    EXPECT_EQ(asRandom(b)->ClassSelection, asRandom(a)->ClassSelection);
    EXPECT_EQ(b->Duration, 99);

    TransitionPtr other(create<TTestTransitionA>());
    other->Duration = 5;
    // A random transition refuses a TTestTransitionA as source by throwing, so code that assigns
    // between mixed classes must check first. The opposite direction is allowed.
    EXPECT_THROW(b->Assign(other.get()), EInvalidCast);
    // A plain transition takes Duration and Level from a random one.
    other->Assign(a.get());
    EXPECT_EQ(other->Duration, 99);
}

TEST_F(TransitionFixture, ClassStringsOfTheOthersInRegistryOrder)
{
    registerTransition(TTestTransitionB::staticClass());
    registerTransition(TTestTransitionA::staticClass());
    // B was registered first, so its string leads, and A adds two. The random transition is
    // registered as well but contributes nothing of its own.
    EXPECT_EQ(TRandomTransitionPlugin::staticClass().ClassStrings(), (QStringList{"B1", "A1", "A2"}));
    EXPECT_TRUE(TTransitionPlugin::staticClass().ClassStrings().isEmpty());
}

TEST_F(TransitionFixture, TheListPicksAndFrees)
{
    registerTransition(TTestTransitionA::staticClass());
    // Creates one transition for each registered class in registry order: the random one from the
    // fixture at 0, A at 1.
    TTransitionPluginList list(Plugins());
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(0)->className(), QStringLiteral("TRandomTransitionPlugin"));
    TTransitionPlugin *keep = list.Items(1);
    const std::vector<const MetaClass *> onlyA{&TTestTransitionA::staticClass()};
    // The arguments are a class to leave out, a class list and the mode. Here the list allows A.
    // In the next call A is also the class left out, so nothing remains, and in mode 1 a null list
    // allows nothing either.
    EXPECT_EQ(list.PickRandom(nullptr, &onlyA, 1), keep);
    EXPECT_EQ(list.PickRandom(&TTestTransitionA::staticClass(), &onlyA, 1), nullptr);
    EXPECT_EQ(list.PickRandom(nullptr, nullptr, 1), nullptr);
    // Mode 0 with a class list leaves out the classes it holds.
    EXPECT_EQ(list.PickRandom(nullptr, &onlyA, 0), list.Items(0));
    // Frees the other entries and leaves this one in the list. The later call with null frees this
    // one too, after which keep must not be used.
    list.FreeAllExcept(keep);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0), keep);
    list.FreeAllExcept(nullptr);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.PickRandom(nullptr, nullptr, 0), nullptr);
}

TEST_F(TransitionFixture, DrawBitmapStretchesThePicture)
{
    TBitmap32 source;
    source.SetSize(2, 2);
    // A single colour means that no blending during the enlargement from 2 by 2 to 8 by 8 can
    // alter the expected pixel.
    source.Clear(0xFF336699);
    TBitmap32 dest;
    dest.SetSize(8, 8);
    dest.Clear(0xFF000000);
    // The lower edge is exclusive, so rows 0 to 3 can be drawn: (7, 3) takes the new colour and
    // (7, 4) stays black.
    dest.SetClipRect({0, 0, 8, 4});
    TransitionPtr t(create<TTestTransitionA>());
    t->StartTransition({0, 0, 8, 8}, &source, 0);
    t->DrawBitmap(&dest, {0, 0, 8, 8}, {0, 0, 2, 2});
    EXPECT_EQ(dest.GetPixel(7, 3), 0xFF336699u);
    // Outside the clip rectangle nothing is drawn.
    EXPECT_EQ(dest.GetPixel(7, 4), 0xFF000000u);
}

// --- stored forms ----------------------------------------------------------------------

namespace {
// A list of one random transition and one A, with direct pointers for setting and checking their
// fields. The destructor frees both through the list, so the pointers must not be deleted
// elsewhere or used after this object is gone.
struct StoredList {
    TTransitionPlugin *random;
    TTransitionPlugin *a;
    TTransitionPluginList list;
    StoredList()
        : random(create<TRandomTransitionPlugin>()), a(create<TTestTransitionA>())
    {
        list.Add(random);
        list.Add(a);
    }
    ~StoredList() { list.FreeAllExcept(nullptr); }
};
} // namespace

TEST_F(TransitionFixture, TheTransitionListGoldenFileIsWrittenAndRead)
{
    registerTransition(TTestTransitionA::staticClass());
    const QByteArray golden = slideShowData("transition_list.bin");
    ASSERT_FALSE(golden.isEmpty());
    {
        StoredList stored;
        stored.random->Duration = 1500;
        auto *random = static_cast<TRandomTransitionPlugin *>(stored.random);
        random->SelectionMode = 1;
        // A class of that name that is not registered, as when the file was
        // written by a program that knew it.
        random->ClassSelection = {&TTestTransitionA::staticClass(), &Unknown::staticClass()};
        stored.a->Duration = 750;
        bool ok = false;
        EXPECT_EQ(writtenBytes(778, [&](TVQFStream *s) { return stored.list.SaveToStream(s); }, ok), golden);
        EXPECT_TRUE(ok);
    }
    {
        StoredList loaded;
        // The load fills the transitions that are already in the list, which is why StoredList
        // creates both beforehand.
        EXPECT_TRUE(readBytes(golden, 778, [&](TVQFStream *s) { return loaded.list.LoadFromStream(s); }));
        auto *random = static_cast<TRandomTransitionPlugin *>(loaded.random);
        EXPECT_EQ(random->Duration, 1500);
        EXPECT_EQ(random->SelectionMode, 1);
        // A stored class name the registry does not know comes back as null in its place, so the
        // selection keeps its length and users of it must expect null.
        EXPECT_EQ(random->ClassSelection,
                  (std::vector<const MetaClass *>{&TTestTransitionA::staticClass(), nullptr}));
        EXPECT_EQ(loaded.a->Duration, 750);
    }
    {
        // Version 773: the random transition reads only Duration and keeps
        // its selection.
        StoredList loaded;
        auto *random = static_cast<TRandomTransitionPlugin *>(loaded.random);
        // B does not occur in the golden data, so a selection that was left alone can be told from
        // one that was loaded.
        random->ClassSelection = {&TTestTransitionB::staticClass()};
        EXPECT_TRUE(readBytes(golden, 773, [&](TVQFStream *s) { return loaded.list.LoadFromStream(s); }));
        EXPECT_EQ(random->Duration, 1500);
        EXPECT_EQ(random->SelectionMode, 0);
        EXPECT_EQ(random->ClassSelection, (std::vector<const MetaClass *>{&TTestTransitionB::staticClass()}));
        // A comes after the random transition in the list. Its Duration still arrives although the
        // selection before it was not read, so the load has to step over the unread rest of an
        // entry.
        EXPECT_EQ(loaded.a->Duration, 750);
    }
}

TEST_F(TransitionFixture, EveryPrefixOfTheTransitionListLoadsAsFalse)
{
    registerTransition(TTestTransitionA::staticClass());
    const QByteArray golden = slideShowData("transition_list.bin");
    for (qsizetype n = 0; n < golden.size(); ++n) {
        SCOPED_TRACE(n);
        StoredList loaded;
        // Just the return value is checked, so do not count on the state of the fields after a
        // failed load.
        EXPECT_FALSE(readBytes(golden.left(n), 778, [&](TVQFStream *s) { return loaded.list.LoadFromStream(s); }));
    }
}

TEST_F(TransitionFixture, EntriesOfClassesNotInTheListAreSkipped)
{
    registerTransition(TTestTransitionA::staticClass());
    const QByteArray golden = slideShowData("transition_list.bin");
    TTransitionPluginList list;
    TTransitionPlugin *b = create<TTestTransitionB>();
    list.Add(b);
    EXPECT_TRUE(readBytes(golden, 778, [&](TVQFStream *s) { return list.LoadFromStream(s); }));
    // The golden list holds a random transition and an A but no B. The load succeeds and B keeps
    // its default of 2000, so success does not mean that any field was set.
    EXPECT_EQ(b->Duration, 2000);
    list.FreeAllExcept(nullptr);
}
