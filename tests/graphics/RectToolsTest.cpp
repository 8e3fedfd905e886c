/*
 * Checks the rectangle merger, the rectangle list and the proportional fit and fill against small
 * tables worked out by hand, then the merger against pixman's region arithmetic on random input. A
 * merger is given its bounds by Reset, takes rectangles through AddRect, may have its bands
 * merged, and is then read through GetRects, either for the covered or for the uncovered part. The
 * table tests compare rectangles as text, so the order of the output counts as well as the area.
 * The random test compares areas only, because pixman may cut the same area into other rectangles.
 */
#include "core/base/Exception.h"
#include "graphics/RectTools.h"

#include "support/TestSupport.h"

#include <pixman.h>

#include <random>
#include <vector>

using namespace lumivox;

namespace {

// Copies the merger's output out of a TRectList into a vector; `covered` selects the covered
// rectangles, false the gaps that remain inside the bounds.
std::vector<TRect> rectsOf(const TRectMerger &m, bool covered)
{
    TRectList list;
    m.GetRects(&list, covered);
    std::vector<TRect> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(list.rect(i));
    return out;
}

// pixman_region32_equal also compares the extents of empty regions.
bool sameArea(pixman_region32_t *a, pixman_region32_t *b)
{
    pixman_region32_t d;
    pixman_region32_init(&d);
    // An empty a - b proves only that a lies within b, so the difference is also taken the other
    // way round.
    pixman_region32_subtract(&d, a, b);
    bool same = !pixman_region32_not_empty(&d);
    pixman_region32_subtract(&d, b, a);
    same = same && !pixman_region32_not_empty(&d);
    pixman_region32_fini(&d);
    return same;
}

// Comparing this text instead of the vectors makes a failed check print both complete lists, in
// order.
std::string show(const std::vector<TRect> &rs)
{
    std::string s;
    for (const TRect &r : rs)
        s += "(" + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + ","
             + std::to_string(r.Bottom) + ")";
    return s;
}

} // namespace

// Adding splits the bounds into horizontal bands with sorted spans. The two overlapping squares
// are cut at y = 20 and y = 30: the middle band joins 10..30 and 20..40 into 10..40, which gives
// three rectangles.
TEST(RectMerger, MergingTable)
{
    struct Case {
        const char *name;
        std::vector<TRect> add;
        bool mergeBands;
        std::vector<TRect> covered;
    };
    const Case cases[] = {
        {"two overlapping squares", {{10, 10, 30, 30}, {20, 20, 40, 40}}, false,
         {{10, 10, 30, 20}, {10, 20, 40, 30}, {20, 30, 40, 40}}},
        {"touching spans join", {{0, 0, 50, 10}, {50, 0, 100, 10}}, false, {{0, 0, 100, 10}}},
        {"bands with equal spans merge", {{10, 10, 20, 20}, {10, 20, 20, 30}}, true, {{10, 10, 20, 30}}},
        {"without merging the bands stay", {{10, 10, 20, 20}, {10, 20, 20, 30}}, false,
         {{10, 10, 20, 20}, {10, 20, 20, 30}}},
        {"entirely outside changes nothing", {{200, 200, 300, 300}, {-50, -50, -10, -10}}, false, {}},
        {"partly outside is clipped", {{-10, 90, 10, 120}}, false, {{0, 90, 10, 100}}},
        {"a span bridging two spans absorbs both", {{0, 0, 10, 10}, {20, 0, 30, 10}, {5, 0, 25, 10}}, false,
         {{0, 0, 30, 10}}},
        {"disjoint spans stay sorted", {{60, 0, 70, 5}, {10, 0, 20, 5}, {30, 0, 40, 5}}, false,
         {{10, 0, 20, 5}, {30, 0, 40, 5}, {60, 0, 70, 5}}},
        // Empty after clipping (right edge on the bounds' left edge, or inverted):
        // ignored instead of leaving an empty span behind.
        {"empty after clipping is ignored", {{-10, 10, 0, 20}, {30, 30, 20, 40}, {5, 50, 5, 60}}, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TRectMerger m;
        m.Reset({0, 0, 100, 100});
        for (const TRect &r : c.add) m.AddRect(r);
        // Adding leaves neighbouring bands apart even when their spans are equal; only this call
        // joins them, as the two cases with the same input and different results show.
        if (c.mergeBands) m.MergeBands();
        EXPECT_EQ(show(rectsOf(m, true)), show(c.covered));
    }
}

// Looks at the bands themselves: they cover the full height of the bounds without a break, so the
// empty strips above and below the squares are bands too, with no spans.
TEST(RectMerger, BandsOfTheSpecimen)
{
    TRectMerger m;
    m.Reset({0, 0, 100, 100});
    m.AddRect({10, 10, 30, 30});
    m.AddRect({20, 20, 40, 40});
    const auto &b = m.bands();
    ASSERT_EQ(b.size(), 5u);
    const int tops[] = {0, 10, 20, 30, 40};
    const int bottoms[] = {10, 20, 30, 40, 100};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(b[i].Top, tops[i]);
        EXPECT_EQ(b[i].Bottom, bottoms[i]);
    }
    EXPECT_TRUE(b[0].Spans.empty());
    EXPECT_TRUE(b[4].Spans.empty());
    EXPECT_EQ(b[2].Spans, (std::vector<TRectLine::Span>{{10, 40}}));
}

TEST(RectMerger, UncoveredRectsAndEmptiness)
{
    TRectMerger m;
    EXPECT_TRUE(m.IsEmpty());
    EXPECT_EQ(show(rectsOf(m, false)), show({{0, 0, 0, 0}})); // no bands: the bounds themselves
    EXPECT_TRUE(rectsOf(m, true).empty());

    m.Reset({0, 0, 100, 50});
    EXPECT_FALSE(m.IsEmpty());
    EXPECT_EQ(show(rectsOf(m, false)), show({{0, 0, 100, 50}}));

    // Both rectangles fall into the band 10..20. Its gaps are listed before each span, 0..0 and
    // 40..60; the last span ends on the right edge, and no empty gap is listed after it.
    m.AddRect({0, 10, 40, 20});
    m.AddRect({60, 10, 100, 20});
    // The gap before a span starting at the left edge is added although empty.
    EXPECT_EQ(show(rectsOf(m, false)),
              show({{0, 0, 100, 10}, {0, 10, 0, 20}, {40, 10, 60, 20}, {0, 20, 100, 50}}));

    m.Clear();
    EXPECT_TRUE(m.IsEmpty());
}

TEST(RectList, AddListCopiesAndFreesOnRequest)
{
    TRectList target;
    target.Add({1, 2, 3, 4});
    auto *source = create<TRectList>();
    source->Add({5, 6, 7, 8});
    source->Add({9, 10, 11, 12});
    // Copies the two items and leaves the source with its owner, so the list can be added again
    // below.
    target.AddList(source, false);
    EXPECT_EQ(source->Count(), 2);
    // The source pointer is dangling after this call and must not be used again.
    target.AddList(source, true); // frees source
    // A null list adds nothing, so the count stays at 1 + 2 + 2 = 5.
    target.AddList(nullptr, true);
    ASSERT_EQ(target.Count(), 5);
    TRect r;
    target.GetRect(4, r);
    EXPECT_EQ(r, (TRect{9, 10, 11, 12}));
    target.AddList(&target, false); // its own items, once
    EXPECT_EQ(target.Count(), 10);
    // Index 10 is one past the last of ten items.
    EXPECT_THROW(target.GetRect(10, r), Exception);
}

// The merger against pixman's region union: same area, no overlaps, inside the bounds.
TEST(RectMerger, RandomizedAgainstPixmanRegions)
{
    // The fixed seed repeats the same cases on each run with the same standard library, so the
    // iteration number in a failure is enough to find its case again.
    std::mt19937 rng(20261212);
    auto uni = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // The boxes of a pixman region do not overlap, so their areas add up to the area of the
    // region. The box array belongs to the region and is not freed here.
    auto regionArea = [](pixman_region32_t *r) {
        int n = 0;
        const pixman_box32_t *boxes = pixman_region32_rectangles(r, &n);
        std::int64_t a = 0;
        for (int i = 0; i < n; ++i) a += std::int64_t(boxes[i].x2 - boxes[i].x1) * (boxes[i].y2 - boxes[i].y1);
        return a;
    };
    for (int iteration = 0; iteration < 10000; ++iteration) {
        SCOPED_TRACE(iteration);
        // Left and top end at 20 while right and bottom start at 21, so the bounds are at least 1
        // x 1. The braces also fix the order of the random draws, from left to right.
        const TRect bounds{uni(-20, 20), uni(-20, 20), uni(21, 120), uni(21, 120)};
        TRectMerger m;
        m.Reset(bounds);
        pixman_region32_t expected;
        pixman_region32_init(&expected);
        const int count = uni(0, 12);
        for (int i = 0; i < count; ++i) {
            // Some rectangles empty, inverted or outside the bounds.
            const TRect r{uni(-40, 130), uni(-40, 130), uni(-40, 140), uni(-40, 140)};
            m.AddRect(r);
            // pixman takes width and height unsigned, so an inverted rectangle would turn into a
            // huge one; the merger has to ignore such input by itself.
            if (!r.IsEmpty()) pixman_region32_union_rect(&expected, &expected, r.Left, r.Top, r.Width(), r.Height());
        }
        pixman_region32_t clip;
        // The merger clips while adding, the pixman region only here, once after the last union.
        pixman_region32_init_rect(&clip, bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
        pixman_region32_intersect(&expected, &expected, &clip);
        // Merging bands may change how the area is cut up but not the area, so half of the runs do
        // it before the same checks.
        if (uni(0, 1)) m.MergeBands();

        pixman_region32_t got;
        pixman_region32_init(&got);
        std::int64_t sum = 0;
        for (const TRect &r : rectsOf(m, true)) {
            ASSERT_FALSE(r.IsEmpty());
            ASSERT_TRUE(r.Left >= bounds.Left && r.Top >= bounds.Top && r.Right <= bounds.Right && r.Bottom <= bounds.Bottom);
            sum += std::int64_t(r.Width()) * r.Height();
            pixman_region32_union_rect(&got, &got, r.Left, r.Top, r.Width(), r.Height());
        }
        // The sum counts an overlap twice and the union once: two 10 x 10 squares sharing a 5 x 10
        // strip would give 200 against 150.
        EXPECT_EQ(sum, regionArea(&got)) << "overlapping rectangles";
        EXPECT_TRUE(sameArea(&got, &expected)) << "covered area differs";

        // The uncovered rectangles fill the rest of the bounds exactly.
        pixman_region32_t rest;
        pixman_region32_init(&rest);
        std::int64_t restSum = 0;
        for (const TRect &r : rectsOf(m, false)) {
            // Gaps of zero width, as before a span on the left edge, are valid output and add no
            // area.
            if (r.IsEmpty()) continue;
            restSum += std::int64_t(r.Width()) * r.Height();
            pixman_region32_union_rect(&rest, &rest, r.Left, r.Top, r.Width(), r.Height());
        }
        // The areas add up to the bounds and, below, both parts united equal the bounds; together
        // this rules out gaps as well as overlaps between the two parts.
        EXPECT_EQ(restSum + sum, std::int64_t(bounds.Width()) * bounds.Height());
        pixman_region32_union(&rest, &rest, &got);
        EXPECT_TRUE(sameArea(&rest, &clip));

        // Releases the regions before the loop can be left, since pixman may hold allocated memory
        // for them.
        for (pixman_region32_t *r : {&expected, &clip, &got, &rest}) pixman_region32_fini(r);
        if (HasFailure()) break;
    }
}

// Fit keeps the whole source inside the target, fill covers the whole target. For 200 x 100 into
// 40 x 40, fit gives 40 x 20, centred at top (40 - 20) / 2 = 10, and fill gives 80 x 40, centred
// at left (40 - 80) / 2 = -20.
TEST(RectProportions, FitAndFillTable)
{
    struct Case {
        TRect src, dst;
        bool center;
        bool fill;
        TRect expected;
    };
    const Case cases[] = {
        {{0, 0, 48, 24}, {0, 0, 16, 16}, false, false, {0, 0, 16, 8}},
        {{0, 0, 48, 24}, {0, 0, 16, 16}, true, false, {0, 4, 16, 12}},
        {{0, 0, 200, 100}, {0, 0, 40, 40}, true, false, {0, 10, 40, 30}},
        {{0, 0, 100, 200}, {10, 10, 50, 50}, true, false, {20, 10, 40, 50}},
        {{0, 0, 0, 10}, {5, 5, 20, 20}, true, false, {5, 5, 20, 20}},   // empty source: the target
        {{0, 0, 10, 10}, {7, 3, 7, 30}, false, false, {7, 3, 8, 4}},    // zero-width target: 1 x 1
        {{0, 0, 1000, 1}, {0, 0, 16, 16}, false, false, {0, 0, 16, 1}}, // 0 becomes 1
        // Round is halves to even.
        {{0, 0, 4, 2}, {0, 0, 5, 5}, false, false, {0, 0, 5, 2}},       // h = Round(2.5) = 2
        {{0, 0, 2, 1}, {0, 0, 7, 7}, false, false, {0, 0, 7, 4}},       // h = Round(3.5) = 4
        {{0, 0, 4, 6}, {0, 0, 9, 9}, false, false, {0, 0, 6, 9}},       // h = Round(13.5) = 14 > 9: w = 6
        {{0, 0, 200, 100}, {0, 0, 40, 40}, true, true, {-20, 0, 60, 40}},
        {{0, 0, 200, 100}, {0, 0, 40, 40}, false, true, {0, 0, 80, 40}},
        {{0, 0, 100, 300}, {0, 0, 30, 30}, true, true, {0, -30, 30, 60}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(show({c.src, c.dst}) + (c.fill ? " fill" : " fit") + (c.center ? " centred" : ""));
        TRect r;
        if (c.fill)
            FillRectProportional(c.src, c.dst, c.center, r);
        else
            FitRectProportional(c.src, c.dst, c.center, r);
        EXPECT_EQ(show({r}), show({c.expected}));
    }
    TRect r;
    // An empty source has no proportions to fill with and raises, whereas fitting one returns the
    // target.
    EXPECT_THROW(FillRectProportional({0, 0, 0, 10}, {0, 0, 10, 10}, true, r), Exception);
    // The width is a distance without sign: left 5.5 and right 1.25 give 4.25, not -4.25.
    EXPECT_DOUBLE_EQ(FloatRectWidth({5.5, 0, 1.25, 0}), 4.25);
    EXPECT_DOUBLE_EQ(FloatRectHeight({0, -1, 0, 2}), 3);
}
