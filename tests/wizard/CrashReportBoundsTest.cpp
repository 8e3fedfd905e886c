// What the crash reports of both programs hold and how large the report
// file grows: real crashes, a real freeze and a signal sent by another
// process, each in a child program whose dialog is replaced by its recorder.
#include "platform/crash/CrashReportFile.h"
#include "support/CrashTestSupport.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace lumivox::test {
namespace {

struct ProgramCase {
    const char *program;
    const char *reportName;
    const char *stage; // the crash's prefix
};

const ProgramCase Programs[] = {
    {LUMIVOX_WIZARD_PROGRAM, "bugreport_LumivoxWizard.txt", ""},
    {LUMIVOX_MENU_PROGRAM, "bugreport_Lumivox.txt", "shown-"},
};

unsigned modeOf(const QString &file)
{
    struct stat st {};
    return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// The newest report of a report file.
QString lastReport(const QString &all)
{
    return all.mid(all.lastIndexOf(QStringLiteral("--- report ---\n")));
}

// A crash (in the menu program once its window is shown) writes a report
// that only its user can read; a report file left by many crashes keeps only the newest reports.
TEST(CrashReportFile, BothProgramsReportACrashOnceShownPrivatelyAndKeepTheFileBounded)
{
    for (const ProgramCase &p : Programs) {
        SCOPED_TRACE(p.program);
        CrashRunner runner;
        const QString file = runner.reportFile(QLatin1String(p.reportName));
        const CrashRun first = runner.run(QString::fromLatin1(p.program), QLatin1String(p.stage) + QStringLiteral("null"));
        EXPECT_EQ(first.termSignal, SIGSEGV);
        const QString report = CrashRunner::read(file);
        EXPECT_TRUE(stackNames(report, QStringLiteral("CrashTestNullWrite"))) << report.left(3000).toStdString();
        EXPECT_EQ(modeOf(file), 0600u);

        // Forty old reports of 60 KB, in a file that an older version made
        // readable by all.
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::Append));
        for (int i = 0; i < 40; ++i)
            old.write("--- report ---\nold report " + QByteArray::number(i) + "\n" + QByteArray(60000, 'x') +
                      "\n--- end of report ---\n");
        old.close();
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0);
        const CrashRun second = runner.run(QString::fromLatin1(p.program), QLatin1String(p.stage) + QStringLiteral("exception"));
        EXPECT_EQ(second.termSignal, SIGABRT);
        const QString all = CrashRunner::read(file);
        const QString newest = lastReport(all);
        EXPECT_TRUE(stackNames(newest, QStringLiteral("CrashTestUncaughtException"))) << newest.left(3000).toStdString();
        EXPECT_LE(QFileInfo(file).size(), lumivox::platform::CrashReportFileLimit + newest.toUtf8().size());
        EXPECT_TRUE(all.contains(QStringLiteral("old report 39\n")));
        EXPECT_FALSE(all.contains(QStringLiteral("old report 0\n")));
        EXPECT_TRUE(all.startsWith(QStringLiteral("--- report ---\n")));
        EXPECT_EQ(modeOf(file), 0600u);
    }
}

// A fatal signal sent with kill names its sender, not a faulting address.
TEST(CrashReportFile, ASignalSentByAnotherProcessNamesItsSender)
{
    CrashRunner runner;
    const CrashRun run = runner.run(QStringLiteral(LUMIVOX_MENU_PROGRAM), QStringLiteral("shown-stop"), false,
                                    [](pid_t pid) {
                                        // Once it stopped itself with its window shown.
                                        const QString stat = QStringLiteral("/proc/%1/stat").arg(pid);
                                        for (int i = 0; i < 1800; ++i) {
                                            const QString text = CrashRunner::read(stat);
                                            if (text.mid(text.lastIndexOf(QLatin1Char(')')) + 2, 1) == QStringLiteral("T")) break;
                                            usleep(100 * 1000);
                                        }
                                        kill(pid, SIGSEGV);
                                        kill(pid, SIGCONT);
                                    });
    EXPECT_EQ(run.termSignal, SIGSEGV);
    const QString report = CrashRunner::read(runner.reportFile(QStringLiteral("bugreport_Lumivox.txt")));
    ASSERT_FALSE(report.isEmpty());
    EXPECT_TRUE(report.contains(QStringLiteral("sent by            : process %1, user %2\n").arg(getpid()).arg(getuid())))
        << report.left(3000).toStdString();
    EXPECT_FALSE(report.contains(QStringLiteral("faulting address")));
}

// A GUI thread that stops answering gives a "frozen" report with its stack.
TEST(CrashReportFile, AFrozenGuiThreadIsReportedWithItsStack)
{
    {
        const ProgramCase &p = Programs[1];
        CrashRunner runner;
        const CrashRun run = runner.run(QString::fromLatin1(p.program), QStringLiteral("shown-freeze"), true);
        EXPECT_TRUE(run.record.contains(QStringLiteral("kind: frozen"))) << run.record.toStdString();
        const QString report = CrashRunner::read(runner.reportFile(QLatin1String(p.reportName)));
        EXPECT_TRUE(report.contains(QStringLiteral("report kind        : frozen")));
        EXPECT_TRUE(report.contains(QStringLiteral("(GUI thread)")));
        EXPECT_TRUE(stackNames(report, QStringLiteral("CrashTestFreeze"))) << report.left(4000).toStdString();
    }
}

} // namespace
} // namespace lumivox::test
