#include "graphics/Bitmap32.h"
#include "graphics/Bitmap32Tools.h"
#include "graphics/Blend.h"

#include "support/TestSupport.h"

#include <cmath>

using namespace lumivox;

namespace {

// Black and white squares of `cell` pixels, opaque.
void checkerboard(TBitmap32 &b, int w, int h, int cell)
{
    b.SetSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.SetPixel(x, y, ((x / cell + y / cell) % 2) ? clWhite32 : clBlack32);
}

double meanGreen(const TBitmap32 &b, const TRect &r)
{
    double sum = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) sum += GreenComponent(b.GetPixel(x, y));
    return sum / (double(r.Width()) * r.Height());
}

int minAlpha(const TBitmap32 &b, const TRect &r)
{
    int a = 255;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) a = std::min(a, AlphaComponent(b.GetPixel(x, y)));
    return a;
}

} // namespace

// Every kind, shrinking by a non-integer factor and enlarging: the mean
// brightness stays, and the edges are as opaque as the source.
TEST(Resamplers, EveryKindKeepsTheMeanAndLeavesNoTransparentFringe)
{
    struct Size {
        int w, h;
    };
    const Size targets[] = {{27, 19}, {16, 16}, {7, 5}, {200, 150}};
    for (std::uint8_t kind = 0; kind <= 6; ++kind) {
        for (const Size &t : targets) {
            SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " to " << t.w << " x " << t.h);
            TBitmap32 src;
            checkerboard(src, 64, 48, 8);
            SetResamplerKind(&src, kind);
            TBitmap32 dst;
            dst.SetSize(t.w + 4, t.h + 4);
            dst.Clear(0x00000000);
            const TRect target{2, 2, 2 + t.w, 2 + t.h};
            src.DrawTo(&dst, target);
            EXPECT_EQ(minAlpha(dst, target), 255);
            EXPECT_NEAR(meanGreen(dst, target), 127.5, kind == 0 ? 20 : 8);
            // Nothing outside the target rectangle.
            EXPECT_EQ(dst.GetPixel(1, 1), 0u);
            EXPECT_EQ(dst.GetPixel(2 + t.w, 2 + t.h), 0u);
        }
    }
}

TEST(Resamplers, FlatAreasStayExactlyFlat)
{
    for (std::uint8_t kind = 0; kind <= 6; ++kind) {
        SCOPED_TRACE(int(kind));
        TBitmap32 src;
        src.SetSize(33, 17);
        src.Clear(0xFF336699);
        SetResamplerKind(&src, kind);
        TBitmap32 dst;
        dst.SetSize(10, 50);
        src.DrawTo(&dst, dst.BoundsRect());
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 10; ++x) ASSERT_EQ(dst.GetPixel(x, y), 0xFF336699u) << x << "," << y;
    }
}

// A transparent border of an icon must not darken its opaque part.
TEST(Resamplers, TransparentPixelsDoNotBleedTheirColour)
{
    for (std::uint8_t kind = 1; kind <= 6; ++kind) {
        SCOPED_TRACE(int(kind));
        TBitmap32 src;
        src.SetSize(32, 32);
        src.Clear(0x00000000); // transparent black
        src.FillRect(8, 8, 24, 24, 0xFFFFFFFF);
        SetResamplerKind(&src, kind);
        TBitmap32 dst;
        dst.SetSize(12, 12);
        src.DrawTo(&dst, dst.BoundsRect());
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                const TColor32 c = dst.GetPixel(x, y);
                if (AlphaComponent(c) > 16) {
                    ASSERT_GE(RedComponent(c), 240) << x << "," << y;
                }
            }
    }
}

TEST(Resamplers, PartOfTheSourceAndPartOfTheTarget)
{
    TBitmap32 src;
    src.SetSize(20, 10);
    src.FillRect(0, 0, 10, 10, clRed32);
    src.FillRect(10, 0, 20, 10, clBlue32);
    SetResamplerKind(&src, 5);
    TBitmap32 dst;
    dst.SetSize(40, 40);
    dst.Clear(clBlack32);
    // Only the red half, stretched 4x; the clip rectangle cuts the lower half.
    dst.SetClipRect({0, 0, 40, 20});
    dst.Draw(TRect{0, 0, 40, 40}, TRect{0, 0, 10, 10}, &src);
    EXPECT_EQ(dst.GetPixel(39, 0), clRed32);
    EXPECT_EQ(dst.GetPixel(20, 25), clBlack32);
    // A source rectangle reaching outside the source shrinks the target in proportion.
    dst.ResetClipRect();
    dst.Clear(clBlack32);
    dst.Draw(TRect{0, 0, 40, 20}, TRect{10, 0, 30, 10}, &src);
    EXPECT_EQ(dst.GetPixel(5, 5), clBlue32);
    EXPECT_EQ(dst.GetPixel(30, 5), clBlack32);
}

// Every kind writes an opaque stretch straight into the target: the pixels
// (clip rectangle, offsets and the parts outside included) are those of the
// same stretch composed from a resampled block. The source has transparent
// pixels, which the block keeps premultiplied for the filtering kinds.
TEST(Resamplers, StraightIntoTheTargetEqualsTheBlock)
{
    TBitmap32 src;
    src.SetSize(37, 23);
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x) src.SetPixel(x, y, Color32(x * 7, y * 11, (x ^ y) * 5, y < 20 ? 255 : 255 - 6 * x));
    struct Case {
        TRect dst, srcRect, clip;
    };
    const Case cases[] = {
        {{3, 4, 103, 54}, {0, 0, 37, 23}, {0, 0, 120, 80}},
        {{-10, 5, 90, 75}, {2, 3, 30, 20}, {10, 10, 60, 40}},
        {{0, 0, 13, 9}, {0, 0, 37, 23}, {0, 0, 120, 80}},
        {{5, 5, 65, 45}, {20, 10, 50, 40}, {0, 0, 120, 80}},
    };
    for (std::uint8_t kind = 0; kind <= 6; ++kind)
    for (const Case &c : cases) {
        SetResamplerKind(&src, kind);
        SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " " << c.dst.Left << "," << c.dst.Top << " "
                                        << c.dst.Width() << "x" << c.dst.Height());
        TBitmap32 direct, viaBlock;
        for (TBitmap32 *b : {&direct, &viaBlock}) {
            b->SetSize(120, 80);
            b->Clear(0x12345678);
            b->SetClipRect(c.clip);
        }
        direct.Draw(c.dst, c.srcRect, &src);

        // The block path: the resampled block copied where it goes.
        TRect clipped, target = c.dst, visible;
        ASSERT_TRUE(IntersectRect(clipped, c.srcRect, src.BoundsRect()));
        if (!(clipped == c.srcRect)) {
            const double sx = double(c.dst.Width()) / c.srcRect.Width();
            const double sy = double(c.dst.Height()) / c.srcRect.Height();
            target = {c.dst.Left + int(std::lround((clipped.Left - c.srcRect.Left) * sx)),
                      c.dst.Top + int(std::lround((clipped.Top - c.srcRect.Top) * sy)),
                      c.dst.Left + int(std::lround((clipped.Right - c.srcRect.Left) * sx)),
                      c.dst.Top + int(std::lround((clipped.Bottom - c.srcRect.Top) * sy))};
        }
        ASSERT_TRUE(IntersectRect(visible, target, c.clip));
        const TSourceView view{src.ScanLine(clipped.Top) + clipped.Left, src.Width(), clipped.Width(),
                               clipped.Height()};
        TResampledBlock block;
        src.Resampler()->Resample(view, target.Width(), target.Height(),
                                  OffsetRect(visible, -target.Left, -target.Top), block);
        if (block.Premultiplied) UnpremultiplyRow(block.Bits(), block.Bits(), int(block.Count()));
        for (int y = 0; y < block.Height; ++y)
            for (int x = 0; x < block.Width; ++x)
                viaBlock.SetPixel(visible.Left + x, visible.Top + y, block.Bits()[y * block.Width + x]);

        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 120; ++x) ASSERT_EQ(direct.GetPixel(x, y), viaBlock.GetPixel(x, y)) << x << "," << y;
    }
}
