#pragma once

// The two-pass fixed-point filter behind the table-driven resamplers: the
// source rows under each destination row are combined vertically into one
// row of 16-bit channels, which is then filtered horizontally into the
// destination. Weights are 14-bit fixed point per destination column and
// row, computed once per geometry.
#include "graphics/Color32.h"

#include <cstdint>
#include <vector>

namespace lumivox {

struct TSourceView;

constexpr int FilterWeightBits = 14;
constexpr int FilterWeightOne = 1 << FilterWeightBits;

// The weights of one axis: for destination pixel i the source pixels
// First[i] .. First[i] + Count - 1 with the weights Weights[i * Count ..]
// (summing to FilterWeightOne). Count is the same for every destination
// pixel and even; unused taps weigh 0 and may lie beyond the source.
struct TFilterTaps {
    int Count = 0;
    std::vector<int> First;
    std::vector<std::int16_t> Weights;
    // Horizontal taps only (the vertical pass pairs one row's weights as it
    // goes): the weights as pairs of neighbouring taps, four copies each,
    // laid out for four destination pixels side by side: entry
    // ((i / 4) * (Count / 2) + j) * 4 + i % 4 holds taps 2j and 2j + 1 of i.
    std::vector<std::int32_t> Pairs;
    // Per four destination pixels i .. i + 3 whose taps all lie within 16
    // source pixels from First[i]: for each, the 16-bit word numbers of its
    // first two taps' channels, interleaved (b0 b1 g0 g1 r0 r1 a0 a1),
    // counted from First[i]; 0xFFFF in the first word where they do not.
    std::vector<std::uint16_t> Gathers;

    int Size() const { return int(First.size()); }
    // Fills Pairs and Gathers from First and Weights; the horizontal taps
    // need them.
    void PreparePairs();
};

// The instruction sets the filter loops exist for. Every level computes
// the same pixels.
enum class TFilterInstructions { Portable, Sse2, Avx2, Avx512 };

// The best level this processor runs.
TFilterInstructions BestFilterInstructions();
// The level in use; set lower to compare levels (a level above the best is
// taken as the best).
TFilterInstructions FilterInstructions();
void SetFilterInstructions(TFilterInstructions level);

// Filters src with the taps into dst (xt.Size() x yt.Size() pixels, rows
// dstStride pixels apart, not overlapping the source). The result is
// premultiplied; with straight, rows are turned back into straight alpha
// (rows of opaque pixels are the same either way). Large pictures are
// computed in bands of rows on the row-band helpers (graphics/RowBands.h)
// as well; the pixels are the same as on one thread.
void SeparableFilter(const TSourceView &src, const TFilterTaps &xt, const TFilterTaps &yt, TColor32 *dst,
                     int dstStride, bool straight);

} // namespace lumivox
