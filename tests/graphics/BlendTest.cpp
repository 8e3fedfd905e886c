/*
 * Checks the pixel arithmetic behind blending against results worked out independently or by a
 * second route. Premultiplying is tried on each pairing of alpha and channel value, for whole rows
 * and for single pixels. BlendOver is held to a table of known results and then serves as the
 * yardstick for the block compositing.
 */
#include "graphics/Blend.h"

#include "support/TestSupport.h"

#include <vector>

using namespace lumivox;

// Every alpha with every channel value: the vector path and the single
// pixel path give c * a / 255 rounded, and turning back restores opaque
// and well-covered colours.
TEST(Blend, PremultiplyIsExactForEveryAlphaAndValue)
{
    std::vector<TColor32> row;
    // Gives 65536 pixels whose three colour channels differ, so that swapped channels show up.
    for (unsigned a = 0; a < 256; ++a)
        for (unsigned c = 0; c < 256; ++c) row.push_back((a << 24) | (c << 16) | ((255 - c) << 8) | (c / 2));
    row.push_back(0xFF010203); // an odd count exercises the tail
    std::vector<TColor32> out(row.size());
    // The return value tells whether the whole row was opaque, which this one is not.
    EXPECT_FALSE(PremultiplyRow(row.data(), out.data(), int(row.size())));
    for (std::size_t i = 0; i < row.size(); ++i) {
        const TColor32 c = row[i];
        const unsigned a = c >> 24;
        // Adding half the divisor rounds to nearest in whole numbers: value 3 at alpha 128 gives
        // (768 + 255) / 510 = 2, for an exact 1.51.
        auto exact = [&](int shift) { return TColor32((((c >> shift) & 0xFF) * a * 2 + 255) / 510) << shift; };
        const TColor32 want = (c & 0xFF000000u) | exact(16) | exact(8) | exact(0);
        ASSERT_EQ(out[i], want) << std::hex << c;
        ASSERT_EQ(Premultiply(c), want) << std::hex << c;
        // At lower alphas too few premultiplied steps remain to recover the colour to within one.
        if (a >= 128) {
            const TColor32 back = Unpremultiply(want);
            for (int shift = 0; shift < 24; shift += 8)
                ASSERT_NEAR(int((back >> shift) & 0xFF), int((c >> shift) & 0xFF), 1) << std::hex << c;
        }
    }
    const TColor32 opaque[] = {0xFF000000, 0xFFFFFFFF, 0xFF123456, 0xFFABCDEF, 0xFF010101};
    TColor32 same[5];
    EXPECT_TRUE(PremultiplyRow(opaque, same, 5));
    EXPECT_TRUE(std::equal(same, same + 5, opaque));
}

TEST(Blend, OverFollowsPorterDuff)
{
    struct Case {
        const char *name;
        TColor32 f, b;
        unsigned master;
        TColor32 want;
    };
    // Half over half: alpha is 128 + 127 * 128 / 255 = 192, red 255 * 128 / 192 = 170 (0xAA), and
    // blue gets the remaining third, 0x55.
    const Case cases[] = {
        {"transparent source leaves the target", 0x00FFFFFF, 0x80102030, 255, 0x80102030},
        {"opaque source replaces it", 0xFF102030, 0x80FFFFFF, 255, 0xFF102030},
        {"onto transparency the source stays as it is", 0x40FF8000, 0x00000000, 255, 0x40FF8000},
        {"master alpha 0 draws nothing", 0xFFFFFFFF, 0xFF000000, 0, 0xFF000000},
        {"half over opaque", 0x80FFFFFF, 0xFF000000, 255, 0xFF808080},
        {"half over half", 0x80FF0000, 0x800000FF, 255, 0xC0AA0055},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TColor32 got = BlendOver(c.f, c.b, c.master);
        for (int shift = 0; shift < 32; shift += 8)
            EXPECT_NEAR(int((got >> shift) & 0xFF), int((c.want >> shift) & 0xFF), 1) << std::hex << got;
    }
}

// The block compositing (pixman) and the single-pixel rule agree, on
// opaque and on transparent targets.
TEST(Blend, BlockCompositingMatchesThePixelRule)
{
    std::vector<TColor32> src;
    std::vector<TColor32> dst;
    // 4096 pixels fill the 64 x 64 block used below. Every third target pixel is opaque.
    for (unsigned i = 0; i < 4096; ++i) {
        src.push_back(((i * 37) & 0xFF) << 24 | ((i * 11) & 0xFF) << 16 | ((i * 5) & 0xFF) << 8 | (i & 0xFF));
        dst.push_back(((i % 3 == 0) ? 0xFF : (i * 13) & 0xFF) << 24 | ((i * 7) & 0xFF) << 16 | 0x8000 | ((i * 3) & 0xFF));
    }
    for (unsigned master : {255u, 100u}) {
        SCOPED_TRACE(master);
        // Compositing overwrites its target, so it works on a copy and dst keeps the input for
        // BlendOver.
        std::vector<TColor32> got = dst;
        CompositeOverStraight(src.data(), 64, got.data(), 64, 64, 64, master);
        for (std::size_t i = 0; i < src.size(); ++i) {
            const TColor32 want = BlendOver(src[i], dst[i], master);
            const int alpha = int(got[i] >> 24);
            ASSERT_NEAR(alpha, int(want >> 24), 2) << i;
            // Premultiplied steps lose colour precision in proportion to 1 / alpha.
            if (alpha < 16) continue;
            // The tolerance shrinks as alpha grows: 2 + 384 / 16 = 26 at alpha 16, but 3 at alpha
            // 255.
            for (int shift = 0; shift < 24; shift += 8)
                ASSERT_NEAR(int((got[i] >> shift) & 0xFF), int((want >> shift) & 0xFF), 2 + 384 / alpha)
                    << i << std::hex << " src " << src[i] << " dst " << dst[i] << " got " << got[i];
        }
    }
}
