/*
 * Checks the crash dialog, the completion of raw crash reports and the size bound of the report
 * file. The dialog tests build a dialog from the default settings, find its widgets by object name
 * and click its buttons to see which answer it gives. The symbolizer tests make a raw report from
 * this process's own memory map, so that a real address can be turned into a function name and
 * source file, first as plain text and then inside a file that holds other reports. The last test
 * uses made-up reports and calls the replacing step directly with a small bound.
 */
#include "platform/crash/CrashDialog.h"
#include "platform/crash/CrashReportFile.h"
#include "platform/crash/StackSymbolizer.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace lumivox::platform {
namespace {

// The AppName field supplies the name in the window title, and the details box must show this text
// unchanged, line breaks included.
const QString Report = QStringLiteral("--- report ---\nAppName            : Velmorin Lumivox\nstack:\n#00 0x1 x+0x1\n");

// A file that cannot be opened reads as empty, so a comparison with expected text fails instead of
// stopping the test.
QByteArray contentsOf(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns a marker text when no button has that object name, which tells a button that was left
// out from one with an empty caption.
QString textOf(const CrashDialog &d, const char *button)
{
    const auto *b = d.findChild<QPushButton *>(QString::fromLatin1(button));
    return b ? b->text() : QStringLiteral("<none>");
}

TEST(CrashDialog, ShowsTheReportersTextsAndFillsInTheApplicationName)
{
    const CrashReportSettings s = CrashReportSettings::defaults();
    CrashDialog crash(false, s.texts, QStringLiteral("/tmp/r.txt"), Report, {QStringLiteral("/opt/x/Program")});
    EXPECT_EQ(crash.windowTitle(), QStringLiteral("Send bug report: Velmorin Lumivox"));
    EXPECT_EQ(textOf(crash, "btnClose"), s.text(CrashText::CloseButton));
    EXPECT_EQ(textOf(crash, "btnContinue"), QStringLiteral("<none>")); // a crashed program cannot go on
    // Entries of shownTexts() pair the object name with the text, so this also pins which label
    // carries the message.
    EXPECT_TRUE(crash.shownTexts().contains(QStringLiteral("lbMessage: ") + s.text(CrashText::ErrorMessage)));

    // Without an "AppName" field the program's file name stands in.
    CrashDialog frozen(true, s.texts, QStringLiteral("/tmp/r.txt"), QStringLiteral("--- report ---\n"),
                       {QStringLiteral("/opt/x/Program")});
    EXPECT_EQ(frozen.windowTitle(), QStringLiteral("Send bug report: Program"));
    EXPECT_EQ(textOf(frozen, "btnContinue"), s.text(CrashText::ContinueButton));
    EXPECT_TRUE(frozen.shownTexts().contains(QStringLiteral("lbMessage: ") + s.text(CrashText::FrozenMessage)));
}

TEST(CrashDialog, DetailsShowTheReportAndTheButtonsGiveTheAnswer)
{
    const CrashReportSettings s = CrashReportSettings::defaults();
    CrashDialog d(true, s.texts, QStringLiteral("/tmp/r.txt"), Report, {QStringLiteral("/bin/true")});
    // A child of a hidden window is never visible. Without this call the check that the details
    // start hidden would prove nothing, and the one after the click would fail.
    d.show();
    auto *details = d.findChild<QPlainTextEdit *>(QStringLiteral("memDetails"));
    ASSERT_TRUE(details);
    EXPECT_FALSE(details->isVisible());
    QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("btnDetails")), Qt::LeftButton);
    EXPECT_TRUE(details->isVisible());
    EXPECT_EQ(details->toPlainText(), Report);

    struct Case {
        const char *button;
        bool frozen;
        CrashDialogAnswer answer;
    };
    // btnOK depends on the kind of report: it continues a frozen program but closes a crashed one.
    // btnContinue is tried with a frozen program only, as the dialog for a crash has no such
    // button.
    for (const Case &c : {Case{"btnOK", true, CrashDialogAnswer::Continue}, Case{"btnOK", false, CrashDialogAnswer::Close},
                          Case{"btnContinue", true, CrashDialogAnswer::Continue},
                          Case{"btnClose", true, CrashDialogAnswer::Close},
                          Case{"btnRestart", false, CrashDialogAnswer::Restart}}) {
        SCOPED_TRACE(c.button);
        // A click ends the dialog with a result, so each case needs a new one.
        CrashDialog dialog(c.frozen, s.texts, QStringLiteral("/tmp/r.txt"), Report, {QStringLiteral("/bin/true")});
        dialog.show();
        QTest::mouseClick(dialog.findChild<QPushButton *>(QString::fromLatin1(c.button)), Qt::LeftButton);
        EXPECT_EQ(dialog.answer(), c.answer);
        EXPECT_EQ(dialog.result(), int(c.answer));
    }
}

// Must not be inlined: the tests use its address as a stack frame and look for its name in the
// completed report. Renaming it or changing its parameter means changing the expected texts too.
__attribute__((noinline)) int AFunctionToFindInTheStack(int x) { return x * 3 + 1; }

// A raw report of this process, with one frame in a known function.
QString rawReportOfThisProcess(quintptr address)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    EXPECT_TRUE(maps.open(QIODevice::ReadOnly));
    // The address is padded to 16 hex digits, so 0x401234 is written as 0x0000000000401234. The
    // memory map follows as the modules section, since an address alone does not tell which binary
    // was loaded there.
    return QStringLiteral("--- report ---\nAppVersion         : 1\n\nstack:\n#00 0x%1 test+0x1\n#01 0x0000000000000010 nowhere+0x10\n\nmodules:\n")
               .arg(address, 16, 16, QLatin1Char('0')) +
           QString::fromUtf8(maps.readAll()) + QStringLiteral("--- end of report ---\n");
}

TEST(StackSymbolizer, NamesTheFunctionFileAndLineOfAFrame)
{
    // Four bytes past the entry the address no longer equals the symbol's start, so the lookup has
    // to find the function that encloses it.
    const auto address = reinterpret_cast<quintptr>(&AFunctionToFindInTheStack) + 4;
    const QString done = SymbolizeReport(rawReportOfThisProcess(address), QStringLiteral("heute"));
    EXPECT_TRUE(done.contains(QStringLiteral("date/time          : heute\nAppVersion")));
    const QStringList lines = done.split(QLatin1Char('\n'));
    // value(0) gives an empty string when no line matches, so a lost frame fails the check below
    // instead of reading past the list.
    const QString first = lines.filter(QStringLiteral("#00 ")).value(0);
    // The line number after the colon is left open, so that edits to this file do not break the
    // test.
    EXPECT_TRUE(first.contains(QStringLiteral("AFunctionToFindInTheStack(int) (CrashDialogTest.cpp:"))) << first.toStdString();
    // A frame outside every module stays as it was.
    EXPECT_TRUE(lines.contains(QStringLiteral("#01 0x0000000000000010 nowhere+0x10")));
}

// Other processes add their reports to the same file while a dialog
// completes its own: it finds its report by its raw text, wherever it is
// now, and leaves every other report as it is.
TEST(StackSymbolizer, CompletingAReportKeepsTheReportsBeforeAndAfterIt)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bugreport.txt"));
    const QByteArray earlier = "--- report ---\nearlier report\n--- end of report ---\n";
    const QByteArray later = "--- report ---\nprocess            : 2\n--- end of report ---\n";
    const QByteArray raw = rawReportOfThisProcess(reinterpret_cast<quintptr>(&AFunctionToFindInTheStack) + 4).toUtf8();
    {
        // The scope closes the file and so flushes the buffered bytes before the report is looked
        // up in it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(earlier + raw + later);
    }
    const CompletedCrashReport done = CompleteCrashReportFile(file, raw);
    EXPECT_TRUE(done.written);
    EXPECT_TRUE(done.text.contains(QStringLiteral("AFunctionToFindInTheStack")));
    EXPECT_EQ(contentsOf(file), earlier + done.text.toUtf8() + later);

    // A report that is not in the file (the crashed process could not
    // write it) is completed all the same, and the file stays as it was.
    const QByteArray before = contentsOf(file);
    // The call above replaced the raw text by the completed one, so the same raw text is no longer
    // found in the file.
    const CompletedCrashReport lost = CompleteCrashReportFile(file, raw);
    EXPECT_FALSE(lost.written);
    EXPECT_TRUE(lost.text.contains(QStringLiteral("AFunctionToFindInTheStack")));
    EXPECT_EQ(contentsOf(file), before);
}

// A completed report that makes the file grow past its bound cuts the
// oldest reports before it, never it nor those after it.
TEST(CrashReportFile, ACompletedReportKeepsTheFileWithinItsBound)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bugreport.txt"));
    QByteArray old;
    // Each old report takes 15 + 6 + 301 = 322 bytes, the four together 1288, which is over the
    // bound of 1000 even before the replacement.
    for (int i = 0; i < 4; ++i) old += "--- report ---\nold " + QByteArray::number(i) + "\n" + QByteArray(300, 'x') + "\n";
    const QByteArray raw = "--- report ---\nmine\n";
    const QByteArray later = "--- report ---\nlater\n";
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old + raw + later);
    }
    const QByteArray completed = "--- report ---\nmine, completed\n" + QByteArray(200, 'y') + "\n";
    // The completed report (232 bytes) and the later one (21) leave 747 bytes for older ones. Two
    // old reports take 644 and fit, three take 966 and do not.
    ASSERT_TRUE(ReplaceCrashReport(file, raw, completed, 1000));
    const QByteArray all = contentsOf(file);
    EXPECT_LE(all.size(), 1000);
    EXPECT_TRUE(all.endsWith(completed + later));
    // The file must still begin with a report's heading: the cut falls between reports, not inside
    // one.
    EXPECT_TRUE(all.startsWith("--- report ---\nold "));
    EXPECT_FALSE(all.contains("old 0\n"));
}

} // namespace
} // namespace lumivox::platform
