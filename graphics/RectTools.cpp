/*
 * Keeps rectangle lists, merges rectangles into a union without overlap and computes proportional
 * placements. The merger holds bands that together cover the bounds from top to bottom: Reset
 * starts with one empty band, AddRect splits bands at a rectangle's top and bottom and adds its
 * span to those between, MergeBands joins equal neighbours, and GetRects reads the result. Reset
 * must come first, as AddRect changes nothing while there are no bands.
 */
#include "graphics/RectTools.h"

#include "graphics/GraphicsStrings.h"
#include "core/base/Exception.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace lumivox {

// --- TRectList ---

void TRectList::Add(const TRect &r)
{
    TObjectList::Add(create<TRectListItem>(r));
}

void TRectList::AddList(TRectList *list, bool freeSource)
{
    if (list == nullptr) return;
    const int n = list->Count(); // a list appended to itself copies its old items once
    for (int i = 0; i < n; ++i) Add(list->rect(i));
    if (freeSource && list != this) list->free();
}

void TRectList::GetRect(int index, TRect &r) const
{
    r = rect(index);
}

TRect TRectList::rect(int index) const
{
    return itemAs<TRectListItem>(index)->rect();
}

// --- TRectMerger ---

void TRectMerger::Reset(const TRect &bounds)
{
    bands_.clear();
    bounds_ = bounds;
    bands_.push_back({bounds.Top, bounds.Bottom, {}});
}

void TRectMerger::SplitBand(std::size_t band, int y)
{
    TRectLine upper = bands_[band];
    upper.Bottom = y;
    bands_[band].Top = y;
    bands_.insert(bands_.begin() + std::ptrdiff_t(band), std::move(upper));
}

void TRectMerger::AddSpan(TRectLine &band, int left, int right)
{
    std::vector<TRectLine::Span> &spans = band.Spans;
    std::size_t i = 0;
    while (i < spans.size() && spans[i].Right < left) ++i;
    // Both comparisons are strict, so spans that merely touch are joined: adding 10..20 to 0..10
    // and 20..30 leaves the single span 0..30.
    if (i == spans.size() || spans[i].Left > right) {
        spans.insert(spans.begin() + std::ptrdiff_t(i), {left, right});
        return;
    }
    // spans[i] overlaps or touches: widen it and absorb every later one that does too.
    std::size_t j = i;
    while (j < spans.size() && spans[j].Left <= right) {
        left = std::min(left, spans[j].Left);
        right = std::max(right, spans[j].Right);
        ++j;
    }
    spans[i] = {left, right};
    spans.erase(spans.begin() + std::ptrdiff_t(i + 1), spans.begin() + std::ptrdiff_t(j));
}

void TRectMerger::AddRect(const TRect &rect)
{
    const TRect &b = bounds_;
    if (rect.Right < b.Left || rect.Bottom < b.Top || rect.Left >= b.Right || rect.Top >= b.Bottom) return;
    const TRect r{std::max(rect.Left, b.Left), std::max(rect.Top, b.Top), std::min(rect.Right, b.Right),
                  std::min(rect.Bottom, b.Bottom)};
    // An empty or inverted rectangle would leave an empty span or a band
    // split at a row outside the rectangle.
    if (r.IsEmpty()) return;

    int bottom = r.Bottom;
    // Bands are visited from the bottom up, so an insertion does not shift those still to come.
    // With one band 0..100 and a rectangle on rows 20..60, the split at 60 leaves 0..60 at i, the
    // split at 20 makes 20..60 the band at i + 1, and only that one gets the span.
    for (std::size_t i = bands_.size(); i-- > 0;) {
        if (bands_[i].Top >= bottom) continue;
        if (bottom < bands_[i].Bottom) SplitBand(i, bottom); // bands_[i] is now the upper part
        if (bands_[i].Top < r.Top) {
            SplitBand(i, r.Top);
            ++i; // the lower part
        }
        if (bands_[i].Top >= bottom) break;
        AddSpan(bands_[i], r.Left, r.Right);
        bottom = bands_[i].Top;
        if (bottom <= r.Top) break;
    }
}

void TRectMerger::AddRectList(const TRectList *list)
{
    if (list == nullptr) return;
    for (int i = 0; i < list->Count(); ++i) AddRect(list->rect(i));
}

void TRectMerger::MergeBands()
{
    if (bands_.empty()) return;
    std::vector<TRectLine> kept;
    kept.reserve(bands_.size());
    kept.push_back(std::move(bands_.front()));
    for (std::size_t i = 1; i < bands_.size(); ++i) {
        // Compared with the last kept band, since the previous entry of bands_ may already be
        // moved from. Bands adjoin, so extending Bottom loses no rows.
        if (bands_[i].Spans == kept.back().Spans)
            kept.back().Bottom = bands_[i].Bottom;
        else
            kept.push_back(std::move(bands_[i]));
    }
    bands_ = std::move(kept);
}

void TRectMerger::GetRects(TRectList *list, bool covered) const
{
    if (list == nullptr) return;
    const TRect &b = bounds_;
    // Without bands nothing counts as covered, so the rest is the whole bounds.
    if (bands_.empty()) {
        if (!covered) list->Add(b);
        return;
    }
    for (const TRectLine &band : bands_) {
        if (covered) {
            for (const TRectLine::Span &s : band.Spans) list->Add({s.Left, band.Top, s.Right, band.Bottom});
            continue;
        }
        int x = b.Left;
        for (const TRectLine::Span &s : band.Spans) {
            list->Add({x, band.Top, s.Left, band.Bottom});
            x = s.Right;
        }
        if (x < b.Right) list->Add({x, band.Top, b.Right, band.Bottom});
    }
}

// --- aspect ratios ---

namespace {

// The range is tested before the cast, because converting a double outside it is undefined. The
// limits lie one beyond int's, as the cast drops the fraction: 2147483647.5 still passes.
int checkedInt(double v)
{
    if (std::isnan(v)) throw Exception(GraphicsStrings::Translate(GraphicsStrings::FloatDivideByZero));
    if (v >= double(std::numeric_limits<int>::max()) + 1.0 || v <= double(std::numeric_limits<int>::min()) - 1.0)
        throw Exception(GraphicsStrings::Translate(GraphicsStrings::FloatOverflow));
    return int(v);
}

int truncChecked(double v)
{
    return checkedInt(std::trunc(v));
}

// A size larger than dst gives a negative half when centred: width 133 in 100 starts 16 left of
// dst.Left.
TRect placed(const TRect &dst, int w, int h, bool center)
{
    const int dw = dst.Width();
    const int dh = dst.Height();
    const int left = center ? dst.Left + (dw - w) / 2 : dst.Left;
    const int top = center ? dst.Top + (dh - h) / 2 : dst.Top;
    return {left, top, left + w, top + h};
}

} // namespace

int RoundHalfEven(double v)
{
    // nearbyint rounds in the current mode; the program never leaves the
    // default mode, but a caller's library might.
    const int mode = std::fegetround();
    if (mode != FE_TONEAREST) std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    // Restored before checkedInt, which may throw.
    if (mode != FE_TONEAREST) std::fesetround(mode);
    return checkedInt(r);
}

// The full width is tried first, then the full height if that is too tall: 400 x 300 into 100 x 50
// gives height 75, so the height becomes 50 and the width 67.
void FitRectProportional(const TRect &src, const TRect &dst, bool center, TRect &r)
{
    if (src.IsEmpty()) {
        r = dst;
        return;
    }
    const int dw = dst.Width();
    const int dh = dst.Height();
    const double sw = src.Width();
    const double sh = src.Height();
    int w = 1;
    int h = 1;
    if (dw != 0) {
        h = RoundHalfEven(sh / sw * dw);
        w = dw;
        if (dh < h) {
            h = dh;
            w = RoundHalfEven(sw / sh * dh);
        }
        // A very thin source may round to 0 and is kept at one pixel; the minimum below keeps that
        // pixel from exceeding an empty dst height.
        if (h == 0) h = 1;
        if (w == 0) w = 1;
        h = std::min(h, dh);
        w = std::min(w, dw);
    }
    r = placed(dst, w, h, center);
}

void FillRectProportional(const TRect &src, const TRect &dst, bool center, TRect &r)
{
    const int dw = dst.Width();
    const int dh = dst.Height();
    const double sw = src.Width();
    const double sh = src.Height();
    // Unlike FitRectProportional, a source without width or height raises here, before the
    // divisions.
    if (sw == 0 || sh == 0) throw Exception(GraphicsStrings::Translate(GraphicsStrings::FloatDivideByZero));
    int h = truncChecked(sh / sw * dw);
    int w = dw;
    // Full width is too short, so the height leads: 400 x 300 over 100 x 100 gives 75, then 133 x
    // 100.
    if (h < dh) {
        w = truncChecked(sw / sh * dh);
        h = dh;
    }
    if (h == 0) h = 1;
    if (w == 0) w = 1;
    r = placed(dst, w, h, center);
}

// The absolute value makes the order of the edges irrelevant: 5 and 2 give 3, as 2 and 5 do.
double FloatRectWidth(const TFloatRect &r)
{
    return std::abs(r.Left - r.Right);
}

double FloatRectHeight(const TFloatRect &r)
{
    return std::abs(r.Top - r.Bottom);
}

} // namespace lumivox
