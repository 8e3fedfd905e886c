/*
 * Checks keyed curves of integers and rectangles: the value they yield at a time, how keys are
 * searched, sorted and rescaled, and their stored form. The tests build a curve by passing keys to
 * AddKey, then ask ValueAt for a plain number or GetValueAt for a separate key. Stored data is
 * compared with golden files in both directions, and damaged or cut data must make the load fail.
 * The last tests turn key rectangles into fractions of the curve's Width and Height, with sizes
 * taken over from earlier keys.
 */
#include "SlideShowTestSupport.h"

#include "slideshow/curves/MathTools.h"
#include "slideshow/curves/TimeToValue.h"

#include <gtest/gtest.h>
#include <vector>

using namespace lumivox;
using namespace lumivox::test;

namespace {

// Plain data for one integer key, so that a whole curve fits in a braced list. In the cases below,
// kind 0 selects Bezier, 1 linear and 2 spline interpolation.
struct Key {
    std::int32_t time;
    std::int32_t value;
    std::uint8_t kind;
};

OwnedPtr<TTimeToIntegerValue> curveOf(std::initializer_list<Key> keys)
{
    OwnedPtr<TTimeToIntegerValue> c(create<TTimeToIntegerValue>());
    // The smart pointer hands the new key over to the curve, so no test here deletes one. AddKey
    // sorts by time, so the keys may be listed in any order.
    for (const Key &k : keys) c->AddKey(TTimeValuePtr(new TTimeIntegerValue(k.time, k.value, k.kind)));
    return c;
}

std::vector<std::int32_t> timesOf(const TTimeToValue &c)
{
    std::vector<std::int32_t> t;
    for (int i = 0; i < c.Count(); ++i) t.push_back(c.GetKey(i)->Time());
    return t;
}

std::vector<std::int32_t> valuesOf(const TTimeToValue &c)
{
    std::vector<std::int32_t> v;
    // The cast is unchecked, so only curves whose keys are TTimeIntegerValue may be passed in.
    for (int i = 0; i < c.Count(); ++i) v.push_back(static_cast<TTimeIntegerValue *>(c.GetKey(i))->Value());
    return v;
}

class CurveFixture : public SlideShowFixture {};

} // namespace

// Every interpolation path, with the values the stored shows rely on.
TEST_F(CurveFixture, ValuesFollowTheKeysAsTheEngineComputesThem)
{
    struct Case {
        const char *what;
        std::vector<Key> keys;
        // Equal limits switch clamping off, so the 0, 0 in most rows leaves the result unlimited.
        std::int32_t min, max;
        std::int32_t time;
        // These numbers also fix the rounding: spline results go to the nearest integer (15.625
        // gives 16), while linear and Bezier results lose their fraction (59.375 gives 59).
        std::int32_t expected;
    };
    // With just two spline keys the slope is flat at both ends, so progress t becomes 3t² - 2t³: t
    // = 0.25 gives 0.1875 - 0.03125 = 0.15625, or 15.625 of 100. In the mixed curve the linear
    // first key adds its slope: t(1 - t)² = 0.140625, times 1000 and 0.1, is 14.0625, and the sum
    // 29.6875 rounds to 30.
    const Case cases[] = {
        {"spline middle: S curve", {{0, 0, 2}, {1000, 100, 2}}, 0, 0, 500, 50},
        {"spline quarter: 15.625 rounds to 16", {{0, 0, 2}, {1000, 100, 2}}, 0, 0, 250, 16},
        {"before the first key", {{0, 0, 2}, {1000, 100, 2}}, 0, 0, -100, 0},
        {"after the last key", {{0, 0, 2}, {1000, 100, 2}}, 0, 0, 2000, 100},
        {"linear truncates 33.3", {{0, 0, 1}, {1000, 100, 1}}, 0, 0, 333, 33},
        {"linear truncates toward zero below 0", {{0, 0, 1}, {1000, -100, 1}}, 0, 0, 333, -33},
        {"Bezier 59.375 truncated", {{0, 0, 0}, {1000, 100, 0}, {2000, 0, 0}}, 0, 0, 500, 59},
        {"Bezier second segment mirrors", {{0, 0, 0}, {1000, 100, 0}, {2000, 0, 0}}, 0, 0, 1500, 59},
        {"on a key", {{0, 0, 0}, {1000, 100, 0}, {2000, 0, 0}}, 0, 0, 1000, 100},
        // One spline key makes both its segments follow the spline through
        // all keys; the linear pair elsewhere stays straight.
        // Linear start slope 0.1, flat at the spline key: 29.6875.
        {"mixed: spline next to linear", {{0, 0, 1}, {1000, 100, 2}, {2000, 0, 1}, {3000, 100, 1}}, 0, 0, 250, 30},
        {"mixed: linear pair stays straight", {{0, 0, 1}, {1000, 100, 2}, {2000, 0, 1}, {3000, 100, 1}}, 0, 0,
         2250, 25},
        {"equal times: spline before them", {{0, 0, 2}, {1000, 100, 2}, {1000, 100, 2}, {2000, 0, 2}}, 0, 0, 500, 50},
        {"equal times: spline after them", {{0, 0, 2}, {1000, 100, 2}, {1000, 100, 2}, {2000, 0, 2}}, 0, 0, 1500, 50},
        {"equal times: Bezier factors 0.5", {{0, 0, 0}, {1000, 100, 0}, {1000, 100, 0}}, 0, 0, 500, 50},
        {"clamped to the maximum", {{0, 0, 2}, {1000, 250, 2}}, 10, 200, 1000, 200},
        {"clamped to the minimum", {{0, 0, 2}, {1000, 250, 2}}, 10, 200, 0, 10},
        {"no clamp when both limits are equal", {{0, 0, 2}, {1000, 250, 2}}, 0, 0, 1000, 250},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        OwnedPtr<TTimeToIntegerValue> curve(create<TTimeToIntegerValue>());
        for (const Key &k : c.keys) curve->AddKey(TTimeValuePtr(new TTimeIntegerValue(k.time, k.value, k.kind)));
        // The limits act on the result even at a key's own time: the 250 given for 1000 reads as
        // 200 under a maximum of 200.
        curve->Minimum = c.min;
        curve->Maximum = c.max;
        EXPECT_EQ(curve->ValueAt(c.time), c.expected);
        // GetValueAt must agree with ValueAt, and its key carries the time asked for, not that of
        // a neighbouring key.
        const TTimeValuePtr key = curve->GetValueAt(c.time);
        ASSERT_TRUE(key);
        EXPECT_EQ(key->Time(), c.time);
        EXPECT_EQ(static_cast<TTimeIntegerValue *>(key.get())->Value(), c.expected);
    }
}

// At t = 0.5 the four control points weigh 1/8, 3/8, 3/8 and 1/8, so 0, 25, 100, 100 give 0 +
// 9.375 + 37.5 + 12.5 = 59.375. This is the unrounded number behind the 59 expected of the curve.
TEST_F(CurveFixture, BezierControlPointsAndTheEmptyCurve)
{
    // P1 25 and P2 100 on the first segment of 0, 100, 0: the value at the
    // middle is the Bézier of 0, 25, 100, 100.
    EXPECT_FLOAT_EQ(BezierValue(0.5f, 0.5f, 0.5f, 0.0f, 100.0f, 0.0f, 0.0f), 59.375f);
    EXPECT_EQ(LinearInterpolateInt(0, 100, 0.333f), 33);

    // Without keys the numbers fall back to 0 and GetValueAt returns null, so its callers must
    // test the pointer before use.
    OwnedPtr<TTimeToIntegerValue> empty(create<TTimeToIntegerValue>());
    EXPECT_EQ(empty->ValueAt(100), 0);
    EXPECT_FALSE(empty->GetValueAt(100));
    EXPECT_EQ(empty->FirstTime(), 0);
    EXPECT_EQ(empty->LastTime(), 0);
}

// The result takes value and kind from the first key but the time from the caller. It has to be a
// separate object: writing -100 into the curve's own key would move that key, which the last two
// checks rule out.
TEST_F(CurveFixture, BeforeTheFirstKeyGivesAClone)
{
    auto curve = curveOf({{0, 0, 2}, {1000, 100, 2}});
    const TTimeValuePtr key = curve->GetValueAt(-100);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->Time(), -100);
    EXPECT_EQ(key->Kind(), 2);
    EXPECT_EQ(static_cast<TTimeIntegerValue *>(key.get())->Value(), 0);
    EXPECT_NE(key.get(), curve->GetKey(0));
    EXPECT_EQ(curve->GetKey(0)->Time(), 0);
}

TEST_F(CurveFixture, TheSplineFollowsAChangedKey)
{
    auto curve = curveOf({{0, 0, 2}, {1000, 100, 2}, {2000, 0, 2}});
    EXPECT_EQ(curve->ValueAt(500), 50);
    // This edits the curve's own key directly, without going through AddKey. The curve still has
    // to notice: the value halfway up goes from 50 to 100 because the peak is now 200.
    static_cast<TTimeIntegerValue *>(curve->GetKey(1))->SetValue(200);
    EXPECT_EQ(curve->ValueAt(500), 100);
    // Both ends of the segment must become linear, because a single spline key would keep it on
    // the spline.
    curve->GetKey(2)->SetKind(TTimeValue::KindLinear);
    curve->GetKey(1)->SetKind(TTimeValue::KindLinear);
    // Between two linear keys the line is straight: half of 200.
    EXPECT_EQ(curve->ValueAt(1500), 100);
    // With the last key at 3000, time 2000 is the middle of the segment from 1000, and halfway
    // from 200 down to 0 is 100.
    curve->GetKey(2)->SetTime(3000);
    EXPECT_EQ(curve->ValueAt(2000), 100);
    // A key added, and the cache of a copy.
    curve->AddKey(TTimeValuePtr(new TTimeIntegerValue(4000, 0, 2)));
    // The key added at 4000 lies outside the linear segment from 1000 to 3000, so the copy must
    // still give 100 at 2000.
    auto copy = curve->Clone();
    EXPECT_EQ(static_cast<TTimeToIntegerValue *>(copy.get())->ValueAt(2000), 100);
}

TEST_F(CurveFixture, FindKeyAndNeighboursWithEqualTimes)
{
    auto curve = curveOf({{0, 1, 2}, {1000, 2, 2}, {1000, 3, 2}, {3000, 4, 2}});
    struct Case {
        std::int32_t time;
        // The last key not later than the time, except that an exact hit on equal times gives the
        // first of them: 1000 gives 1, but 2000 gives 2. Outside the keys it is -1.
        int index;
        std::uint8_t position;
        // Distance to the nearer of the keys on either side of the found key, which is itself left
        // out: for 400 the found key is at 0, so the answer is 600 and not 400. Outside the keys
        // it is -1.
        std::int32_t neighbour;
    };
    const Case cases[] = {
        {-5, -1, TTimeToValue::BeforeFirst, -1},
        {0, 0, TTimeToValue::AtOrAfterKey, 1000},
        {400, 0, TTimeToValue::AtOrAfterKey, 600},
        // The first of the keys with that time; its neighbours are the key
        // before and the other key at the same time.
        {1000, 1, TTimeToValue::AtOrAfterKey, 0},
        {2000, 2, TTimeToValue::AtOrAfterKey, 1000},
        {3000, 3, TTimeToValue::AtOrAfterKey, 2000},
        {3500, -1, TTimeToValue::AfterLast, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.time);
        std::uint8_t position = 99;
        EXPECT_EQ(curve->FindKey(c.time, position), c.index);
        EXPECT_EQ(position, c.position);
        EXPECT_EQ(curve->NearestNeighbourDistance(c.time), c.neighbour);
    }
    std::uint8_t position = 99;
    // An empty curve answers like a time before the first key, so BeforeFirst does not prove that
    // a first key exists.
    OwnedPtr<TTimeToIntegerValue> empty(create<TTimeToIntegerValue>());
    EXPECT_EQ(empty->FindKey(0, position), -1);
    EXPECT_EQ(position, TTimeToValue::BeforeFirst);
}

TEST_F(CurveFixture, ScaleTimesRoundsHalvesToEvenAndKeepsTheOrder)
{
    auto curve = curveOf({{1, 10, 2}, {3, 30, 2}, {5, 50, 2}});
    // The products are 0.5, 1.5 and 2.5, and halves go to the even neighbour: 0, 2 and 2. Keys may
    // thus end up at the same time; they stay separate and in their old order.
    curve->ScaleTimes(0.5f);
    EXPECT_EQ(timesOf(*curve), (std::vector<std::int32_t>{0, 2, 2}));
    EXPECT_EQ(valuesOf(*curve), (std::vector<std::int32_t>{10, 30, 50}));
}

TEST_F(CurveFixture, AddKeyKeepsTheKeysSortedAndAssignCopiesLimits)
{
    OwnedPtr<TTimeToIntegerValue> curve(create<TTimeToIntegerValue>());
    // AddKey overwrites this with the sorted position of the new key; -7 is no valid position, so
    // a missing write would show. The key at 100 goes in front of 500 and gets 0, the one at 900
    // gets 2.
    int index = -7;
    curve->AddKey(TTimeValuePtr(new TTimeIntegerValue(500, 5, 2)), index);
    EXPECT_EQ(index, 0);
    curve->AddKey(TTimeValuePtr(new TTimeIntegerValue(100, 1, 2)), index);
    EXPECT_EQ(index, 0);
    curve->AddKey(TTimeValuePtr(new TTimeIntegerValue(900, 9, 2)), index);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(timesOf(*curve), (std::vector<std::int32_t>{100, 500, 900}));
    curve->Minimum = 3;
    curve->Maximum = 7;
    // Assign carries over Minimum and Maximum but not this switch, which is off in the source and
    // on in the copy afterwards.
    curve->ClampEnabled = false;
    OwnedPtr<TTimeToIntegerValue> copy(create<TTimeToIntegerValue>());
    copy->Assign(curve.get());
    EXPECT_EQ(valuesOf(*copy), (std::vector<std::int32_t>{1, 5, 9}));
    EXPECT_EQ(copy->Minimum, 3);
    EXPECT_EQ(copy->Maximum, 7);
    EXPECT_TRUE(copy->ClampEnabled);
    EXPECT_NE(copy->GetKey(0), curve->GetKey(0));
}

// --- stored curves -------------------------------------------------------------------

TEST_F(CurveFixture, TheIntegerGoldenFileIsWrittenAndReadByteForByte)
{
    const QByteArray golden = slideShowData("int_curve.bin");
    ASSERT_FALSE(golden.isEmpty());
    // One key of each kind, so a kind that gets lost or swapped changes the bytes.
    auto curve = curveOf({{0, 0, 2}, {500, 128, 1}, {1000, 255, 0}});
    bool ok = false;
    EXPECT_EQ(writtenBytes(778, [&](TVQFStream *s) { return curve->SaveToStream(s); }, ok), golden);
    EXPECT_TRUE(ok);

    OwnedPtr<TTimeToIntegerValue> loaded(create<TTimeToIntegerValue>());
    // The target has no keys yet, so the load has to create them itself.
    EXPECT_TRUE(readBytes(golden, 778, [&](TVQFStream *s) { return loaded->LoadFromStream(s); }));
    EXPECT_EQ(timesOf(*loaded), (std::vector<std::int32_t>{0, 500, 1000}));
    EXPECT_EQ(valuesOf(*loaded), (std::vector<std::int32_t>{0, 128, 255}));
    EXPECT_EQ(loaded->GetKey(1)->Kind(), 1);
    EXPECT_EQ(loaded->GetKey(2)->Kind(), 0);
}

TEST_F(CurveFixture, TheRectangleGoldenFilesAreWrittenAndRead)
{
    TTestCurve curve;
    auto addRect = [&](std::int32_t t, std::uint8_t kind, std::int32_t x, std::int32_t y, std::int32_t w,
                       std::int32_t h, std::uint8_t flag, std::int32_t extra) {
        auto *k = new TTimeRectValue;
        // The time is set before the key is added, because AddKey sorts by it. From AddKey on, the
        // curve owns the key.
        k->SetTime(t);
        k->SetKind(kind);
        k->SetX(x);
        k->SetY(y);
        k->SetWidth(w);
        k->SetHeight(h);
        k->SetFlag(flag);
        k->SetExtra(extra);
        curve.AddKey(TTimeValuePtr(k));
    };
    addRect(0, 2, 320, 240, 640, 480, 1, 7);
    // A width of -1, which asks for an inherited size, and a negative Extra must both survive
    // storing unchanged.
    addRect(1000, 1, 100, 50, -1, 0, 0, -3);
    bool ok = false;
    EXPECT_EQ(writtenBytes(778, [&](TVQFStream *s) { return curve.SaveToStream(s); }, ok),
              slideShowData("rect_curve.bin"));
    EXPECT_TRUE(ok);

    struct Case {
        const char *file;
        std::int32_t extraOfSecond;
    };
    // The older form keeps the Extra the key had (0 after construction).
    for (const Case c : {Case{"rect_curve.bin", -3}, Case{"rect_curve_noextra.bin", 0}}) {
        SCOPED_TRACE(c.file);
        // Each file gets a new curve, because a load reuses keys that are already there: after the
        // first file the older form would leave -3 in Extra instead of 0.
        TTestCurve loaded;
        EXPECT_TRUE(readBytes(slideShowData(c.file), 778, [&](TVQFStream *s) { return loaded.LoadFromStream(s); }));
        ASSERT_EQ(loaded.Count(), 2);
        // The dynamic cast also proves that the load made rectangle keys; the ASSERT stops before
        // a null is used.
        const auto *a = dynamic_cast<TTimeRectValue *>(loaded.GetKey(0));
        const auto *b = dynamic_cast<TTimeRectValue *>(loaded.GetKey(1));
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->X(), 320);
        EXPECT_EQ(a->Height(), 480);
        EXPECT_EQ(a->Flag(), 1);
        EXPECT_EQ(b->Width(), -1);
        EXPECT_EQ(b->Flag(), 0);
        EXPECT_EQ(b->Kind(), 1);
        EXPECT_EQ(b->Extra(), c.extraOfSecond);
    }
}

TEST_F(CurveFixture, TwoStoredKeysReplaceTheFirstTwoOfThree)
{
    auto curve = curveOf({{-50, 1, 2}, {100, 2, 2}, {5000, 3, 2}});
    auto two = curveOf({{10, 11, 1}, {20, 22, 1}});
    bool ok = false;
    const QByteArray bytes = writtenBytes(778, [&](TVQFStream *s) { return two->SaveToStream(s); }, ok);
    ASSERT_TRUE(ok);
    // The load writes over the first keys and does not shorten the curve: -50 and 100 become 10
    // and 20, while the key at 5000 stays. To get the stored keys alone, load into an empty curve.
    EXPECT_TRUE(readBytes(bytes, 778, [&](TVQFStream *s) { return curve->LoadFromStream(s); }));
    EXPECT_EQ(timesOf(*curve), (std::vector<std::int32_t>{10, 20, 5000}));
    EXPECT_EQ(valuesOf(*curve), (std::vector<std::int32_t>{11, 22, 3}));
}

// A failed load leaves the curve as it was: an unknown class, a key class
// that is not the curve's, a count far beyond the data, and every cut.
TEST_F(CurveFixture, AFailedLoadReportsFalseAndChangesNothing)
{
    const QByteArray golden = slideShowData("int_curve.bin");
    QByteArray unknown = golden;
    // The replacement is as long as the original, so the layout of the data is intact and just the
    // class name is wrong.
    unknown.replace("TTimeIntegerValue", "TTimeIntegerVaIue");
    QByteArray huge = golden;
    // The count comes first, low byte first: FF FF FF 7F is 0x7FFFFFFF, or 2147483647 keys.
    huge[0] = char(0xFF);
    huge[1] = char(0xFF);
    huge[2] = char(0xFF);
    huge[3] = char(0x7F);
    struct Case {
        const char *what;
        QByteArray bytes;
    };
    std::vector<Case> cases = {
        {"unregistered class", unknown},
        {"rectangle keys into an integer curve", slideShowData("rect_curve.bin")},
        {"count of two billion", huge},
    };
    // Starting at 4 keeps the count whole and cuts in what follows, also after complete keys,
    // which must not reach the curve either. The full length is left out because it loads.
    for (qsizetype n = 4; n < golden.size(); ++n) cases.push_back({"prefix", golden.left(n)});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The cuts all share the name "prefix", so the size tells them apart in a failure message.
        SCOPED_TRACE(c.bytes.size());
        auto curve = curveOf({{7, 70, 1}, {8, 80, 1}});
        EXPECT_FALSE(readBytes(c.bytes, 778, [&](TVQFStream *s) { return curve->LoadFromStream(s); }));
        EXPECT_EQ(timesOf(*curve), (std::vector<std::int32_t>{7, 8}));
        EXPECT_EQ(valuesOf(*curve), (std::vector<std::int32_t>{70, 80}));
    }
    // A cut before the count reads nothing at all.
    for (qsizetype n = 0; n < 4; ++n) {
        auto curve = curveOf({{7, 70, 1}});
        EXPECT_FALSE(readBytes(golden.left(n), 778, [&](TVQFStream *s) { return curve->LoadFromStream(s); }));
        EXPECT_EQ(curve->Count(), 1);
    }
}

TEST_F(CurveFixture, EveryPrefixOfTheRectangleFilesLoadsAsFalse)
{
    for (const char *file : {"rect_curve.bin", "rect_curve_noextra.bin"}) {
        const QByteArray golden = slideShowData(file);
        for (qsizetype n = 0; n < golden.size(); ++n) {
            SCOPED_TRACE(file);
            SCOPED_TRACE(n);
            TTestCurve curve;
            EXPECT_FALSE(readBytes(golden.left(n), 778, [&](TVQFStream *s) { return curve.LoadFromStream(s); }));
            // The curve starts empty, so a load that added keys before it met the cut would show
            // here.
            EXPECT_EQ(curve.Count(), 0);
        }
    }
}

TEST_F(CurveFixture, PlainKeysCannotBeReadBack)
{
    TTestCurve curve;
    // A key of the base class is written without complaint, yet the result does not load. Success
    // from SaveToStream is therefore no proof that the data can be read back.
    auto *k = new TTimeValue;
    k->SetTime(5);
    curve.AddKey(TTimeValuePtr(k));
    bool ok = false;
    const QByteArray bytes = writtenBytes(778, [&](TVQFStream *s) { return curve.SaveToStream(s); }, ok);
    EXPECT_TRUE(ok);
    TTestCurve loaded;
    EXPECT_FALSE(readBytes(bytes, 778, [&](TVQFStream *s) { return loaded.LoadFromStream(s); }));
}

// --- rectangles relative to the reference size ---------------------------------------

TEST_F(CurveFixture, RelativeRectanglesInheritTheSizeAlongAChain)
{
    TTestCurve curve;
    curve.Width = 1000;
    curve.Height = 500;
    auto add = [&](std::int32_t t, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
        auto *k = new TTimeRectValue;
        k->SetTime(t);
        k->SetX(x);
        k->SetY(y);
        k->SetWidth(w);
        k->SetHeight(h);
        curve.AddKey(TTimeValuePtr(k));
        return k;
    };
    TTimeRectValue *first = add(0, 500, 250, 200, 100);
    // Width -1 asks for the size of the key before, height included, so the 0 here and the 999
    // below are ignored. The third key goes back through the second to the first and gets 0.2 by
    // 0.2 around its own centre.
    TTimeRectValue *second = add(100, 100, 100, -1, 0);
    TTimeRectValue *third = add(200, 800, 400, -1, 999);
    struct Case {
        const char *what;
        const TTimeRectValue *key;
        // When false, -1 counts as a number: half of -1/1000 is -0.0005, which puts Left at
        // 0.1005, beyond Right at 0.0995.
        bool inherit;
        // Fractions of the curve's Width and Height, with X and Y as the centre: for the first key
        // 500/1000 = 0.5, minus and plus half of 200/1000, gives 0.4 and 0.6.
        TDoubleRect expected;
    };
    const Case cases[] = {
        {"own size", first, true, {0.4, 0.4, 0.6, 0.6}},
        {"inherits from the first", second, true, {0.0, 0.1, 0.2, 0.3}},
        {"inherits through the second", third, true, {0.7, 0.7, 0.9, 0.9}},
        {"without inheriting: -1 is a size", second, false, {0.1005, 0.2, 0.0995, 0.2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TDoubleRect r;
        c.key->GetRelativeRect(curve, c.inherit, r);
        EXPECT_NEAR(r.Left, c.expected.Left, 1e-12);
        EXPECT_NEAR(r.Top, c.expected.Top, 1e-12);
        EXPECT_NEAR(r.Right, c.expected.Right, 1e-12);
        EXPECT_NEAR(r.Bottom, c.expected.Bottom, 1e-12);
    }

    // The first key inherits nothing: an empty rectangle at its centre.
    first->SetWidth(-1);
    TDoubleRect r;
    // The first key's height of 100 goes unused as well, so Top and Bottom meet at 0.8.
    third->GetRelativeRect(curve, true, r);
    EXPECT_DOUBLE_EQ(r.Left, 0.8);
    EXPECT_DOUBLE_EQ(r.Right, 0.8);
    EXPECT_DOUBLE_EQ(r.Top, 0.8);
    EXPECT_DOUBLE_EQ(r.Bottom, 0.8);
}

TEST_F(CurveFixture, ALongChainOfInheritedSizesDoesNotExhaustTheStack)
{
    // Stored directly: adding that many keys one by one would sort each time.
    constexpr std::int32_t Keys = 200000;
    QByteArray bytes;
    // Appends the four bytes as they lie in memory, which is the stored order on a little-endian
    // machine.
    auto i32 = [&](std::int32_t v) { bytes.append(reinterpret_cast<const char *>(&v), 4); };
    i32(Keys);
    // The length of the class name that follows, which is written once, ahead of the keys.
    i32(14);
    bytes.append("TTimeRectValue");
    for (std::int32_t i = 0; i < Keys; ++i) {
        i32(i);
        bytes.append(char(2));
        i32(50);
        i32(50);
        i32(17);
        // Only the first key has a size of its own. The last has to go back over 199999 keys to
        // find it, so the search must not take a stack frame for each key.
        i32(i == 0 ? 20 : -1);
        i32(10);
        bytes.append(char(1));
        i32(0);
    }
    TTestCurve curve;
    curve.Width = 100;
    curve.Height = 100;
    ASSERT_TRUE(readBytes(bytes, 778, [&](TVQFStream *s) { return curve.LoadFromStream(s); }));
    ASSERT_EQ(curve.Count(), Keys);
    TDoubleRect r;
    static_cast<TTimeRectValue *>(curve.GetKey(Keys - 1))->GetRelativeRect(curve, true, r);
    EXPECT_NEAR(r.Right - r.Left, 0.2, 1e-12);
    EXPECT_NEAR(r.Bottom - r.Top, 0.1, 1e-12);
}
