/*
 * Checks the helpers that set widgets quietly, switch whole branches on and off, line up columns,
 * place a control in a rectangle and build a control's path. The tests share no state: each makes
 * its own widgets, calls a helper and compares the outcome with fixed values. In the alignment
 * tests the outer list holds columns and the inner lists hold rows, so a column's width decides
 * where the next one starts.
 */
#include "support/TestSupport.h"
#include "ui/controls/GUITools.h"
#include "ui/controls/TavoSpinEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace lumivox;

TEST(SilentSetters, AssignWithoutSignalsAndLeaveSignalsOnAfterwards)
{
    QWidget form;
    auto *edit = new QLineEdit(&form);
    auto *check = new QCheckBox(&form);
    auto *radio = new QRadioButton(&form);
    auto *combo = new QComboBox(&form);
    combo->addItems({"a", "b", "c"});
    auto *spin = new TTavoSpinEdit(&form);
    int emitted = 0;
    // One counter serves all the signals, so a single zero further down covers all five setters.
    const auto count = [&] { ++emitted; };
    QObject::connect(edit, &QLineEdit::textChanged, count);
    QObject::connect(check, &QCheckBox::toggled, count);
    QObject::connect(check, &QCheckBox::stateChanged, count);
    QObject::connect(radio, &QRadioButton::toggled, count);
    QObject::connect(combo, &QComboBox::currentIndexChanged, count);
    QObject::connect(spin, &TTavoSpinEdit::changed, count);

    SetEditTextSilently(edit, "Text");
    SetCheckedSilently(check, true);
    SetRadioCheckedSilently(radio, true);
    SetItemIndexSilently(combo, 2);
    SetSpinValueSilently(spin, 17);
    EXPECT_EQ(emitted, 0);
    EXPECT_EQ(edit->text(), "Text");
    EXPECT_TRUE(check->isChecked());
    EXPECT_TRUE(radio->isChecked());
    EXPECT_EQ(combo->currentIndex(), 2);
    EXPECT_EQ(spin->GetValue(), 17);

    // A user change afterwards is reported as usual; the spin edit counts
    // the silent value as already reported.
    for (QObject *o : std::initializer_list<QObject *>{edit, check, radio, combo, spin})
        EXPECT_FALSE(o->signalsBlocked());
    // The same value again is no change, so the count stays at 0.
    spin->SetValue(17);
    EXPECT_EQ(emitted, 0);
    check->setChecked(false);
    // The check box is connected twice, to toggled and to stateChanged, so one change counts 2.
    EXPECT_EQ(emitted, 2);
}

TEST(SetEnabledRecursive, ReachesEveryChildAndRestoresThemAll)
{
    QWidget form;
    auto *panel = new QFrame(&form);
    auto *inner = new QFrame(panel);
    auto *edit = new QLineEdit(inner);
    auto *label = new QLabel(&form);

    SetEnabledRecursive(panel, false);
    EXPECT_FALSE(panel->isEnabled());
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_TRUE(edit->testAttribute(Qt::WA_ForceDisabled)); // disabled itself, not only through its parent
    EXPECT_TRUE(label->isEnabled());

    SetEnabledRecursive(panel, true);
    EXPECT_TRUE(inner->isEnabled());
    EXPECT_TRUE(edit->isEnabled());
    // A null root is accepted and does nothing.
    SetEnabledRecursive(nullptr, true);
}

TEST(AlignControlRows, EditsStartFourPixelsAfterTheWidestLabel)
{
    QWidget form;
    auto *label1 = new QLabel(&form);
    auto *label2 = new QLabel(&form);
    auto *widthEdit = new QLineEdit(&form);
    auto *heightEdit = new QLineEdit(&form);
    label1->setGeometry(10, 10, 50, 20);
    label2->setGeometry(10, 40, 80, 20);
    widthEdit->setGeometry(200, 10, 60, 20);
    heightEdit->setGeometry(200, 40, 70, 20);

    // The label column starts at 10 and takes its widest width, 80, so it ends at 90 and the edits
    // start at 90 + 4 = 94. The edits share a width too, the larger of 60 and 70. Vertical
    // positions and heights stay untouched.
    AlignControlGrid({{label1, label2}, {widthEdit, heightEdit}});
    EXPECT_EQ(label1->geometry(), QRect(10, 10, 80, 20));
    EXPECT_EQ(label2->geometry(), QRect(10, 40, 80, 20));
    EXPECT_EQ(widthEdit->geometry(), QRect(94, 10, 70, 20));
    EXPECT_EQ(heightEdit->geometry(), QRect(94, 40, 70, 20));

    // A single column stays as it is.
    AlignControlColumns({label1});
    EXPECT_EQ(label1->geometry(), QRect(10, 10, 80, 20));
}

TEST(AlignControlRows, LimitsScaleAndRightAnchorsKeepTheRightEdge)
{
    QWidget form;
    auto *label = new QLabel(&form);
    auto *edit = new QLineEdit(&form);
    auto *button = new QLabel(&form);
    label->setGeometry(0, 0, 30, 20);
    edit->setGeometry(100, 0, 50, 20);
    button->setGeometry(300, 0, 20, 20);

    // MinWidth 120 at 192 dpi is 60 on the 96 dpi test screen; the edit is
    // anchored right, so it grows to keep its right edge at 150.
    TControlAlignInfoArrayArray infos = {
        {MakeControlAlignInfo(label, 120, 0, TAnchorKind::akLeft, 192, true)},
        {MakeControlAlignInfo(edit, 0, 0, TAnchors(TAnchorKind::akLeft) | TAnchorKind::akRight, 0, true)},
        {MakeControlAlignInfo(button, 0, 10, TAnchorKind::akLeft, 0, false)},
    };
    // The label grows from 30 to its minimum of 60, so the edit starts at 60 + 2 = 62. Its right
    // edge stays at 100 + 50 = 150, which leaves a width of 88. The button follows at 150 + 2 =
    // 152 and is cut from 20 to its maximum of 10. A limit of 0 means no limit.
    AlignControlRows(infos, 2);
    EXPECT_EQ(label->geometry(), QRect(0, 0, 60, 20));
    EXPECT_EQ(edit->geometry(), QRect(62, 0, 88, 20));
    EXPECT_EQ(button->geometry(), QRect(152, 0, 10, 20));
}

TEST(PlaceControlInRect, AnchorsTable)
{
    // Anchor 1 centres: 10 + (100 - 30) / 2 = 45 and 20 + (50 - 10) / 2 = 40. Anchors 2 to 5 are
    // the corners, top left, top right, bottom left and bottom right, while 0 and 6 leave the
    // control where it was. For the width of 103 the half of -3 is -1, so x becomes 9 and not 8.
    const QRect rect(10, 20, 100, 50);
    struct Case {
        int anchor;
        QSize size;
        QPoint expected;
    } cases[] = {
        {0, {30, 10}, {1, 1}},   {1, {30, 10}, {45, 40}}, {2, {30, 10}, {10, 20}}, {3, {30, 10}, {80, 20}},
        {4, {30, 10}, {10, 60}}, {5, {30, 10}, {80, 60}}, {6, {30, 10}, {1, 1}},
        // Wider than the rectangle: the half difference truncates toward zero.
        {1, {103, 10}, {9, 40}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.anchor);
        QWidget w;
        w.setGeometry(QRect(QPoint(1, 1), c.size));
        PlaceControlInRect(rect, static_cast<std::uint8_t>(c.anchor), &w);
        EXPECT_EQ(w.pos(), c.expected);
        EXPECT_EQ(w.size(), c.size);
    }
}

// Only forms and frames marked as owners add a name between the root and the control. Panel1 is a
// plain frame and is passed over, as is the unnamed inner frame.
TEST(GetControlPath, FollowsFormsAndMarkedFrames)
{
    QDialog form;
    form.setObjectName("Form1");
    auto *panel = new QFrame(&form);
    panel->setObjectName("Panel1");
    auto *edit = new QLineEdit(panel);
    edit->setObjectName("Edit1");
    auto *frame = new QFrame(panel);
    frame->setObjectName("Frame1");
    MarkAsOwner(frame);
    auto *inner = new QFrame(frame);
    auto *edit2 = new QLineEdit(inner);
    edit2->setObjectName("Edit2");

    EXPECT_EQ(GetControlPath(&form), "Form1");
    EXPECT_EQ(GetControlPath(edit), "Form1.Edit1");
    EXPECT_EQ(GetControlPath(edit2), "Form1.Frame1.Edit2");
    EXPECT_EQ(GetControlPath(nullptr), "");

    // Declared after its parent, the child is destroyed first, so the form never tries to delete
    // an object on the stack.
    QDialog child(&form);
    child.setObjectName("Dialog1");
    EXPECT_EQ(GetControlPath(&child), "Form1.Dialog1");
}

TEST(AlignControlRows, RightAnchoredControlKeepsItsMinimumWidthBehindLongLabels)
{
    QWidget form;
    auto *label = new QLabel(&form);
    auto *edit = new QLineEdit(&form);
    label->setGeometry(0, 0, 40, 20);
    edit->setGeometry(50, 0, 100, 20);
    SetControlAnchors(edit, TAnchors(TAnchorKind::akLeft) | TAnchorKind::akRight);

    // A translated label wider than the room left of the anchored edge.
    label->resize(200, 20);
    // The edit has to start at 200 + 4 = 204, but its anchored right edge lies at 50 + 100 = 150.
    // The width left would be -54, so the minimum size hint takes over and the right edge gives
    // way.
    AlignControlGrid({TControlArray{label}, TControlArray{edit}});
    EXPECT_EQ(edit->x(), 204);
    EXPECT_GT(edit->minimumSizeHint().width(), 0);
    EXPECT_EQ(edit->width(), edit->minimumSizeHint().width());
}
