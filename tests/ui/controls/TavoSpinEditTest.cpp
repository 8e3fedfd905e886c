/*
 * Checks a numeric spin edit: when typed text becomes a value, how values outside the range are
 * clamped and explained, and how text is read and formatted by locale. Most tests feed key and
 * focus events directly to the widget, then compare the text, the value, the number of changed
 * signals and the open balloons. The fixture registers the creator for balloon hints and makes
 * German the default locale, which the expected texts depend on. Typing, committing and showing
 * the balloon are separate steps, so tests drain the event queue before they look for a balloon.
 */
#include "core/object/InterfaceFactoryInt.h"
#include "support/TestSupport.h"
#include "ui/controls/BalloonHintWindow.h"
#include "ui/controls/NotifyHintImp.h"
#include "ui/controls/TavoSpinEdit.h"

#include "OpenBalloons.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <cmath>

using namespace lumivox;
using lumivox::test::openBalloons;

namespace {

// Sends the key to the given widget whether or not it has the focus, so the window need not be
// shown.
void press(QWidget *w, int key, const QString &text = {})
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &down);
    QApplication::sendEvent(w, &up);
}

// Replaces the text the way a user would: End, Backspace, then the keys.
void retype(TTavoSpinEdit &spin, const QString &text)
{
    // Backspace deletes to the left, so the cursor has to stand behind the last character first.
    // One Backspace is then sent for each character the text had at the start.
    press(&spin, Qt::Key_End);
    for (qsizetype i = spin.text().size(); i > 0; --i) press(&spin, Qt::Key_Backspace);
    // For digits, letters in upper case and the comma, the Qt key code equals the character's
    // Unicode value.
    for (QChar c : text) press(&spin, c.toUpper().unicode(), QString(c));
}

// Only the event is sent; no other widget takes the focus. The Tab reason marks a real leaving,
// unlike the popup reason used further down.
void leave(QWidget *w)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &out);
}

// Writes into the inner line edit and goes past the key handling, so texts that could not be typed
// can be tried too.
void setRawText(TTavoSpinEdit &spin, const QString &text)
{
    spin.findChild<QLineEdit *>()->setText(text);
}

class TavoSpinEditTest : public test::CoreFixture {
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        GetInterfaceFactory()->RegisterCreator(INotifyHint::iid, make<TIBalloonHintCreator>(), thisModuleHandle());
        // Set before the edit is created, because a widget takes up the default locale when it is
        // constructed.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        spin = std::make_unique<TTavoSpinEdit>();
        spin->resize(80, 24);
        QObject::connect(spin.get(), &TTavoSpinEdit::changed, [this] { ++changes; });
    }
    void TearDown() override
    {
        // The edit goes first, then any balloons it left open, and their deferred deletion is
        // carried out before the core is taken down.
        spin.reset();
        for (TBalloonHintWindow *b : openBalloons()) b->cancel();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The default locale belongs to the whole process, so German must not carry over into
        // later tests.
        QLocale::setDefault(QLocale::c());
        CoreFixture::TearDown();
    }

    std::unique_ptr<TTavoSpinEdit> spin;
    int changes = 0;
};

} // namespace

// Enter reports even when the value is still 42, so the second press raises the count to 2.
// Leaving reports only a value not yet reported, so it adds nothing.
TEST_F(TavoSpinEditTest, TypingDoesNotCommitEnterDoesAndEnterAgainIsForced)
{
    retype(*spin, "42");
    EXPECT_EQ(changes, 0);
    press(spin.get(), Qt::Key_Return, "\r");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(spin->GetValue(), 42);
    press(spin.get(), Qt::Key_Return, "\r");
    EXPECT_EQ(changes, 2);
    leave(spin.get());
    EXPECT_EQ(changes, 2);
}

TEST_F(TavoSpinEditTest, LeavingCommitsOnceAndOnlyOnChange)
{
    retype(*spin, "7");
    leave(spin.get());
    EXPECT_EQ(changes, 1);
    // The 7 has been reported, so a second leaving without any edit stays silent.
    leave(spin.get());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(spin->GetValue(), 7);
}

TEST_F(TavoSpinEditTest, OutOfRangeValueIsClampedWithOneBalloon)
{
    // Each row gives the limits, the typed text and the way of committing, then the clamped text,
    // the value and the message. An integer edit rounds its limits with halves going to the even
    // neighbour: 0.5 becomes 0 and 2.5 becomes 2, so 9 is cut to 2 and the message names 0 and 2.
    // The floating point row keeps 0.5 and shows it with two decimals as 0,50.
    struct Case {
        const char *name;
        TValueType type;
        double min, max;
        const char *typed;
        bool byEnter;
        const char *text;
        double value;
        const char *message;
    } cases[] = {
        {"integer, leaving", TValueType::vtInteger, 0, 100, "120", false, "100", 100,
         "Der einzugebende Wert muß zwischen 0 und 100 liegen."},
        {"integer, Enter", TValueType::vtInteger, 0, 100, "120", true, "100", 100,
         "Der einzugebende Wert muß zwischen 0 und 100 liegen."},
        {"integer limits round halves to even", TValueType::vtInteger, 0.5, 2.5, "9", false, "2", 2,
         "Der einzugebende Wert muß zwischen 0 und 2 liegen."},
        {"floating point", TValueType::vtFloat, 0.5, 2.5, "0,1", false, "0,50", 0.5,
         "Der einzugebende Wert muß zwischen 0,50 und 2,50 liegen."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto edit = std::make_unique<TTavoSpinEdit>();
        int count = 0;
        QObject::connect(edit.get(), &TTavoSpinEdit::changed, [&] { ++count; });
        edit->SetValueType(c.type);
        edit->SetMinValue(c.min);
        edit->SetMaxValue(c.max);
        edit->resize(80, 24);
        retype(*edit, c.typed);
        if (c.byEnter) press(edit.get(), Qt::Key_Return, "\r");
        else leave(edit.get());
        // Queued work has to run before the balloons are counted, so that a second balloon waiting
        // behind the first would be noticed.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(edit->text(), c.text);
        EXPECT_EQ(edit->GetValue(), c.value);
        EXPECT_EQ(count, 1);
        const QList<TBalloonHintWindow *> balloons = openBalloons();
        ASSERT_EQ(balloons.size(), 1);
        EXPECT_EQ(balloons[0]->content().text, QString::fromUtf8(c.message));
        EXPECT_EQ(balloons[0]->content().header, "");
        EXPECT_EQ(balloons[0]->content().timeout, 3000);
        EXPECT_EQ(balloons[0]->requestedPosition(), TBalloonPosition::bpRightDown);
        // The edit is 80 x 24, so the balloon points at its lower right corner.
        EXPECT_EQ(balloons[0]->anchor(), edit->mapToGlobal(QPoint(80, 24)));
        // Closed here so that the next row finds only its own balloon.
        balloons[0]->cancel();
    }
}

// The clamping itself still works: 1FF is 511, above the limit of 255, and becomes FF. Only the
// explanation is left out.
TEST_F(TavoSpinEditTest, HexadecimalEditsShowNoRangeBalloon)
{
    spin->SetValueType(TValueType::vtHex);
    spin->SetMinValue(0);
    spin->SetMaxValue(255);
    retype(*spin, "1FF");
    leave(spin.get());
    QCoreApplication::processEvents();
    EXPECT_EQ(spin->text(), "FF");
    EXPECT_TRUE(openBalloons().isEmpty());
}

TEST_F(TavoSpinEditTest, WithOcmChangeEveryKeyCommits)
{
    spin->SetChangeModes(TOnChangeMode::ocmChange);
    // No Enter and no leaving follow, so the value of 57 comes from the keys alone.
    retype(*spin, "57");
    // Backspace and the two digits each report.
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(spin->GetValue(), 57);
}

TEST_F(TavoSpinEditTest, ChangeModesWithoutOcmChangeDropTheCheckOnChange)
{
    EXPECT_EQ(spin->GetCheckOptions(), TCheckOptions(TCheckOption::coCheckOnChange) | TCheckOption::coCheckOnExit);
    // Setting the change modes also edits the check options: without ocmChange the check on change
    // goes, while the check on exit stays. Code that wants both has to set the options after the
    // modes.
    spin->SetChangeModes(TOnChangeMode::ocmReturn);
    EXPECT_EQ(spin->GetCheckOptions(), TCheckOptions(TCheckOption::coCheckOnExit));
}

TEST_F(TavoSpinEditTest, TextsWithSuffixesReadInTheLocale)
{
    // The locale decides what a dot means. In German it groups digits, so "1.5 s" reads as 15,
    // while in French both the dot and the comma work as the decimal sign. A blank text is 0. Text
    // that is no number, such as "abc" or "1,2,3", gives the minimum, -3 here.
    struct Case {
        QLocale locale;
        const char *text;
        double value;
    } cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), "1,5 s", 1.5},
        {QLocale(QLocale::German, QLocale::Germany), "1.234,5 s", 1234.5},
        {QLocale(QLocale::German, QLocale::Germany), "1.5 s", 15},
        {QLocale(QLocale::English, QLocale::UnitedStates), "1,234.5 s", 1234.5},
        {QLocale(QLocale::French, QLocale::France), "1.5 s", 1.5},
        {QLocale(QLocale::French, QLocale::France), "1,5 s", 1.5},
        {QLocale(QLocale::German, QLocale::Germany), "  ", 0},
        {QLocale(QLocale::German, QLocale::Germany), "-2,25 s", -2.25},
        {QLocale(QLocale::German, QLocale::Germany), "abc", -3},
        {QLocale(QLocale::German, QLocale::Germany), "1,2,3", -3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        SCOPED_TRACE(c.locale.name().toStdString());
        TTavoSpinEdit edit;
        // The edit's own locale overrides the German default of the fixture.
        edit.setLocale(c.locale);
        edit.SetValueType(TValueType::vtFloat);
        edit.SetMinValue(-3);
        edit.SetMaxValue(5000);
        edit.SetSuffix("s");
        setRawText(edit, c.text);
        EXPECT_EQ(edit.GetValue(), c.value);
    }
    TTavoSpinEdit edit;
    edit.SetValueType(TValueType::vtFloat);
    edit.SetSuffix("s");
    setRawText(edit, "-");
    EXPECT_EQ(edit.GetValue(), 0);
    // A lone minus sign reads as negative zero. It compares equal to 0, so the sign bit has to be
    // tested separately.
    EXPECT_TRUE(std::signbit(edit.GetValue()));
}

TEST_F(TavoSpinEditTest, SuffixBuildsTheDisplayFormat)
{
    // In the format the comma asks for digit grouping and the zeros behind the dot are the
    // decimals; both signs are placeholders, whatever the locale. With ",0.00 s" the value 1234.5
    // becomes "1.234,50 s" in German. With no decimals the dot stays in the format but does not
    // appear in the text.
    struct Case {
        QLocale locale;
        int decimals;
        double value;
        const char *format;
        const char *text;
    } cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), 2, 1.5, ",0.00 s", "1,50 s"},
        {QLocale(QLocale::German, QLocale::Germany), 2, 1234.5, ",0.00 s", "1.234,50 s"},
        {QLocale(QLocale::English, QLocale::UnitedStates), 1, 1234.5, ",0.0 s", "1,234.5 s"},
        {QLocale(QLocale::German, QLocale::Germany), 0, 3, ",0. s", "3 s"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        TTavoSpinEdit edit;
        edit.setLocale(c.locale);
        edit.SetValueType(TValueType::vtFloat);
        edit.SetDecimal(c.decimals);
        edit.SetSuffix("s");
        EXPECT_EQ(edit.GetDisplayFormat(), c.format);
        edit.SetValue(c.value);
        EXPECT_EQ(edit.text(), c.text);
        // Reading back has to undo the suffix and the separators that formatting put in.
        EXPECT_EQ(edit.GetValue(), c.value);
    }
}

TEST_F(TavoSpinEditTest, SpinButtonsUseTheCustomIncrementAndReportOnce)
{
    spin->SetValueType(TValueType::vtFloat);
    int tops = 0;
    QObject::connect(spin.get(), &TTavoSpinEdit::topClick, [&] { ++tops; });
    // The callback returns the new value itself, not a step to add: one step up from 1 gives 1 * 2
    // + 0.25 = 2.25.
    spin->SetOnCustomIncrement([](TTavoSpinEdit *, double current, bool up) { return up ? current * 2 + 0.25 : 0; });
    spin->SetValue(1);
    // Setting the start value may have been counted, so the count begins anew before the step.
    changes = 0;
    spin->stepBy(1);
    EXPECT_EQ(spin->GetValue(), 2.25);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(tops, 1);

    // In a read-only edit a step changes neither the value nor the count.
    spin->setReadOnly(true);
    spin->stepBy(1);
    EXPECT_EQ(spin->GetValue(), 2.25);
    EXPECT_EQ(changes, 1);
}

TEST_F(TavoSpinEditTest, SpinButtonsStayInsideTheRange)
{
    spin->SetMinValue(0);
    spin->SetMaxValue(10);
    spin->SetIncrement(4);
    // Three steps of 4 would add 12 and pass the maximum, so the value stops at 10. Four steps
    // down would then reach -6 and stop at 0.
    spin->stepBy(3);
    EXPECT_EQ(spin->GetValue(), 10);
    spin->stepBy(-4);
    EXPECT_EQ(spin->GetValue(), 0);
}

// Enter in a dialog: the edit keeps it only in Enter-commit mode; otherwise
// it commits the value and the key goes on to the dialog's default button.
TEST_F(TavoSpinEditTest, EnterReachesTheDefaultButtonUnlessEnterCommits)
{
    struct Case {
        TOnChangeModes modes;
        bool buttonClicked;
    } cases[] = {
        {TOnChangeModes(TOnChangeMode::ocmReturn) | TOnChangeMode::ocmLooseFocus, false},
        {TOnChangeModes(TOnChangeMode::ocmLooseFocus), true},
        {TOnChangeModes(TOnChangeMode::ocmChange), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.modes));
        QDialog dialog;
        // This spin and the counter below hide the fixture's members of the same names. The dialog
        // owns the edit and the button.
        auto *spin = new TTavoSpinEdit(&dialog);
        spin->SetMinValue(0);
        spin->SetMaxValue(100);
        spin->SetChangeModes(c.modes);
        auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->setDefault(true);
        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(spin);
        layout->addWidget(ok);
        int clicks = 0, changes = 0;
        QObject::connect(ok, &QPushButton::clicked, [&] { ++clicks; });
        QObject::connect(spin, &TTavoSpinEdit::changed, [&] { ++changes; });
        dialog.show();
        // Keyboard focus needs a window that is on screen, and the keys below go to whichever
        // widget holds it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        spin->setFocus();
        // Here the keys take the real route through the focus widget, which may be the spin edit's
        // inner line edit. Only so can an Enter the edit does not keep travel up to the dialog and
        // its default button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_7);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(clicks, c.buttonClicked ? 1 : 0);
        // At least one, because with ocmChange the digit reports before Enter is pressed, and the
        // other modes report at Enter.
        EXPECT_GE(changes, 1);
        EXPECT_EQ(spin->GetValue(), 7);
    }
}

// The size hint leaves room for the widest value with prefix and suffix.
TEST_F(TavoSpinEditTest, SizeHintFitsTheWidestValueWithPrefixAndSuffix)
{
    TTavoSpinEdit spin;
    spin.SetValueType(TValueType::vtFloat);
    spin.SetDecimal(2);
    // The minus sign makes the lower limit one character longer than the upper one, so this is the
    // text the hint has to fit.
    spin.SetMinValue(-1000000);
    spin.SetMaxValue(1000000);
    spin.SetPrefix(QStringLiteral("ca. "));
    spin.SetSuffix(QStringLiteral("Sekunden"));
    const QFontMetrics fm(spin.font());
    const int text = fm.horizontalAdvance(QStringLiteral("ca. -1.000.000,00 Sekunden"));
    // Strictly greater, since the frame and the spin buttons need room beside the text.
    EXPECT_GT(spin.sizeHint().width(), text);
    EXPECT_GT(spin.minimumSizeHint().width(), text);
    QLineEdit *edit = spin.findChild<QLineEdit *>();
    spin.resize(spin.sizeHint());
    spin.show();
    EXPECT_GE(edit->width(), fm.horizontalAdvance(QStringLiteral("-1.000.000,00 Sekunden")));
}

// A context menu taking the focus is no leaving of the field: no commit
// and no range balloon, which would sit over the menu.
TEST_F(TavoSpinEditTest, FocusToAPopUpNeitherCommitsNorShowsTheRangeBalloon)
{
    TTavoSpinEdit spin;
    spin.SetMinValue(0);
    spin.SetMaxValue(100);
    spin.SetCheckOptions(TCheckOption::coCheckOnChange | TCheckOption::coCheckOnExit);
    // Set before the signal is connected, so only what the focus events cause is counted.
    setRawText(spin, QStringLiteral("120"));
    int changes = 0;
    QObject::connect(&spin, &TTavoSpinEdit::changed, [&] { ++changes; });
    // The popup reason is the one difference from leave(). The 120 has to stay in the field
    // uncorrected, although it lies above the maximum and the check on exit is switched on.
    QFocusEvent toMenu(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(&spin, &toMenu);
    QCoreApplication::processEvents();
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(openBalloons().isEmpty());
    EXPECT_EQ(spin.text(), QStringLiteral("120"));
    // Leaving for real still clamps and explains.
    leave(&spin);
    QCoreApplication::processEvents();
    EXPECT_EQ(spin.GetValue(), 100);
    EXPECT_EQ(openBalloons().size(), 1);
}
