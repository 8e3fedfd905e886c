#include "graphics/Bitmap32.h"
#include "graphics/Bitmap32Tools.h"
#include "graphics/RowBands.h"
#include "graphics/SeparableFilter.h"

#include "support/TestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using namespace lumivox;

namespace {

// Detail in every channel that no simple pattern repeats: a small
// linear congruential generator over smooth gradients.
void photo(TBitmap32 &b, int w, int h, bool withTransparency)
{
    b.SetSize(w, h);
    std::uint32_t state = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            state = state * 1664525u + 1013904223u;
            const int noise = int(state >> 26); // 0..63
            const int alpha = withTransparency && y % 7 == 3 ? (x * 37 + y) % 256 : 255;
            b.SetPixel(x, y, Color32((x * 255 / w + noise) % 256, (y * 255 / h + 2 * noise) % 256,
                                     ((x ^ y) * 7 + noise) & 0xFF, alpha));
        }
}

struct LevelReset {
    ~LevelReset() { SetFilterInstructions(BestFilterInstructions()); }
};

std::vector<TFilterInstructions> availableLevels()
{
    std::vector<TFilterInstructions> levels;
    for (TFilterInstructions l : {TFilterInstructions::Portable, TFilterInstructions::Sse2, TFilterInstructions::Avx2,
                                  TFilterInstructions::Avx512})
        if (l <= BestFilterInstructions()) levels.push_back(l);
    return levels;
}

// Triangle weights over one axis as the linear resampler defines them when
// it shrinks: centred on the destination pixel, as wide as one destination
// pixel on either side, taps beyond the edges folded onto the edge pixel.
std::vector<std::vector<double>> triangle(int srcLen, int dstLen)
{
    const double scale = double(srcLen) / dstLen;
    std::vector<std::vector<double>> w(std::size_t(dstLen), std::vector<double>(std::size_t(srcLen), 0.0));
    for (int i = 0; i < dstLen; ++i) {
        const double centre = (i + 0.5) * scale;
        double sum = 0;
        for (int j = int(std::floor(centre - scale)) - 1; j <= int(std::ceil(centre + scale)) + 1; ++j) {
            const double v = std::max(0.0, 1.0 - std::abs(j + 0.5 - centre) / scale);
            w[std::size_t(i)][std::size_t(std::clamp(j, 0, srcLen - 1))] += v;
            sum += v;
        }
        for (double &v : w[std::size_t(i)]) v /= sum;
    }
    return w;
}

} // namespace

// Every instruction set this processor has computes the same pixels as the
// portable loops: shrinking and enlarging, widths that leave every kind of
// remainder, parts of the target, and rows with transparency (which take
// the premultiplied path).
TEST(SeparableFilter, EveryInstructionSetComputesTheSamePixels)
{
    LevelReset reset;
    struct Case {
        std::uint8_t kind;
        int srcW, srcH;
        TRect dst;
        bool transparency;
    };
    const Case cases[] = {
        {2, 193, 109, {0, 0, 80, 61}, false},   // the picture shrunk 2.4 x 1.8
        {2, 193, 109, {-7, 3, 73, 64}, true},   // partly outside the target, transparent rows
        {1, 131, 77, {0, 0, 37, 29}, true},     // area averages
        {5, 97, 53, {0, 0, 41, 90}, true},      // Lanczos: narrower, taller
        {3, 64, 40, {2, 1, 169, 22}, false},    // cosine: wider, lower
        {4, 33, 17, {0, 0, 9, 5}, false},       // spline, a tiny target
        {6, 250, 12, {0, 0, 19, 11}, true},     // Mitchell, many taps across
        {2, 5, 300, {0, 0, 3, 31}, false},      // narrower than any vector
    };
    std::vector<std::vector<TColor32>> reference;
    for (TFilterInstructions level : availableLevels()) {
        SetFilterInstructions(level);
        for (std::size_t c = 0; c < std::size(cases); ++c) {
            const Case &k = cases[c];
            SCOPED_TRACE(testing::Message() << "level " << int(level) << " case " << c);
            TBitmap32 src;
            photo(src, k.srcW, k.srcH, k.transparency);
            SetResamplerKind(&src, k.kind);
            TBitmap32 dst;
            dst.SetSize(180, 100);
            dst.Clear(0x12345678);
            src.DrawTo(&dst, k.dst);
            std::vector<TColor32> pixels(dst.Bits(), dst.Bits() + 180 * 100);
            if (level == TFilterInstructions::Portable) {
                reference.push_back(pixels);
                continue;
            }
            const std::vector<TColor32> &want = reference[c];
            for (std::size_t i = 0; i < pixels.size(); ++i)
                ASSERT_EQ(pixels[i], want[i]) << "pixel " << i % 180 << "," << i / 180;
        }
    }
}

// Pictures large enough to be computed in bands on several threads give
// the same pixels as on the calling thread alone, at the best level and
// the portable one, with and without transparent rows.
TEST(SeparableFilter, BandsOnSeveralThreadsComputeTheSamePixels)
{
    LevelReset reset;
    const int savedHelpers = RowBandHelpers();
    struct Case {
        std::uint8_t kind;
        int srcW, srcH;
        TRect dst;
        bool transparency;
    };
    const Case cases[] = {
        {2, 1000, 700, {0, 0, 417, 389}, true},   // linear, shrinking both ways
        {5, 900, 600, {-31, 5, 400, 300}, false}, // Lanczos, partly outside the target
        {1, 1200, 500, {0, 0, 500, 300}, true},   // area averages
    };
    for (TFilterInstructions level : {TFilterInstructions::Portable, BestFilterInstructions()}) {
        SetFilterInstructions(level);
        for (std::size_t c = 0; c < std::size(cases); ++c) {
            const Case &k = cases[c];
            SCOPED_TRACE(testing::Message() << "level " << int(level) << " case " << c);
            TBitmap32 src;
            photo(src, k.srcW, k.srcH, k.transparency);
            SetResamplerKind(&src, k.kind);
            std::vector<TColor32> results[2];
            for (int helpers : {0, 3}) {
                SetRowBandHelpers(helpers);
                TBitmap32 dst;
                dst.SetSize(420, 390);
                dst.Clear(0x12345678);
                src.DrawTo(&dst, k.dst);
                results[helpers ? 1 : 0].assign(dst.Bits(), dst.Bits() + 420 * 390);
            }
            for (std::size_t i = 0; i < results[0].size(); ++i)
                ASSERT_EQ(results[1][i], results[0][i]) << "pixel " << i % 420 << "," << i / 420;
        }
    }
    SetRowBandHelpers(savedHelpers);
}

// The linear resampler shrinking a picture: each channel lies within
// rounding (half a step, plus the 14-bit weights' own rounding) of the
// triangle filter computed exactly.
TEST(SeparableFilter, ALinearShrinkIsTheTriangleFilterRounded)
{
    const int srcW = 240, srcH = 135, dstW = 100, dstH = 75;
    TBitmap32 src;
    photo(src, srcW, srcH, false);
    SetResamplerKind(&src, 2);
    TBitmap32 dst;
    dst.SetSize(dstW, dstH);
    src.DrawTo(&dst, dst.BoundsRect());
    const auto wx = triangle(srcW, dstW);
    const auto wy = triangle(srcH, dstH);
    double worst = 0;
    for (int y = 0; y < dstH; ++y)
        for (int x = 0; x < dstW; ++x)
            for (int shift : {0, 8, 16}) {
                double exact = 0;
                for (int sy = 0; sy < srcH; ++sy) {
                    const double wyv = wy[std::size_t(y)][std::size_t(sy)];
                    if (wyv == 0) continue;
                    for (int sx = 0; sx < srcW; ++sx) {
                        const double wxv = wx[std::size_t(x)][std::size_t(sx)];
                        if (wxv != 0) exact += wyv * wxv * double((src.GetPixel(sx, sy) >> shift) & 0xFF);
                    }
                }
                const double got = double((dst.GetPixel(x, y) >> shift) & 0xFF);
                worst = std::max(worst, std::abs(got - exact));
            }
    EXPECT_LE(worst, 0.55);
}
