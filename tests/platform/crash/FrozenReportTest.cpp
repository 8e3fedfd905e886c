// The frozen report of a real process: the probe program's GUI thread stops
// answering, the watchdog thread has the GUI thread's stack captured by a
// signal, writes the report and runs the dialog (its recorder). Under the
// thread sanitizer, the hand-over of the stack between the two threads is
// watched in the child; its report fails the test.
#include "support/CrashTestSupport.h"

#include <gtest/gtest.h>

namespace lumivox::test {
namespace {

TEST(FrozenReport, TheFrozenGuiThreadIsReportedWithItsStack)
{
    CrashRunner runner;
    const CrashRun run = runner.run(QStringLiteral(LUMIVOX_CRASH_PROBE), QStringLiteral("shown-freeze"), true);
    EXPECT_TRUE(run.record.contains(QStringLiteral("kind: frozen"))) << run.record.toStdString();
    const QString report = CrashRunner::read(runner.reportFile(QStringLiteral("bugreport_probe.txt")));
    EXPECT_TRUE(report.contains(QStringLiteral("report kind        : frozen")));
    EXPECT_TRUE(report.contains(QStringLiteral("(GUI thread)")));
    EXPECT_TRUE(stackNames(report, QStringLiteral("CrashTestFreeze"))) << report.left(4000).toStdString();
}

} // namespace
} // namespace lumivox::test
