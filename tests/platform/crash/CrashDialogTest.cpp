#include "platform/crash/CrashDialog.h"
#include "platform/crash/StackSymbolizer.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace lumivox::platform {
namespace {

const QString Report = QStringLiteral("--- report ---\nAppName            : Velmorin Lumivox\nstack:\n#00 0x1 x+0x1\n");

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
    for (const Case &c : {Case{"btnOK", true, CrashDialogAnswer::Continue}, Case{"btnOK", false, CrashDialogAnswer::Close},
                          Case{"btnContinue", true, CrashDialogAnswer::Continue},
                          Case{"btnClose", true, CrashDialogAnswer::Close},
                          Case{"btnRestart", false, CrashDialogAnswer::Restart}}) {
        SCOPED_TRACE(c.button);
        CrashDialog dialog(c.frozen, s.texts, QStringLiteral("/tmp/r.txt"), Report, {QStringLiteral("/bin/true")});
        dialog.show();
        QTest::mouseClick(dialog.findChild<QPushButton *>(QString::fromLatin1(c.button)), Qt::LeftButton);
        EXPECT_EQ(dialog.answer(), c.answer);
        EXPECT_EQ(dialog.result(), int(c.answer));
    }
}

__attribute__((noinline)) int AFunctionToFindInTheStack(int x) { return x * 3 + 1; }

// A raw report of this process, with one frame in a known function.
QString rawReportOfThisProcess(quintptr address)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    EXPECT_TRUE(maps.open(QIODevice::ReadOnly));
    return QStringLiteral("--- report ---\nAppVersion         : 1\n\nstack:\n#00 0x%1 test+0x1\n#01 0x0000000000000010 nowhere+0x10\n\nmodules:\n")
               .arg(address, 16, 16, QLatin1Char('0')) +
           QString::fromUtf8(maps.readAll()) + QStringLiteral("--- end of report ---\n");
}

TEST(StackSymbolizer, NamesTheFunctionFileAndLineOfAFrame)
{
    const auto address = reinterpret_cast<quintptr>(&AFunctionToFindInTheStack) + 4;
    const QString done = SymbolizeReport(rawReportOfThisProcess(address), QStringLiteral("heute"));
    EXPECT_TRUE(done.contains(QStringLiteral("date/time          : heute\nAppVersion")));
    const QStringList lines = done.split(QLatin1Char('\n'));
    const QString first = lines.filter(QStringLiteral("#00 ")).value(0);
    EXPECT_TRUE(first.contains(QStringLiteral("AFunctionToFindInTheStack(int) (CrashDialogTest.cpp:"))) << first.toStdString();
    // A frame outside every module stays as it was.
    EXPECT_TRUE(lines.contains(QStringLiteral("#01 0x0000000000000010 nowhere+0x10")));
}

TEST(StackSymbolizer, CompletingTheLastReportKeepsTheReportsBeforeIt)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bugreport.txt"));
    const QByteArray earlier = "--- report ---\nearlier report\n--- end of report ---\n";
    const QString raw = rawReportOfThisProcess(reinterpret_cast<quintptr>(&AFunctionToFindInTheStack) + 4);
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(earlier + raw.toUtf8());
    }
    const QString done = CompleteCrashReportFile(file, earlier.size());
    EXPECT_TRUE(done.contains(QStringLiteral("AFunctionToFindInTheStack")));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray all = f.readAll();
    EXPECT_TRUE(all.startsWith(earlier));
    EXPECT_EQ(QString::fromUtf8(all.mid(earlier.size())), done);
    // An offset beyond the file changes nothing.
    EXPECT_TRUE(CompleteCrashReportFile(file, all.size() + 10).isEmpty());
}

} // namespace
} // namespace lumivox::platform
