/*
 * Follows a plugin glyph from the bitmap resource of its class to an index in an image list:
 * lookup, padding to the list's aspect, masking, and the cached indexes behind ObjectImageIndex.
 * The fixture registers the test pictures under this module's handle before it initializes the
 * glyph unit, so lookups by class can find them. A missing glyph shows up as an empty pointer or
 * as index -1, not as an exception.
 */
#include "support/TestSupport.h"
#include "ui/images/PluginGlyphs.h"

#include "core/object/ModuleResources.h"

using namespace lumivox;

namespace {

const QString testRoot = QStringLiteral(":/lumivox-ui-tests");
const QRgb magenta = 0xFF00FF;
const QRgb blue = 0x0000FF;
const QRgb white = 0xFFFFFF;

// Its glyph is the bitmap resource named after the class: 32 x 16, a blue
// block on magenta.
class TGlyphTestPlugin : public TMenuItemPlugin {
    LV_CLASS(TGlyphTestPlugin, TMenuItemPlugin)
};

class TNoGlyphPlugin : public TMenuItemPlugin {
    LV_CLASS(TNoGlyphPlugin, TMenuItemPlugin)
};

class TEmptyGlyphNamePlugin : public TMenuItemPlugin {
    LV_CLASS(TEmptyGlyphNamePlugin, TMenuItemPlugin)
public:
    static QString GlyphResourceName() { return QStringLiteral(""); }
};

QRgb rgb(const QImage &img, int x, int y)
{
    // Drops the alpha byte, so pixels compare equal to the plain colour constants whatever alpha
    // the image format reports.
    return img.pixel(x, y) & 0x00FFFFFFu;
}

class PluginGlyphsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterModuleResources(thisModuleHandle(), testRoot);
        units.append(std::span<const UnitEntry>(&PluginGlyphsUnit(), 1));
        units.initialize();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse. The cache test has already unregistered the resources itself,
        // so the second call here must be harmless.
        units.finalize();
        UnregisterModuleResources(thisModuleHandle(), testRoot);
    }
    UnitList units;
};

TEST_F(PluginGlyphsFixture, GlyphComesFromTheClassModuleAndIsTransparentByDefault)
{
    const auto glyph = MenuItemPluginGlyph(TGlyphTestPlugin::staticClass());
    ASSERT_TRUE(glyph);
    EXPECT_EQ(glyph->Image.size(), QSize(32, 16));
    EXPECT_TRUE(glyph->Transparent);
    EXPECT_EQ(glyph->EffectiveTransparentColor(), magenta) << "the bottom-left pixel";
    EXPECT_FALSE(MenuItemPluginGlyph(TNoGlyphPlugin::staticClass()));
    EXPECT_FALSE(MenuItemPluginGlyph(TEmptyGlyphNamePlugin::staticClass()));
}

TEST_F(PluginGlyphsFixture, PaddingKeepsTheListAspectAroundTheCentre)
{
    TGlyphBitmap glyph = *MenuItemPluginGlyph(TGlyphTestPlugin::staticClass());
    // This is a copy of the glyph, so the flag can be changed without touching the lookup's
    // result.
    glyph.Transparent = false;
    const TGlyphBitmap padded = PadGlyphToAspect(glyph, 100, 100, white);
    // A 32 x 16 glyph in a square list keeps its width and grows to 32 rows. (32 - 16) / 2 = 8
    // rows of padding go above and below, so the glyph covers rows 8 to 23.
    ASSERT_EQ(padded.Image.size(), QSize(32, 32));
    EXPECT_EQ(rgb(padded.Image, 0, 7), white);
    EXPECT_EQ(rgb(padded.Image, 0, 8), magenta) << "the glyph starts at (0, 8)";
    EXPECT_EQ(rgb(padded.Image, 31, 23), magenta);
    EXPECT_EQ(rgb(padded.Image, 0, 24), white);
    EXPECT_EQ(rgb(padded.Image, 4, 12), blue);
    EXPECT_TRUE(padded.Transparent);
    EXPECT_EQ(padded.EffectiveTransparentColor(), white);

    // A transparent glyph leaves its transparent colour out.
    glyph.Transparent = true;
    EXPECT_EQ(rgb(PadGlyphToAspect(glyph, 100, 100, white).Image, 0, 8), white);

    struct Case {
        QSize bitmap, list, canvas;
    };
    // The canvas only grows: one side keeps the bitmap's size and the other is enlarged to the
    // list's ratio. 10 x 10 for a 20 x 10 list becomes 20 x 10, and 3 x 1 for a square list
    // becomes 3 x 3.
    const Case cases[] = {
        {{16, 32}, {100, 100}, {32, 32}},
        {{10, 10}, {20, 10}, {20, 10}},
        {{10, 10}, {10, 20}, {10, 20}},
        {{3, 1}, {16, 16}, {3, 3}},
        {{5, 2}, {4, 3}, {5, 4}}, // 3/4 x 5 = 3.75 -> 4
    };
    for (const Case &c : cases) {
        TGlyphBitmap b;
        b.Image = QImage(c.bitmap, QImage::Format_RGB32);
        b.Image.fill(Qt::black);
        EXPECT_EQ(PadGlyphToAspect(b, c.list.width(), c.list.height(), white).Image.size(), c.canvas)
            << c.bitmap.width() << "x" << c.bitmap.height();
    }
}

TEST_F(PluginGlyphsFixture, AddGlyphToImageListFitsAndMasks)
{
    TCustomImageList list(100, 100);
    EXPECT_EQ(AddGlyphToImageList(nullptr, list, true, white), -1);
    const auto glyph = MenuItemPluginGlyph(TGlyphTestPlugin::staticClass());
    ASSERT_EQ(AddGlyphToImageList(glyph.get(), list, true, white), 0);
    const QImage img = list.GetImage(0);
    // Fitting scales the padded 32 rows to 100, so the 8 padding rows become 25. Rows 5 and 95 lie
    // in the padding, row 50 in the glyph.
    EXPECT_EQ(qAlpha(img.pixel(50, 5)), 0) << "the padding is masked out";
    EXPECT_EQ(qAlpha(img.pixel(50, 95)), 0);
    EXPECT_EQ(img.pixel(50, 50), qRgba(0, 0, 255, 255)) << "the block, resampled to 100 x 100";
    // Without Fit the bitmap is added as it is, masked by its transparent colour.
    TCustomImageList small(32, 16);
    ASSERT_EQ(AddGlyphToImageList(glyph.get(), small, false, white), 0);
    EXPECT_EQ(qAlpha(small.GetImage(0).pixel(0, 0)), 0);
    EXPECT_EQ(small.GetImage(0).pixel(10, 8), qRgba(0, 0, 255, 255));
}

TEST_F(PluginGlyphsFixture, ObjectImageIndexLoadsAGlyphOnceAndRetriesMissingOnes)
{
    TPlugin *withGlyph = TGlyphTestPlugin::staticClass().createPlugin();
    TPlugin *without = TNoGlyphPlugin::staticClass().createPlugin();
    auto *cmd = static_cast<TMenuItemPlugin *>(withGlyph);
    auto *none = static_cast<TMenuItemPlugin *>(without);

    // The class without a glyph is asked first: its failure must add no image, so the next class
    // still gets index 0.
    EXPECT_EQ(none->ObjectImageIndex(), -1);
    EXPECT_EQ(GetPluginImageList100()->Count(), 0);
    EXPECT_EQ(cmd->ObjectImageIndex(), 0);
    EXPECT_EQ(cmd->ObjectSmallImageIndex(), 0);
    EXPECT_EQ(GetPluginImageList16()->Count(), 1);
    // Without its resource a second load would fail: the cache answers.
    UnregisterModuleResources(thisModuleHandle(), testRoot);
    EXPECT_EQ(cmd->ObjectImageIndex(), 0);
    EXPECT_EQ(cmd->ObjectSmallImageIndex(), 0);
    EXPECT_EQ(GetPluginImageList100()->Count(), 1);
    EXPECT_EQ(GetPluginImageIndexList100()->Count(), 1);
    EXPECT_EQ(none->ObjectImageIndex(), -1);
    EXPECT_EQ(GetPluginImageIndexList100()->Count(), 1) << "no entry for a class without glyph";
    // The plugins made by createPlugin belong to the test, which has to free them.
    withGlyph->free();
    without->free();
}

} // namespace
