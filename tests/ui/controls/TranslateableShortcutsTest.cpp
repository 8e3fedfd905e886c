/*
 * Checks German key names for shortcuts and the drawing of list glyphs in toolbars. Key codes,
 * menu items and a two-stroke key sequence are compared with exact texts. The glyph tests put a
 * half red picture into an image store by name and let a name-based list refer to it. They then
 * compare pixels, from a grabbed tool button and from a direct call of the drawing function, so
 * the expected positions depend on the 16 x 16 glyph size.
 */
#include "support/ImageStoreSupport.h"
#include "support/TestSupport.h"
#include "graphics/Bitmap32Imp.h"
#include "graphics/Blend.h"
#include "ui/images/BarGlyphAlpha.h"
#include "ui/images/SubImageList.h"
#include "ui/controls/TranslateableShortcuts.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionMenuItem>
#include <QToolBar>
#include <QToolButton>

using namespace lumivox;

// Modifiers are named in a fixed order, Shift before Ctrl before Alt, and a code that yields no
// key name gives an empty text instead of dangling modifiers.
TEST(TranslatedShortCutToText, KeyNamesTable)
{
    struct Case {
        // A key code with modifier flags joined by OR. Function keys count up from 112 for F1, so
        // 115 is F4, 124 is F13 and 135 is F24.
        TShortCut shortCut;
        const char *expected;
    } cases[] = {
        {scShift | scCtrl | 'S', "Umsch+Strg+S"},
        {scAlt | 115, "Alt+F4"},
        {101, "5"}, // numeric keypad 5
        {124, "F13"},
        {135, "F24"},
        {0, ""},
        {scCtrl | scShift, ""}, // no key: nothing, whatever the modifiers
        {scAlt | 7, ""},        // a code without name and without key
        {13, "Eingabe"},
        {scCtrl | 46, "Strg+Entf"},
        {40, "Nach unten"},
        {scCtrl | scAlt | 'A', "Strg+Alt+A"},
        {scShift | 9, "Umsch+Tab"},
        {'0', "0"},
        {8, "Rück"},
        {32, "Leertaste"},
        {36, "Pos1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "0x" << std::hex << c.shortCut);
        EXPECT_EQ(TranslatedShortCutToText(c.shortCut), QString::fromUtf8(c.expected));
    }
}

namespace {

// A menu that shows what it would draw for an action.
class ProbeMenu : public QMenu {
public:
    // initStyleOption is protected in QMenu, hence the derived class. The option's text holds the
    // caption and, after a tab, the shortcut as Qt names it.
    QString itemText(QAction *action)
    {
        QStyleOptionMenuItem option;
        initStyleOption(&option, action);
        return option.text;
    }
};

} // namespace

TEST(TranslatedShortCutToText, MenusShowOurKeyNames)
{
    InstallTranslatedShortcuts();
    EXPECT_NE(qobject_cast<TTranslatedShortcutStyle *>(QApplication::style()), nullptr);
    InstallTranslatedShortcuts(); // once only
    ProbeMenu menu;
    QAction *save = menu.addAction(QStringLiteral("&Speichern unter..."));
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    QAction *close = menu.addAction(QStringLiteral("Beenden"));
    close->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    QAction *remove = menu.addAction(QStringLiteral("Löschen"));
    remove->setShortcut(QKeySequence(Qt::Key_Delete));
    QAction *plain = menu.addAction(QStringLiteral("Ohne"));

    // The part behind the tab is replaced while the caption keeps its ampersand and dots. An item
    // without a shortcut has no tab and comes back unchanged.
    EXPECT_EQ(TranslatedMenuItemText(menu.itemText(save)), QStringLiteral("&Speichern unter...\tUmsch+Strg+S"));
    EXPECT_EQ(TranslatedMenuItemText(menu.itemText(close)), QStringLiteral("Beenden\tAlt+F4"));
    EXPECT_EQ(TranslatedMenuItemText(menu.itemText(remove)), QStringLiteral("Löschen\tEntf"));
    EXPECT_EQ(TranslatedMenuItemText(menu.itemText(plain)), QStringLiteral("Ohne"));
    EXPECT_EQ(TranslatedKeySequenceText(QKeySequence(Qt::CTRL | Qt::Key_K, Qt::CTRL | Qt::Key_PageDown)),
              QStringLiteral("Strg+K, Strg+BildAb"));
}

class BarGlyphFixture : public test::CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        store = as<IImageList>(test::RegisterImageStore().get());
        // Left half opaque red, right half transparent.
        Ref<IBitmap32> b = NewBitmap32();
        // Clearing comes first because the fill covers just columns 0 to 7; the right and bottom
        // edges of the rectangle are exclusive.
        b->SetSize(16, 16);
        b->ClearTo(clTransparent32);
        b->FillRect(0, 0, 8, 16, clRed32);
        b->SetDrawMode(dmBlend);
        store->Add(b.get(), QStringLiteral("Half"));
        list = std::make_unique<TSubImageList>(16, 16);
        // The name gets index 0, which toolButtonShot asks for. A name added later follows at
        // index 1.
        list->SetImageNames({QStringLiteral("Half")});
    }
    void TearDown() override
    {
        // Released in the reverse order of SetUp: the list, then the store it draws from, then the
        // core.
        list.reset();
        store = nullptr;
        CoreFixture::TearDown();
    }

    // The tool button of an action with the list's glyph, grabbed.
    QImage toolButtonShot(bool enabled)
    {
        QToolBar bar;
        // The icon size equals the glyph size, so no scaling blurs the edge between the red and
        // the transparent half.
        bar.setIconSize(QSize(16, 16));
        QAction *action = bar.addAction(BarGlyphIcon(list.get(), 0), QStringLiteral("Halb"));
        action->setEnabled(enabled);
        bar.show();
        return bar.widgetForAction(action)->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    }

    Ref<IImageList> store;
    std::unique_ptr<TSubImageList> list;
};

TEST_F(BarGlyphFixture, DisabledToolbarIconIsDesaturatedAndSlightlyTransparent)
{
    // The glyph's red half is the only part of the grab with colour.
    const auto redHalf = [](const QImage &shot) {
        QRect box;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                // Grey has equal channels and drops out. Pure red passes with 255 against 0, and
                // the paler disabled red still has a gap well above 60.
                if (c.alpha() > 0 && c.red() > c.green() + 60) box |= QRect(x, y, 1, 1);
            }
        return box;
    };
    const QImage enabled = toolButtonShot(true);
    const QRect on = redHalf(enabled);
    ASSERT_EQ(on.size(), QSize(8, 16)) << "the glyph unscaled";
    EXPECT_EQ(enabled.pixel(on.center()), clRed32);

    const QImage disabled = toolButtonShot(false);
    const QRect off = redHalf(disabled);
    // Disabling must not move or resize the glyph. It also lets both shots be sampled at the same
    // point.
    ASSERT_EQ(off, on);
    // Saturation lowered by 75 of 255 turns red into (255, 75, 75); with
    // master alpha 200 it lies over the button's background, which shows
    // unchanged where the glyph is transparent.
    const TColor32 background = disabled.pixel(off.center() + QPoint(8, 0));
    const TColor32 expected = BlendOver(0xFFFF4B4Bu, background, 200);
    const TColor32 actual = disabled.pixel(off.center());
    // Compares blue, green and red in turn and leaves out alpha; the tolerance of 2 absorbs
    // rounding in the blend.
    for (int shift = 0; shift < 24; shift += 8)
        EXPECT_NEAR(int((actual >> shift) & 0xFF), int((expected >> shift) & 0xFF), 2)
            << std::hex << "actual 0x" << actual << " expected 0x" << expected;
    // The background really shows through: alpha 200 of 255, not opaque.
    EXPECT_NE(RedComponent(background), 255);
    // Solves actual = background + alpha * (75 - background) for alpha. With a green background of
    // 239 and an actual value of 110 this is -129 / -164 = 0.787, or about 200 of 255. Green is
    // used because red lies near 255 in both glyph and background and would tell little.
    const double alpha = double(GreenComponent(actual) - GreenComponent(background)) /
                         double(0x4B - GreenComponent(background));
    EXPECT_NEAR(alpha * 255, 200, 4);
}

TEST_F(BarGlyphFixture, GlyphIsFittedCentredAndOnlyNamedImagesAreDrawn)
{
    // A 32 x 16 button with a 16 x 16 glyph at (8, 0): the wide image fitted in.
    Ref<IBitmap32> wide = NewBitmap32();
    wide->SetSize(32, 16);
    wide->ClearTo(clBlue32);
    wide->SetDrawMode(dmBlend);
    store->Add(wide.get(), QStringLiteral("Wide"));
    list->Add(QStringLiteral("Wide"));
    QImage image(32, 16, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        DrawBarGlyphAlpha(p, QBrush(Qt::black), {0, 0, 32, 16}, false, true, 1, list.get(), nullptr, {8, 0, 24, 16});
    }
    EXPECT_EQ(image.pixel(0, 0), 0xFF000000u) << "filled with the brush";
    // 32 x 16 halved is 16 x 8, which leaves (16 - 8) / 2 = 4 rows above and below. The picture
    // thus covers x 8 to 23 and y 4 to 11, and these two points are its opposite corners.
    EXPECT_EQ(image.pixel(8, 4), clBlue32);
    EXPECT_EQ(image.pixel(23, 11), clBlue32);
    EXPECT_EQ(image.pixel(8, 2), 0xFF000000u) << "16 x 8, centred in the glyph";
    EXPECT_EQ(image.pixel(24, 8), 0xFF000000u);

    // A glyph that comes as a bitmap, or a list without named images, shows
    // only the background; an index outside the names raises nothing.
    QImage glyph(16, 16, QImage::Format_ARGB32);
    glyph.fill(Qt::red);
    TCustomImageList plainList(16, 16);
    plainList.Add(glyph);
    // The casts give the three tuples one common type, which the braced list needs.
    for (auto [l, bitmap, index] : {std::tuple{static_cast<TCustomImageList *>(list.get()), &glyph, 0},
                                    std::tuple{&plainList, static_cast<QImage *>(nullptr), 0},
                                    std::tuple{static_cast<TCustomImageList *>(list.get()),
                                               static_cast<QImage *>(nullptr), 9}}) {
        image.fill(Qt::white);
        QPainter p(&image);
        EXPECT_NO_THROW(DrawBarGlyphAlpha(p, QBrush(Qt::black), {0, 0, 32, 16}, true, true, index, l, bitmap,
                                          {8, 0, 24, 16}));
        p.end();
        // The point lies in the glyph rectangle and in the red half of "Half", so drawing that
        // picture or the red bitmap would show here.
        EXPECT_EQ(image.pixel(12, 8), 0xFFFFFFFFu);
    }
}
