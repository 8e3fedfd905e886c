/*
 * Checks what the drawn controls really paint, by rendering them into images and comparing pixels,
 * and how buttons, button lists and links react to events. Plain colours behind and inside the
 * controls allow an expected pixel to be written as a constant or computed with the blend
 * function. Hover is brought about by events sent straight to the control, and the link test
 * routes addresses to a recorder instead of the desktop. That recorder is a QObject class defined
 * in this source file, which is why the moc output is included at the end.
 */
#include "support/TestSupport.h"
#include "graphics/Bitmap32List.h"
#include "graphics/Blend.h"
#include "ui/controls/AlphaImage.h"
#include "ui/controls/InvisiblePanel.h"
#include "ui/controls/PaintBox32.h"
#include "ui/controls/PaintBox32Button.h"
#include "ui/controls/ParentImage.h"
#include "ui/controls/URLLabel.h"
#include "core/object/ModuleResources.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QPainter>
#include <QTest>
#include <QUrl>

using namespace lumivox;

namespace {

// Converts to one fixed layout, so that pixels compare with 0xAARRGGBB constants whatever format
// the grab came in.
QImage grabOf(QWidget *w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

TColor32 px(const QImage &image, int x, int y)
{
    return image.pixel(x, y);
}

// Compares channel by channel, from blue at shift 0 to alpha at shift 24, because the difference
// of two whole colour numbers says nothing about how close the colours are. With a tolerance of 2,
// 0xFF161616 passes for 0xFF141414, but 0xFF171414 does not.
void expectNear(TColor32 actual, TColor32 expected, int tolerance, const char *what)
{
    SCOPED_TRACE(what);
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = int((actual >> shift) & 0xFF);
        const int e = int((expected >> shift) & 0xFF);
        EXPECT_LE(std::abs(a - e), tolerance)
            << std::hex << "actual 0x" << actual << " expected 0x" << expected;
    }
}

// A widget filled with one colour.
QWidget *solid(QWidget *parent, const QRect &geometry, const QColor &color, Qt::FocusPolicy focus = Qt::NoFocus)
{
    auto *w = new QWidget(parent);
    w->setGeometry(geometry);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, color);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
    // The focus policy is what tells the two kinds of sibling apart in the DrawParentImage test:
    // without focus a widget stands for a graphic control, with StrongFocus for a windowed one.
    w->setFocusPolicy(focus);
    return w;
}

// The bounding box of the pixels that match.
template <class Pred>
QRect boxOf(const QImage &image, Pred pred)
{
    // A null rectangle joined with another gives the other, so the first match starts the box.
    // Without a match it stays null and equals QRect(). Gaps inside the box do not show in the
    // result.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (pred(TColor32(image.pixel(x, y)))) box |= QRect(x, y, 1, 1);
    return box;
}

// Bounds instead of equality leave room for small rounding from scaling and blending. The red
// background fails both conditions.
bool isBlue(TColor32 c)
{
    return BlueComponent(c) > 200 && RedComponent(c) < 60;
}

} // namespace

TEST(DrawParentImage, CopiesTheParentAndTheSiblingsBelowOnly)
{
    QWidget form;
    form.resize(100, 100);
    QPalette pal = form.palette();
    pal.setColor(QPalette::Window, Qt::red);
    form.setPalette(pal);
    form.setAutoFillBackground(true);
    // Later children stand above earlier ones in Qt, so the order of these calls puts the first
    // two siblings below the control and the last one above it.
    solid(&form, {0, 0, 30, 100}, Qt::green);                        // a graphic control below
    solid(&form, {0, 60, 30, 40}, Qt::yellow, Qt::StrongFocus);      // a windowed one below, elsewhere
    auto *control = new QWidget(&form);
    control->setGeometry(20, 10, 40, 40);
    solid(&form, {40, 10, 20, 20}, Qt::blue);                        // above the control

    // The image starts transparent, so a pixel that was never painted cannot pass for the parent's
    // red or the sibling's green.
    const auto paint = [&](bool graphic, bool windowed) {
        QImage image(40, 40, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        EXPECT_TRUE(DrawParentImage(control, &p, graphic, windowed));
        return image;
    };
    const QImage all = paint(true, true);
    // Image coordinates are the control's own. With the control at (20, 10), pixel (5, 5) is the
    // form's (25, 15), inside the green sibling that ends before x = 30. Pixel (15, 5) is (35,
    // 15), which is free, and (25, 5) is (45, 15), under the blue sibling.
    EXPECT_EQ(px(all, 5, 5), 0xFF00FF00u) << "the sibling below shows";
    EXPECT_EQ(px(all, 15, 5), 0xFFFF0000u) << "the parent shows";
    EXPECT_EQ(px(all, 25, 5), 0xFFFF0000u) << "the sibling above does not";
    // Windowed siblings are still asked for, but the yellow one starts at y = 60 and the control
    // ends at row 49. With graphic ones left out, only the form's red remains.
    const QImage parentOnly = paint(false, true);
    EXPECT_EQ(px(parentOnly, 5, 5), 0xFFFF0000u);

    // False reports that nothing could be drawn: here the painter is missing, below the parent and
    // then the control itself.
    EXPECT_FALSE(DrawParentImage(control, nullptr, true, true));
    QImage image(4, 4, QImage::Format_ARGB32);
    QPainter p(&image);
    QWidget orphan;
    EXPECT_FALSE(DrawParentImage(&orphan, &p, true, true));
    EXPECT_FALSE(DrawParentImage(nullptr, &p, true, true));
}

TEST(InvisiblePanel, PaintsNothingOfItsOwn)
{
    TInvisiblePanel panel;
    panel.resize(20, 20);
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(0xFFFF00FFu);
    // DrawChildren alone leaves out the flag by which render fills the widget's background, so a
    // changed pixel could only come from the panel's own painting.
    panel.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(boxOf(image, [](TColor32 c) { return c != 0xFFFF00FFu; }), QRect());
}

// Places a control with a blue 48 x 24 picture on a red form. The two colours share no channel, so
// isBlue can part image from background.
class AlphaImageFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterModuleResources(thisModuleHandle(), QStringLiteral(":/lumivox-ui-tests"));
        form.resize(200, 200);
        QPalette pal = form.palette();
        pal.setColor(QPalette::Window, Qt::red);
        form.setPalette(pal);
        form.setAutoFillBackground(true);
        image = new TAlphaImage(&form);
        image->move(10, 10);
        image->SetBitmapResourceName(QStringLiteral("BLUE48X24"));
    }
    void TearDown() override { UnregisterModuleResources(thisModuleHandle(), QStringLiteral(":/lumivox-ui-tests")); }

    QWidget form;
    TAlphaImage *image = nullptr;
};

TEST_F(AlphaImageFixture, GeometryPerStretchMode)
{
    // At 100 x 50 the unscaled picture stands at ((100 - 48) / 2, (50 - 24) / 2) = (26, 13). In
    // the square control the factors are 100 / 48 across and 100 / 24 down. ProportionalMin takes
    // the smaller one and gives 100 x 50, centred at y = 25; ProportionalMax takes the larger one
    // and gives 200 x 100, of which the control shows a part 100 wide.
    struct Case {
        TStretchMode mode;
        QSize control;
        QRect expected;
    } cases[] = {
        {smNoneCenter, {100, 50}, {26, 13, 48, 24}},
        {smProportionalMin, {100, 50}, {0, 0, 100, 50}},
        {smProportionalMax, {100, 50}, {0, 0, 100, 50}},
        {smStretch, {100, 50}, {0, 0, 100, 50}},
        // A square control tells fitting from filling.
        {smNoneCenter, {100, 100}, {26, 38, 48, 24}},
        {smProportionalMin, {100, 100}, {0, 25, 100, 50}},
        {smProportionalMax, {100, 100}, {0, 0, 100, 100}},
        {smStretch, {100, 100}, {0, 0, 100, 100}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " in " << c.control.width() << "x"
                                        << c.control.height());
        image->resize(c.control);
        image->SetStretchMode(c.mode);
        const QImage shot = grabOf(image);
        EXPECT_EQ(boxOf(shot, isBlue), c.expected);
        // Around the image the parent's background shows.
        if (c.expected.x() > 0) {
            EXPECT_EQ(px(shot, 0, c.control.height() / 2), 0xFFFF0000u);
        }
    }
}

TEST_F(AlphaImageFixture, UnknownResourceOrFormatShowsOnlyTheBackground)
{
    image->resize(100, 50);
    const QRect nothing;
    for (const auto &[name, ext] : {std::pair{"NOSUCHIMAGE", "PNG"}, std::pair{"BLUE48X24", "XYZ"},
                                    std::pair{"BLUE48X24", ""}, std::pair{"", "PNG"}}) {
        SCOPED_TRACE(testing::Message() << name << "." << ext);
        // Clearing the name first makes the later call a change of value even where BLUE48X24
        // comes twice in a row, and lets the new extension be in place before the name is set.
        image->SetBitmapResourceName(QString());
        image->SetBitmapResourceFileExt(QString::fromLatin1(ext));
        image->SetBitmapResourceName(QString::fromLatin1(name));
        QImage shot;
        // The image is declared outside because EXPECT_NO_THROW runs its statement in a block of
        // its own, and the pixels are needed after it.
        EXPECT_NO_THROW(shot = grabOf(image));
        EXPECT_EQ(boxOf(shot, isBlue), nothing);
        EXPECT_EQ(px(shot, 50, 25), 0xFFFF0000u);
    }
    // Another name shows its image at the next paint.
    image->SetBitmapResourceFileExt(QStringLiteral("PNG"));
    image->SetBitmapResourceName(QStringLiteral("BLUE48X24"));
    EXPECT_EQ(boxOf(grabOf(image), isBlue), QRect(0, 0, 100, 50));
    // No transformation object can be set: with one asked for, nothing shows.
    image->SetUseTransformation(true);
    EXPECT_EQ(boxOf(grabOf(image), isBlue), nothing);
}

// Puts a button over a paint box with a flat dark background. Three lists hold one 20 x 20 bitmap
// each, in red, lime and blue, so the colour of a pixel tells which list it came from. Only the
// normal list is assigned here; the state test adds the others case by case.
class ButtonFixture : public ::testing::Test {
protected:
    static constexpr TColor32 Back = 0xFF404040u;

    void SetUp() override
    {
        form.resize(200, 100);
        box = new TPaintBox32(&form);
        box->setGeometry(0, 0, 200, 100);
        box->OnPaintBuffer = [](TPaintBox32 *sender) { sender->Buffer()->Clear(Back); };
        button = new TPaintBox32Button(&form);
        button->setGeometry(10, 10, 60, 60);
        button->SetPaintBox(box);
        for (auto [list, color] : {std::pair{&images, clRed32}, std::pair{&hotImages, clLime32},
                                   std::pair{&disabledImages, clBlue32}}) {
            TBitmap32 *b = list->Add();
            b->SetSize(20, 20);
            b->Clear(color);
            b->SetDrawMode(dmBlend);
        }
        button->Images = &images;
        button->SetImageIndex(0);
        // Despite the names these are alpha values: 128 and 200 go into the expected colours below
        // as the weight of the image over its background, so 255 would be opaque.
        button->HotImagesTransparency = 128;
        button->DisabledImagesTransparency = 200;
        form.show();
    }

    void enter()
    {
        // Sent straight to the button, so that its hot state does not hang on where the real
        // pointer stands.
        QEnterEvent e(QPointF(5, 5), QPointF(15, 15), QPointF(15, 15));
        QApplication::sendEvent(button, &e);
    }
    void leave()
    {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(button, &e);
    }

    QWidget form;
    TPaintBox32 *box = nullptr;
    TPaintBox32Button *button = nullptr;
    TBitmap32List images, hotImages, disabledImages;
};

TEST_F(ButtonFixture, StateChoosesImageListAndAlpha)
{
    // Not centred, the 20 x 20 image stands at ((60 - 20) div 2, 0).
    const TColor32 hotBack = BlendOver(button->HotBackgroundColor, Back);
    // Grey weighs the channels differently: full blue comes out as 0x14, while full red, in the
    // last case, comes out as 0x3C.
    const TColor32 gray = 0xFF141414u; // the intensity of pure blue
    // The image covers x from 20 to 39 and y from 0 to 19, so (30, 10) lies well inside. Pushed,
    // it covers 23 to 42 and 3 to 22: (42, 22) is then its last pixel, which it does not reach
    // otherwise, and (21, 1) is a spot it has left.
    struct Case {
        const char *state;
        bool hotList, disabledList, hot, down, enabled;
        QPoint at;
        TColor32 expected;
    } cases[] = {
        {"normal", false, false, false, false, true, {30, 10}, clRed32},
        {"hot, no hot list: the normal list with the hot alpha", false, false, true, false, true, {30, 10},
         BlendOver(clRed32, hotBack, 128)},
        {"normal again: the list keeps its own alpha", false, false, false, false, true, {30, 10}, clRed32},
        {"hot", true, false, true, false, true, {30, 10}, BlendOver(clLime32, hotBack, 128)},
        {"down: moved by 3 over the hot background", true, false, false, true, true, {42, 22}, clRed32},
        {"down: the old corner shows the hot background", true, false, false, true, true, {21, 1}, hotBack},
        {"disabled: grey copy, no fill", true, true, false, false, false, {30, 10}, BlendOver(gray, Back, 200)},
        {"disabled without its list: the normal one greyed", false, false, false, false, false, {30, 10},
         BlendOver(0xFF3C3C3Cu, Back, 200)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state);
        // Each case sets all inputs anew, yet the order counts for the third: it follows a paint
        // with the hot alpha and shows that the shared normal list was not changed by it.
        button->HotImages = c.hotList ? &hotImages : nullptr;
        button->DisabledImages = c.disabledList ? &disabledImages : nullptr;
        button->setEnabled(c.enabled);
        button->SetDown(c.down);
        c.hot ? enter() : leave();
        // The tolerance of 2 takes up rounding in the blending steps.
        expectNear(px(grabOf(button), c.at.x(), c.at.y()), c.expected, 2, c.state);
    }
}

TEST_F(ButtonFixture, WithoutBackgroundSourceNothingIsPainted)
{
    // With neither a paint box nor OnGetBackground the button has nothing to draw over, and the
    // magenta filler must survive untouched.
    button->SetPaintBox(nullptr);
    QImage image(60, 60, QImage::Format_ARGB32);
    image.fill(0xFFFF00FFu);
    button->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(boxOf(image, [](TColor32 c) { return c != 0xFFFF00FFu; }), QRect());

    // A supplied background replaces the paint box.
    button->OnGetBackground = [](TPaintBox32Button *, TBitmap32 *background) { background->Clear(clWhite32); };
    // The image ends at row 19, so (2, 50) shows nothing but the supplied background.
    EXPECT_EQ(px(grabOf(button), 2, 50), clWhite32);
}

TEST_F(ButtonFixture, CaptionHasABlackOutline)
{
    // With the images gone, the caption is what brings light and dark pixels onto the even grey.
    button->Images = nullptr;
    box->OnPaintBuffer = [](TPaintBox32 *sender) { sender->Buffer()->Clear(0xFF808080u); };
    // The box keeps its painted buffer, so the new handler takes effect only once the buffer is
    // marked for repainting.
    box->Invalidate();
    button->SetCaption(QStringLiteral("Wolke"));
    const QImage shot = grabOf(button);
    // Each extreme starts at the opposite end of the range, so the first pixel already sets both.
    // The red channel is enough to tell black outline, grey background and light text apart.
    int darkest = 255, brightest = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const TColor32 c = px(shot, x, y);
            darkest = std::min(darkest, RedComponent(c));
            brightest = std::max(brightest, RedComponent(c));
        }
    EXPECT_LE(darkest, 16) << "the outline is black";
    EXPECT_GE(brightest, 0xD0) << "the text is light";
    // Left of the text's first pixels (past a smoothed edge) stands the
    // outline, darker than the background.
    for (int y = 0; y < shot.height(); ++y) {
        // Starts at 2 because the two pixels to the left are read. Only the first light pixel of a
        // row is tested, as further in light may border on light. Taking the darker of two
        // neighbours allows one smoothed pixel between text and outline, and rows without text are
        // passed over.
        for (int x = 2; x < shot.width(); ++x) {
            if (RedComponent(px(shot, x, y)) > 0xC0) {
                EXPECT_LT(std::min(RedComponent(px(shot, x - 1, y)), RedComponent(px(shot, x - 2, y))), 0x80)
                    << "row " << y;
                break;
            }
        }
    }
}

TEST(PaintBox32ButtonList, GroupsAndAllowAllUp)
{
    QWidget form;
    TPaintBox32ButtonList list;
    TPaintBox32Button *b[3];
    for (int i = 0; i < 3; ++i) {
        b[i] = new TPaintBox32Button(&form);
        b[i]->GroupIndex = 1;
        b[i]->move(i * 50, 0);
        EXPECT_EQ(list.Add(b[i]), i);
        EXPECT_EQ(b[i]->ParentList(), &list);
    }
    form.show();
    // Writes the three Down values as digits, such as 010 when only the middle button is pushed,
    // so that one comparison covers the whole group.
    const auto downs = [&] {
        return QString::fromLatin1("%1%2%3").arg(b[0]->Down()).arg(b[1]->Down()).arg(b[2]->Down());
    };
    struct Step {
        int click;
        bool allowAllUp;
        const char *expected;
    } steps[] = {
        {0, false, "100"}, // the first click pushes
        {1, false, "010"}, // another button of the group releases the first
        {1, false, "010"}, // the only button down stays down
        {1, true, "000"},  // unless the group may have none down
        {2, true, "001"},
    };
    // Each step runs on the state the one before left behind: the fourth can release button 1 only
    // because the second pushed it. AllowAllUp is set on the clicked button alone, and that is
    // enough.
    for (const Step &s : steps) {
        SCOPED_TRACE(testing::Message() << "click " << s.click);
        b[s.click]->AllowAllUp = s.allowAllUp;
        QTest::mouseClick(b[s.click], Qt::LeftButton);
        EXPECT_EQ(downs(), QString::fromLatin1(s.expected));
    }

    // Without a group a click changes nothing; without a list it toggles.
    TPaintBox32Button plain(&form), toggle(&form);
    // Both buttons live on the stack with the form as parent. This works because they are declared
    // after the form and so are destroyed first, which takes them off its children; in the other
    // order the form would try to delete them.
    toggle.GroupIndex = 4;
    int clicks = 0;
    QObject::connect(&plain, &TPaintBox32Button::clicked, [&] { ++clicks; });
    // Without a group the button never stays down, but clicked is still sent.
    QTest::mouseClick(&plain, Qt::LeftButton);
    EXPECT_FALSE(plain.Down());
    EXPECT_EQ(clicks, 1);
    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_TRUE(toggle.Down());
    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_FALSE(toggle.Down());
}

TEST(PaintBox32ButtonList, ButtonsOutliveOrPrecedeTheirList)
{
    QWidget form;
    auto *button = new TPaintBox32Button(&form);
    {
        // The inner block ends the list before the button. The list has to clear ParentList when
        // it goes, or the Click further down would follow a pointer to a dead object.
        TPaintBox32ButtonList list;
        list.Add(button);
        auto *gone = new TPaintBox32Button(&form);
        // This button is deleted while it is still listed. Its slot turns to null and is not
        // closed up, so code that walks the list has to expect null, as InvalidateButtons must
        // right below.
        list.Insert(0, gone);
        delete gone;
        EXPECT_EQ(list.Items(0), nullptr);
        list.InvalidateButtons();
    }
    EXPECT_EQ(button->ParentList(), nullptr);
    button->GroupIndex = 1;
    button->Click();
    EXPECT_TRUE(button->Down());
}

namespace {

// Stands for the desktop's handler of the addresses a test clicks.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QStringList urls;
public slots:
    // setUrlHandler finds this method by the name "open", so it has to stay a slot of that name
    // with a QUrl as its argument.
    void open(const QUrl &url) { urls << url.toString(); }
};

} // namespace

TEST(URLLabel, OpensOnlyWebAndMailAddresses)
{
    UrlRecorder recorder;
    const QStringList schemes = {"http", "https", "mailto", "file", "javascript"};
    // The schemes that must be refused get the recorder too: a file or script address opened by
    // mistake is then recorded and fails the test instead of reaching the desktop.
    for (const QString &scheme : schemes) QDesktopServices::setUrlHandler(scheme, &recorder, "open");

    QWidget form;
    auto *label = new TURL(QStringLiteral("Velmorin"), QString(), &form);
    label->resize(80, 20);
    form.show();
    EXPECT_TRUE(label->font().underline());
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0x80, 0, 0));
    EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);

    // Besides other schemes, the label has to refuse a plain path, an empty address and a web
    // scheme without a host.
    struct Case {
        const char *url;
        bool opened;
    } cases[] = {
        {"https://www.velmorin.de/", true}, {"http://www.velmorin.de/hilfe", true},
        {"mailto:support@velmorin.de", true}, {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},     {"/usr/bin/xterm", false},
        {"", false},                        {"http://", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url);
        // Emptied for each case, so that the comparison sees this click alone and also notices an
        // address opened twice.
        recorder.urls.clear();
        label->SetURL(QString::fromLatin1(c.url));
        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_EQ(recorder.urls, c.opened ? QStringList{QString::fromLatin1(c.url)} : QStringList{});
    }
    // A right click opens nothing.
    label->SetURL(QStringLiteral("https://www.velmorin.de/"));
    recorder.urls.clear();
    QTest::mouseClick(label, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_TRUE(recorder.urls.isEmpty());
    // The handlers are global to the process and point to a local object, so they are taken off
    // before it goes out of scope.
    for (const QString &scheme : schemes) QDesktopServices::unsetUrlHandler(scheme);
}

#include "DrawnControlsTest.moc"
