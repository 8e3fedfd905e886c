#pragma once

#include "core/object/ObjectList.h"
#include "platform/Geometry.h"

#include <vector>

namespace lumivox {

// One rectangle of a TRectList.
class TRectListItem : public TObject {
    LV_CLASS(TRectListItem, TObject)
public:
    TRectListItem() = default;
    explicit TRectListItem(const TRect &r) : Left(r.Left), Top(r.Top), Right(r.Right), Bottom(r.Bottom) {}
    TRect rect() const { return {Left, Top, Right, Bottom}; }

    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

// A list of rectangles that owns its items.
class TRectList : public TObjectList {
    LV_CLASS(TRectList, TObjectList)
public:
    TRectList() : TObjectList(true) {}

    void Add(const TRect &r);
    // Appends copies of List's rectangles; frees List afterwards when FreeSource.
    void AddList(TRectList *list, bool freeSource);
    void GetRect(int index, TRect &r) const;
    TRect rect(int index) const;
};

// A horizontal band of the merger: rows Top..Bottom-1, covered where a span lies.
struct TRectLine {
    struct Span {
        int Left = 0;
        int Right = 0;
        friend bool operator==(const Span &, const Span &) = default;
    };
    int Top = 0;
    int Bottom = 0;
    std::vector<Span> Spans; // sorted, disjoint, not touching
};

// Builds the union of many rectangles inside a bounding area as bands of
// non-overlapping spans, so that a frame repaints each pixel once.
class TRectMerger : public TObject {
    LV_CLASS(TRectMerger, TObject)
public:
    TRectMerger() = default;

    void Reset(const TRect &bounds);
    void AddRect(const TRect &r);
    void AddRectList(const TRectList *list);
    void MergeBands();
    // Covered: the union as rectangles; else the uncovered rest of Bounds.
    void GetRects(TRectList *list, bool covered) const;
    bool IsEmpty() const { return bands_.empty(); }
    void Clear() { bands_.clear(); }

    const TRect &Bounds() const { return bounds_; }
    const std::vector<TRectLine> &bands() const { return bands_; }

private:
    void SplitBand(std::size_t band, int y);
    static void AddSpan(TRectLine &band, int left, int right);

    std::vector<TRectLine> bands_;
    TRect bounds_;
};

// Src's proportions scaled to lie inside Dst (optionally centred in it).
void FitRectProportional(const TRect &src, const TRect &dst, bool center, TRect &r);
// Src's proportions scaled to cover Dst; Src must have a positive size.
void FillRectProportional(const TRect &src, const TRect &dst, bool center, TRect &r);
double FloatRectWidth(const TFloatRect &r);
double FloatRectHeight(const TFloatRect &r);

// The nearest integer, halves to the even neighbour; raises on values
// outside the integer range.
int RoundHalfEven(double v);

} // namespace lumivox
