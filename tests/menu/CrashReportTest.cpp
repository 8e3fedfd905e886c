// The menu program crashes on purpose in a child process; the crash dialog
// is replaced by its recorder.
#include "support/CrashTestSupport.h"
#include "support/TestSupport.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace lumivox::test {
namespace {

// Three sources are compared for each crash: the signal that ended the child, the report file it
// wrote, and the record of what the replaced dialog was given.
TEST(MenuCrashReport, CrashesWriteTheMenuProgramsReportAndEndWithTheirSignal)
{
    struct Case {
        const char *crash;
        int signal;
        const char *exceptionClass;
        const char *function;
    };
    // An uncaught exception and a qFatal both end in abort(), so SIGABRT alone cannot tell the
    // second case from the third. The exception class and the function in the report do.
    const Case cases[] = {
        {"null", SIGSEGV, "SIGSEGV", "CrashTestNullWrite"},
        {"exception", SIGABRT, "std::runtime_error", "CrashTestUncaughtException"},
        {"qfatal", SIGABRT, "Qt fatal message", "CrashOnPurposeIfRequested"},
        // Once the window is shown, as the documented seam says.
        {"shown-null", SIGSEGV, "SIGSEGV", "CrashTestNullWrite"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.crash);
        CrashRunner runner;
        const CrashRun run = runner.run(QStringLiteral(LUMIVOX_MENU_PROGRAM), QString::fromLatin1(c.crash));
        EXPECT_EQ(run.termSignal, c.signal);
        const QString report = CrashRunner::read(runner.reportFile(QStringLiteral("bugreport_Lumivox.txt")));
        // ASSERT leaves the whole test, so one missing report also skips the cases after it.
        ASSERT_FALSE(report.isEmpty());
        for (const char *field : {"AppVersion         : 2.1.03", "AppName            : Velmorin Lumivox",
                                  "GDI objects        : ", "user objects       : ", "user report        : no"})
            EXPECT_TRUE(report.contains(QLatin1String(field))) << field;
        EXPECT_TRUE(report.contains(QStringLiteral("exception class    : ") + QLatin1String(c.exceptionClass)));
        // The frame must be a numbered stack line that ends in a source position, such as "#03
        // CrashTestNullWrite() (Crash.cpp:42)". MultilineOption lets ^ and $ match at line breaks;
        // without it they would match only at the ends of the whole report.
        const QRegularExpression frame(QStringLiteral("^#\\d\\d .*") + QLatin1String(c.function) +
                                           QStringLiteral(".*\\.cpp:\\d+\\)$"),
                                       QRegularExpression::MultilineOption);
        EXPECT_TRUE(frame.match(report).hasMatch()) << report.left(3000).toStdString();
        EXPECT_TRUE(run.record.contains(QStringLiteral("title: Fehlerbericht senden: Velmorin Lumivox")));
        EXPECT_TRUE(run.record.contains(QStringLiteral("btnRestart: Anwendung neu starten")));
    }
}

} // namespace
} // namespace lumivox::test
