/*
 * Builds one window with the drawn controls in their different states, saves it as a picture and
 * checks that the picture is not blank. The fixture loads the glass icons into the store, from
 * which addIcon copies sized bitmaps into a list, while the alpha images and toolbar glyphs are
 * asked for by name. Everything stands at fixed coordinates without a layout. Once the form is
 * shown, hover events are sent by hand, and only then is the picture taken.
 */
#include "support/ImageStoreSupport.h"
#include "support/TestSupport.h"
#include "graphics/Bitmap32List.h"
#include "ui/controls/AlphaImage.h"
#include "ui/controls/AutoSizeControls.h"
#include "ui/images/BarGlyphAlpha.h"
#include "ui/controls/ChooseResolutionAndFullScreen.h"
#include "ui/controls/HeadlineLabel.h"
#include "ui/controls/InvisiblePanel.h"
#include "ui/controls/PaintBox32.h"
#include "ui/controls/PaintBox32Button.h"
#include "ui/images/SubImageList.h"
#include "ui/images/TavoGlassIcons.h"
#include "ui/controls/TranslateableShortcuts.h"
#include "ui/controls/URLLabel.h"
#include "core/object/ModuleResources.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QLabel>
#include <QSet>
#include <QToolBar>
#include <iostream>

using namespace lumivox;

namespace {

// The glass icons in the sizes the gallery shows them.
class GalleryFixture : public test::CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        store = as<IImageList>(test::RegisterImageStore().get());
        // The resource root is registered before the load that reads the icons from it, and
        // TearDown takes it off again with the same string.
        RegisterModuleResources(thisModuleHandle(), QString::fromLatin1(TavoGlassResourceRoot));
        LoadTavoGlassIcons();
    }
    void TearDown() override
    {
        UnregisterModuleResources(thisModuleHandle(), QString::fromLatin1(TavoGlassResourceRoot));
        // The store is let go while the core still stands; the base class takes that down last.
        store = nullptr;
        CoreFixture::TearDown();
    }

    void addIcon(TBitmap32List &list, const char *name, int size)
    {
        // The entry is added even when the store has no such image. The bitmap then stays empty,
        // and the icons after it keep the indexes that the buttons use.
        TBitmap32 *b = list.Add();
        if (Ref<IBitmap32> image = store->GetImageSized(QString::fromLatin1(name), size, size, true, true, 0)) {
            b->Assign(PlatformBitmap(image.get()));
        }
        // Set after Assign, so that blend mode holds whatever the copied bitmap brought with it,
        // and for an empty entry too.
        b->SetDrawMode(dmBlend);
    }

    Ref<IImageList> store;
};

// The label belongs to its parent, which deletes it, so callers may ignore the result. No layout
// sizes it, hence the resize to its own sizeHint.
QLabel *caption(QWidget *parent, const QString &text, int x, int y)
{
    auto *l = new QLabel(text, parent);
    l->move(x, y);
    l->resize(l->sizeHint());
    return l;
}

} // namespace

// Every drawn control in each of its states in one window, taken offscreen
// as a picture for reviewers.
TEST_F(GalleryFixture, ScreenshotOfEveryControlInEachState)
{
    QWidget form;
    form.setObjectName(QStringLiteral("ControlsGallery"));
    form.resize(860, 640);
    form.setAutoFillBackground(true);

    // The page bar: drawn buttons over a painted back buffer.
    auto *bar = new TPaintBox32(&form);
    bar->setGeometry(0, 0, 860, 104);
    bar->OnPaintBuffer = [](TPaintBox32 *sender) {
        TBitmap32 *b = sender->Buffer();
        for (int y = 0; y < b->Height(); ++y) {
            // Brightness rises from 0x20 in the top row to just below 0x50 in the last. At a
            // height of 104, row 52 gives 32 + 52 * 48 / 104 = 56, hence the colour (56, 64, 80).
            // Multiplying before dividing matters, because y / height alone would be 0 in whole
            // numbers.
            const int v = 0x20 + y * 0x30 / std::max(1, b->Height());
            b->HorzLine(0, y, b->Width() - 1, Color32(v, v + 8, v + 24));
        }
    };
    // The buttons get only a pointer to this list, so it has to live until the picture is taken.
    TBitmap32List images;
    for (const char *name : {"Page", "Settings", "cdexport", "Abort", "infoblue"}) addIcon(images, name, 48);
    TPaintBox32ButtonList buttons;
    const QStringList captions = {"Projekt (normal)", "Darstellung (hot)", "Erstellen (down)", "Gesperrt (disabled)",
                                  "Ein sehr langer Seitenname, der gekürzt wird"};
    std::vector<TPaintBox32Button *> b;
    for (int i = 0; i < 5; ++i) {
        auto *button = new TPaintBox32Button(&form);
        // Buttons of 96 pixels at a step of 104 leave gaps of 8. The fifth ends at 8 + 4 * 104 +
        // 96 = 520, left of the two single buttons at 540 and 644.
        button->setGeometry(8 + i * 104, 4, 96, 96);
        button->SetPaintBox(bar);
        button->Images = &images;
        button->SetImageIndex(i);
        button->DisabledImagesTransparency = 140;
        button->GroupIndex = 1;
        button->SetCaption(captions[i]);
        buttons.Add(button);
        b.push_back(button);
    }
    // These calls make good what the captions say of index 2 and 3. The hot state of index 1
    // cannot be set here; it comes from an event after the form is shown.
    b[2]->SetDown(true);
    b[3]->setEnabled(false);
    auto *centred = new TPaintBox32Button(&form);
    centred->setGeometry(540, 4, 96, 96);
    centred->SetPaintBox(bar);
    centred->Images = &images;
    centred->SetImageIndex(4);
    centred->Center = true;
    centred->SetCaption(QStringLiteral("Zentriert"));
    auto *faded = new TPaintBox32Button(&form);
    faded->setGeometry(644, 4, 96, 96);
    faded->SetPaintBox(bar);
    faded->Images = &images;
    faded->SetImageIndex(1);
    faded->ImagesTransparency = 96;
    // The top byte is the alpha value: 0x40 makes the white fill about a quarter opaque, 0x80 the
    // border about half.
    faded->BackgroundColor = 0x40FFFFFFu;
    faded->BorderColor = 0x80FFFFFFu;
    faded->SetCaption(QStringLiteral("Alpha 96"));

    // Headline labels.
    struct Headline {
        const char *text;
        Qt::Alignment align;
        TLabelHeadlinePosition position;
        bool button;
        bool expanded;
    } headlines[] = {
        {"Linksbündig, Linie darunter, aufgeklappt", Qt::AlignLeft, hpBottom, true, true},
        {"Zugeklappt", Qt::AlignLeft, hpBottom, true, false},
        {"Linie daneben", Qt::AlignLeft, hpCenter, false, true},
        {"Zentriert", Qt::AlignHCenter, hpBottom, false, true},
        {"Rechtsbündig", Qt::AlignRight, hpBottom, false, true},
    };
    int y = 114;
    for (const Headline &h : headlines) {
        auto *section = new QWidget(&form);
        // Each label has a section widget of its own as parent. Five sections of 26 pixels at a
        // step of 28 run from 114 to 252 and so end above the next block at 266.
        section->setGeometry(8, y, 420, 26);
        auto *label = new THeadlineLabel(QString::fromUtf8(h.text), section);
        label->setGeometry(0, 0, 420, 24);
        // Switched off before SetExpanded is called, so that the state shown comes from the table
        // alone.
        label->AutoSaveState = false;
        label->setAlignment(h.align | Qt::AlignTop);
        label->Headline()->SetPosition(h.position);
        label->SetShowButton(h.button);
        label->SetExpanded(h.expanded);
        y += 28;
    }

    // Auto-size check boxes and radio buttons.
    y = 266;
    caption(&form, QStringLiteral("Auto-size (Breite folgt der Beschriftung):"), 8, y);
    auto *check1 = new TAutoSizeCheckBox(QStringLiteral("Startseite beim Start anzeigen"), &form);
    check1->move(8, y + 20);
    check1->setChecked(true);
    auto *check2 = new TAutoSizeCheckBox(QStringLiteral("Kurz"), &form);
    check2->move(8, y + 40);
    auto *check3 = new TAutoSizeCheckBox(QStringLiteral("Gesperrt\nin zwei Zeilen"), &form);
    check3->move(8, y + 60);
    check3->setEnabled(false);
    // Radio buttons under one parent exclude each other in Qt, so the two get a panel of their
    // own. Positions of its children count from the panel's corner, not from the form's.
    auto *radioPanel = new TInvisiblePanel(&form);
    radioPanel->setGeometry(240, y + 18, 190, 70);
    auto *radio1 = new TAutoSizeRadioButton(QStringLiteral("Transparent gewählt"), radioPanel);
    radio1->SetTransparent(true);
    radio1->setChecked(true);
    auto *radio2 = new TAutoSizeRadioButton(QStringLiteral("Nicht gewählt"), radioPanel);
    radio2->move(0, 20);
    // A caption of blanks counts as empty and leaves only the box, in the size that the text
    // beside it names.
    auto *blank = new TAutoSizeCheckBox(QStringLiteral("  "), radioPanel);
    blank->move(0, 42);
    caption(radioPanel, QStringLiteral("← leer: 13 x 13"), 20, 42);

    // Resolution frames: a custom size, and full screen.
    caption(&form, QStringLiteral("Eigene Auflösung 801 x 600:"), 450, 114);
    auto *custom = new TChooseResolutionFrame3(&form);
    custom->move(450, 132);
    // 801 x 600 matches no preset, so the frame shows its custom choice with both edits enabled.
    // The second frame below shows the opposite, with its edits disabled by full screen.
    SetResolutionSilently(custom, 801, 600, false);
    caption(&form, QStringLiteral("Vollbild:"), 450, 266);
    auto *full = new TChooseResolutionFrame3(&form);
    full->move(450, 284);
    SetResolutionSilently(full, 1024, 768, true);

    // Alpha images over a gradient parent, one per stretch mode.
    auto *backdrop = new QWidget(&form);
    backdrop->setGeometry(8, 370, 430, 130);
    // The gradient spans the full width of 430, so each image stands over other colours and a
    // background copied from the wrong place would show as a break.
    QLinearGradient g(0, 0, 430, 0);
    g.setColorAt(0, QColor(0x30, 0x60, 0xA0));
    g.setColorAt(1, QColor(0xF0, 0xE0, 0xA0));
    QPalette pal = backdrop->palette();
    pal.setBrush(QPalette::Window, g);
    backdrop->setPalette(pal);
    // Without this Qt would not paint the brush of a child widget, and the images would have no
    // gradient behind them.
    backdrop->setAutoFillBackground(true);
    const TStretchMode modes[] = {smNoneCenter, smProportionalMin, smProportionalMax, smStretch};
    const char *modeNames[] = {"NoneCenter", "ProportionalMin", "ProportionalMax", "Stretch"};
    for (int i = 0; i < 4; ++i) {
        auto *image = new TAlphaImage(backdrop);
        // Four images of 100 pixels at a step of 106 end at 6 + 3 * 106 + 100 = 424, just inside
        // the 430 of the backdrop.
        image->setGeometry(6 + i * 106, 6, 100, 70);
        image->SetStretchMode(modes[i]);
        image->SetBitmapResourceName(QStringLiteral("TavoGlassWarning"));
        caption(backdrop, QString::fromLatin1(modeNames[i]), 6 + i * 106, 84);
    }

    // A toolbar with alpha glyphs, enabled and disabled; shortcut texts.
    TSubImageList glyphs(24, 24);
    glyphs.SetImageNames({"SaveAs", "Print", "Disc", "Search"});
    auto *toolbar = new QToolBar(&form);
    toolbar->setGeometry(450, 420, 400, 40);
    toolbar->setIconSize(QSize(24, 24));
    for (int i = 0; i < 4; ++i) {
        QAction *a = toolbar->addAction(BarGlyphIcon(&glyphs, i), glyphs.ImageNames().Get(i));
        // The even indexes 0 and 2 are enabled, in the order that the caption above the toolbar
        // gives.
        a->setEnabled(i % 2 == 0);
    }
    caption(&form, QStringLiteral("Symbolleiste: aktiv, gesperrt, aktiv, gesperrt"), 450, 400);
    // Each shortcut is a key code, combined by a bitwise or with its modifier flags; the last one
    // has no modifier.
    caption(&form,
            QStringLiteral("Tastenkürzel: %1 · %2 · %3 · %4")
                .arg(TranslatedShortCutToText(scShift | scCtrl | 'S'), TranslatedShortCutToText(scAlt | 115),
                     TranslatedShortCutToText(scCtrl | 46), TranslatedShortCutToText(34)),
            450, 470);
    auto *link = new TURL(QStringLiteral("www.velmorin.de"), QStringLiteral("https://www.velmorin.de/"), &form);
    link->move(450, 500);
    link->resize(link->sizeHint());

    form.show();
    QApplication::processEvents();
    // Wherever the offscreen pointer stands: only the hot example is hot.
    for (TPaintBox32Button *button : b) {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(button, &leave);
    }
    // Sent after the leave events, which would otherwise take the hot state from b[1] again.
    // sendEvent delivers at once, so the state is set when the picture is taken.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QApplication::sendEvent(b[1], &enter);

    const QImage shot = form.grab().toImage();
    const QString dir = QStringLiteral(LUMIVOX_ARTEFACT_DIR);
    // mkpath also succeeds when the folder is already there, so repeated runs simply replace the
    // picture.
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString path = dir + QStringLiteral("/controls-gallery.png");
    ASSERT_TRUE(shot.save(path));
    std::cout << "controls gallery: " << path.toStdString() << std::endl;
    // The path goes to the console for people and, through RecordProperty, into the XML report if
    // gtest writes one.
    RecordProperty("screenshot", path.toStdString());

    // Not a blank picture: the icons and the gradients bring many colours.
    QSet<QRgb> colours;
    // Every third pixel in both directions is enough to tell and saves time: at a scale of 1, 860
    // x 640 pixels give 287 * 214 = 61418 samples. An evenly filled window would yield a single
    // colour.
    for (int yy = 0; yy < shot.height(); yy += 3)
        for (int xx = 0; xx < shot.width(); xx += 3) colours.insert(shot.pixel(xx, yy));
    EXPECT_GT(colours.size(), 200);
}
