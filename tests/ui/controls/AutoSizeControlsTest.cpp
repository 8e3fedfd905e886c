/*
 * Checks the controls that size themselves to their caption, and the frame for choosing a
 * resolution or full screen. The size tests run one template over the check box and the radio
 * button and compute the expected size from the font's own metrics, so that they do not depend on
 * one particular font. The frame tests send mouse and key events to a shown form and count the
 * changed signal, which separates choices made by the user from those set silently by code.
 */
#include "support/TestSupport.h"
#include "ui/controls/AutoSizeControls.h"
#include "ui/controls/ChooseResolutionAndFullScreen.h"
#include "ui/controls/GUITools.h"
#include "ui/controls/TavoSpinEdit.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <cmath>

using namespace lumivox;

namespace {

// Measures one line the way the control shows it: with TextShowMnemonic the ampersand takes no
// room, so "&Speichern" is as wide as "Speichern".
int textWidth(const QWidget *w, const QString &line)
{
    return QFontMetrics(w->font()).boundingRect(QRect(), Qt::TextShowMnemonic, line).width();
}

template <class Button>
void checkCaptionSizes()
{
    QWidget form;
    auto *button = new Button(&form);
    button->move(7, 9);
    const int lineSpacing = QFontMetrics(button->font()).lineSpacing();
    struct Case {
        const char *caption;
        int formPixelsPerInch; // the test screen has 96
        // -1 marks a caption without visible text, for which a fixed size of 13 x 13 is expected
        // instead of a measured one.
        int widestLine;        // index into the caption's lines
    } cases[] = {
        {"   ", 96, -1},
        {"", 96, -1},
        {"Abc", 96, 0},
        {"Abc", 48, 0}, // designed at 48 pixels per inch: twice as large on the screen
        {"Kurz\nDie längere Zeile", 96, 1},
        {"&Speichern", 96, 0},
    };
    // The expected sizes below put in 96 as the screen's value, so with any other value the table
    // would not hold and the test stops here.
    ASSERT_EQ(ScreenPixelsPerInch(), 96);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.caption << "\" at " << c.formPixelsPerInch);
        // Set before the caption, so that the sizing done for the caption already uses the form's
        // value.
        SetFormPixelsPerInch(&form, c.formPixelsPerInch);
        const QString caption = QString::fromUtf8(c.caption);
        button->SetCaption(caption);
        EXPECT_EQ(button->pos(), QPoint(7, 9)) << "left and top stay";
        if (c.widestLine < 0) {
            EXPECT_EQ(button->size(), QSize(13, 13));
            continue;
        }
        const QStringList lines = caption.split(u'\n');
        // Screen over form resolution. A form at 48 gives the factor 2, so a text 21 pixels wide
        // needs ceil(42) + 25 = 67 pixels; at 96 the factor is 1 and the same text needs 46.
        const double f = 96.0 / c.formPixelsPerInch;
        const int m = textWidth(button, lines[c.widestLine]);
        EXPECT_EQ(button->width(), int(std::ceil(m * f)) + 25);
        // The height counts all lines, the width only the widest. With a line spacing of 14 at
        // factor 1, one line gives max(17, 14 + 2) = 17 and two lines give max(17, 28 + 2) = 30.
        EXPECT_EQ(button->height(), std::max(17, int(std::ceil(int(lines.size()) * lineSpacing * f)) + 2));
    }
    SetFormPixelsPerInch(&form, 0);

    // A larger font and switching AutoSize back on size the control again.
    button->SetCaption(QStringLiteral("Abc"));
    const int before = button->width();
    // While AutoSize is off, the control must keep the 5 x 5 given by hand even when the font
    // grows. Switching it on has to measure at once, with the font that is set by then.
    button->SetAutoSize(false);
    button->resize(5, 5);
    QFont f = button->font();
    f.setPointSize(f.pointSize() * 2);
    button->setFont(f);
    EXPECT_EQ(button->size(), QSize(5, 5));
    button->SetAutoSize(true);
    EXPECT_GT(button->width(), before);
}

} // namespace

TEST(AdjustCaptionSize, CheckBoxSizesTable)
{
    checkCaptionSizes<TAutoSizeCheckBox>();
}

TEST(AdjustCaptionSize, RadioButtonSizesTable)
{
    checkCaptionSizes<TAutoSizeRadioButton>();
}

TEST(AdjustCaptionSize, TransparentOnlyWhenAskedFor)
{
    TAutoSizeCheckBox box(QStringLiteral("Text"));
    EXPECT_FALSE(box.Transparent());
    // autoFillBackground is Qt's own switch for filling the background and has to follow
    // Transparent in reverse.
    EXPECT_TRUE(box.autoFillBackground());
    box.SetTransparent(true);
    EXPECT_FALSE(box.autoFillBackground());
}

class ResolutionFrameFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new TChooseResolutionFrame3(&form);
        form.resize(400, 200);
        // Connected after the frame is built but before the form is shown: signals sent while
        // showing and aligning are counted, and the first test expects none.
        QObject::connect(frame, &TChooseResolutionFrame::changed, [this] { ++changes; });
        form.show();
        QApplication::processEvents(); // the deferred alignment of the edits
    }

    void typeWidth(const QString &text)
    {
        // The first key replaces the selected text and Return ends the input. A whole typed number
        // therefore counts as one change of the edit, not as one per digit.
        frame->WidthEdit->setFocus();
        frame->WidthEdit->selectAll();
        QTest::keyClicks(frame->WidthEdit, text);
        QTest::keyClick(frame->WidthEdit, Qt::Key_Return);
    }

    QWidget form;
    TChooseResolutionFrame3 *frame = nullptr;
    int changes = 0;
};

TEST_F(ResolutionFrameFixture, StartsAt640x480WithEditsAlignedToTheLabels)
{
    EXPECT_EQ(frame->Width(), 640);
    EXPECT_EQ(frame->Height(), 480);
    EXPECT_TRUE(frame->Res640x480->isChecked());
    EXPECT_EQ(frame->WidthEdit->GetValue(), 640);
    EXPECT_EQ(frame->ResUser->text(), QStringLiteral("Eigene Auflösung:"));
    EXPECT_EQ(frame->Label1->text(), QStringLiteral("Breite:"));
    EXPECT_EQ(frame->Label2->text(), QStringLiteral("Höhe:"));
    EXPECT_EQ(frame->rbFullScreen->text(), QStringLiteral("Vollbild"));
    // Both edits start 4 pixels right of whichever label reaches further, so they stand in one
    // column whatever the font makes of the label widths.
    const int labels = std::max(frame->Label1->x() + frame->Label1->width(), frame->Label2->x() + frame->Label2->width());
    EXPECT_EQ(frame->WidthEdit->x(), labels + 4);
    EXPECT_EQ(frame->HeightEdit->x(), labels + 4);
    EXPECT_EQ(frame->WidthEdit->GetMinValue(), 20);
    EXPECT_EQ(frame->WidthEdit->GetMaxValue(), 9999);
    EXPECT_EQ(changes, 0);
}

TEST_F(ResolutionFrameFixture, PresetThenTypedWidthChecksTheCustomChoice)
{
    // Clicks near the left edge at half height, where the round mark stands. The centre of the
    // widget, which is Qt's default, could lie outside the part that reacts.
    QTest::mouseClick(frame->Res800x600, Qt::LeftButton, {}, QPoint(5, frame->Res800x600->height() / 2));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(frame->Width(), 800);
    EXPECT_EQ(frame->Height(), 600);
    EXPECT_EQ(frame->HeightEdit->GetValue(), 600);

    // 801 replaces the preset's 800 while its height of 600 stays, and the custom choice takes
    // over from the preset. That raises the count by two; the next typed width raises it by one.
    typeWidth(QStringLiteral("801"));
    EXPECT_TRUE(frame->ResUser->isChecked());
    EXPECT_FALSE(frame->Res800x600->isChecked());
    EXPECT_EQ(frame->Width(), 801);
    EXPECT_EQ(frame->Height(), 600);
    EXPECT_EQ(changes, 3) << "the custom choice's click and the edit's change";

    // With the custom choice already checked only the edit tells.
    typeWidth(QStringLiteral("1000"));
    EXPECT_EQ(frame->Width(), 1000);
    EXPECT_EQ(changes, 4);
}

TEST_F(ResolutionFrameFixture, SetResolutionSilentlyTellsNobody)
{
    // The size picks the button: 1024 x 768 has one of its own, while 333 x 222 has none and falls
    // to the custom choice. The last argument asks for full screen and wins over the size, so 800
    // x 600 with true checks rbFullScreen.
    SetResolutionSilently(frame, 1024, 768, false);
    EXPECT_TRUE(frame->Res1024x768->isChecked());
    EXPECT_EQ(frame->WidthEdit->GetValue(), 1024);
    EXPECT_EQ(frame->HeightEdit->GetValue(), 768);
    EXPECT_EQ(changes, 0);

    SetResolutionSilently(frame, 333, 222, false);
    EXPECT_TRUE(frame->ResUser->isChecked());
    EXPECT_EQ(frame->Width(), 333);

    SetResolutionSilently(frame, 800, 600, true);
    EXPECT_TRUE(frame->FullScreen());
    EXPECT_TRUE(frame->rbFullScreen->isChecked());
    EXPECT_FALSE(frame->OwnResPanel->isEnabled());
    EXPECT_EQ(changes, 0);
    // Full screen asked for twice stays on.
    frame->SetFullScreen(true);
    EXPECT_TRUE(frame->FullScreen());
    EXPECT_TRUE(frame->rbFullScreen->isChecked());
    // Unlike the silent function, the frame's own setter sends the signal, even though the value
    // was already true.
    EXPECT_EQ(changes, 1);
}

TEST_F(ResolutionFrameFixture, FullScreenDisablesTheCustomPanel)
{
    QTest::mouseClick(frame->rbFullScreen, Qt::LeftButton, {}, QPoint(5, frame->rbFullScreen->height() / 2));
    EXPECT_TRUE(frame->FullScreen());
    EXPECT_EQ(changes, 1);
    // The casts give the list one element type, which the loop needs because the edits and the
    // label are pointers to other classes.
    for (QWidget *w : {frame->OwnResPanel, static_cast<QWidget *>(frame->WidthEdit),
                       static_cast<QWidget *>(frame->HeightEdit), static_cast<QWidget *>(frame->Label1)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

    // A preset click has to undo both effects of full screen: the state itself and the disabled
    // edits.
    QTest::mouseClick(frame->Res1280x1024, Qt::LeftButton, {}, QPoint(5, frame->Res1280x1024->height() / 2));
    EXPECT_FALSE(frame->FullScreen());
    EXPECT_TRUE(frame->WidthEdit->isEnabled());
    EXPECT_EQ(frame->Width(), 1280);
}
