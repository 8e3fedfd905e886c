/*
 * Creates the property frame through its registered class and checks its labels, the limits of the
 * duration field and when typed input takes effect.
 */
#include "slideshow/editors/TransitionPropertyFrameUnit.h"
#include "ui/controls/TavoSpinEdit.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace lumivox;

TEST(TransitionPropertyFrame, ShowsTheDurationInSeconds)
{
    UnitList units;
    units.append({&TransitionPropertyFrameUnit(), 1});
    // Has to come before the frame class is looked up below.
    units.initialize();
    // The frame is created without a parent, so the unique_ptr is its sole owner.
    std::unique_ptr<QWidget> owner(TTransitionPlugin::staticClass().GetPropertyFrameClass()->CreateFrame(nullptr));
    auto *frame = qobject_cast<TTransitionPropertyFrame *>(owner.get());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->size(), QSize(225, 39));
    EXPECT_EQ(frame->Label1->text(), QStringLiteral("Dauer der Überblendung: "));
    EXPECT_EQ(frame->Label2->text(), QStringLiteral("s"));
    TTavoSpinEdit *edit = frame->DurationEdit;
    EXPECT_EQ(edit->objectName(), QStringLiteral("DurationEdit"));
    EXPECT_DOUBLE_EQ(edit->GetValue(), 0.1);
    EXPECT_DOUBLE_EQ(edit->GetMinValue(), 0.1);
    EXPECT_DOUBLE_EQ(edit->GetMaxValue(), 9999);
    EXPECT_DOUBLE_EQ(edit->GetIncrement(), 0.5);

    frame->show();
    // The keys below go to the focus widget, so the window has to be on screen before focus is
    // set.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    QSignalSpy changes(edit, &TTavoSpinEdit::changed);
    edit->setFocus();
    // With the old text selected, the 3 replaces it instead of being added to it.
    edit->findChild<QLineEdit *>()->selectAll();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_3);
    // Typing alone changes nothing; Return takes the value.
    EXPECT_EQ(changes.count(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_DOUBLE_EQ(edit->GetValue(), 3.0);
    // One step adds the increment: 3.0 + 0.5.
    edit->stepBy(1);
    EXPECT_DOUBLE_EQ(edit->GetValue(), 3.5);
}
