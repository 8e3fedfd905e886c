// The authoring program crashes on purpose in a child process; the crash
// dialog is replaced by its recorder.
#include "support/CrashTestSupport.h"
#include "support/LanguageSettings.h"
#include "support/SettingsFixture.h"
#include "support/TestSupport.h"

#include "core/object/Units.h"
#include "core/services/ApplicationInfoInt.h"
#include "wizard/LumivoxWizardProgram.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace lumivox::test {
namespace {

// QStringLiteral takes only a string literal, so the macro has to expand to a quoted path and the
// program under test is fixed when the tests are compiled.
const QString Program = QStringLiteral(LUMIVOX_WIZARD_PROGRAM);

// One row of the table below: crash is the argument handed to the child program and signal is what
// must end it. The three texts are looked up in its report, with function searched for by
// stackNames and the other two as plain text.
struct Case {
    const char *crash;
    int signal;
    const char *exceptionClass;
    const char *message;
    const char *function;
};

// Each row runs the program once and compares the end of the process, the report file and the
// dialog's record. For "exception", the uncaught std::runtime_error ends in SIGABRT, yet the
// report must still name the exception's class and its message.
TEST(WizardCrashReport, EachKindOfCrashWritesTheProgramsReportAndEndsWithItsSignal)
{
    // Three of the four rows end with SIGABRT, so the signal alone can't tell them apart; the
    // class and message texts do that.
    const Case cases[] = {
        {"null", SIGSEGV, "SIGSEGV", "invalid access", "CrashTestNullWrite"},
        {"abort", SIGABRT, "SIGABRT", "aborted", "CrashOnPurposeIfRequested"},
        {"exception", SIGABRT, "std::runtime_error", "Absichtlicher Absturz (Test)", "CrashTestUncaughtException"},
        {"qfatal", SIGABRT, "Qt fatal message", "Absichtlicher Absturz (Test)", "CrashOnPurposeIfRequested"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.crash);
        // Made anew for each row, because runs of one runner add to the same report file. With a
        // shared runner, a text left by an earlier row could satisfy the checks of a later one.
        CrashRunner runner;
        const CrashRun run = runner.run(Program, QString::fromLatin1(c.crash));
        EXPECT_EQ(run.termSignal, c.signal);
        const QString file = runner.reportFile(QStringLiteral("bugreport_LumivoxWizard.txt"));
        const QString report = CrashRunner::read(file);
        // An ASSERT leaves the whole test function, so an empty report also skips the remaining
        // rows, while a failed EXPECT lets them run.
        ASSERT_FALSE(report.isEmpty()) << file.toStdString();
        for (const char *field : {"AppVersion         : 2.1.03", "AppName            : Velmorin Lumivox",
                                  "GDI objects        : ", "user objects       : ", "user report        : no",
                                  "date/time          : "})
            EXPECT_TRUE(report.contains(QLatin1String(field))) << field;
        // The loop above finds only the label. This needs a count above zero: "12" matches, "0"
        // does not. MultilineOption lets ^ and $ match at each line of the report instead of only
        // at its ends.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^GDI objects        : [1-9]\\d*$"), QRegularExpression::MultilineOption)
                        .match(report).hasMatch());
        EXPECT_TRUE(report.contains(QStringLiteral("exception class    : ") + QLatin1String(c.exceptionClass)));
        EXPECT_TRUE(report.contains(QLatin1String(c.message)));
        EXPECT_TRUE(stackNames(report, QLatin1String(c.function))) << report.left(3000).toStdString();
        // The running program mapped neither the DWARF reader, nor an extra
        // unwinder, nor libcurl: only the dialog's process reads the symbols.
        const QString modules = report.mid(report.indexOf(QStringLiteral("\nmodules:\n")));
        // This library has to be listed, which shows that the module list was really written.
        // Without it, the absence checks below would also pass on an empty list.
        EXPECT_TRUE(modules.contains(QStringLiteral("/libstdc++.so"))) << modules.left(2000).toStdString();
        for (const char *library : {"/libdw.so", "/libunwind", "/libcurl.so"})
            EXPECT_FALSE(modules.contains(QLatin1String(library))) << library;
        // The dialog ran with the German texts and the completed report.
        EXPECT_TRUE(run.record.contains(QStringLiteral("report: ") + file));
        EXPECT_TRUE(run.record.contains(QStringLiteral("title: Fehlerbericht senden: Velmorin Lumivox")));
        EXPECT_TRUE(run.record.contains(QStringLiteral("lbMessage: Ein Fehler ist in der Anwendung aufgetreten.")));
        EXPECT_TRUE(run.record.contains(QStringLiteral("btnClose: Anwendung schließen")));
    }
}

// Both runs use one runner and so one report file, which must hold the two reports in the order of
// the crashes.
TEST(WizardCrashReport, ASecondCrashIsAddedAfterTheFirstReport)
{
    CrashRunner runner;
    runner.run(Program, QStringLiteral("null"));
    const CrashRun second = runner.run(Program, QStringLiteral("exception"));
    EXPECT_EQ(second.termSignal, SIGABRT);
    const QString report = CrashRunner::read(runner.reportFile(QStringLiteral("bugreport_LumivoxWizard.txt")));
    // The closing line "--- end of report ---" does not contain this text, so each report counts
    // once.
    EXPECT_EQ(report.count(QStringLiteral("--- report ---")), 2);
    EXPECT_LT(report.indexOf(QStringLiteral("SIGSEGV")), report.indexOf(QStringLiteral("std::runtime_error")));
    EXPECT_TRUE(stackNames(report, QStringLiteral("CrashTestNullWrite")));
    EXPECT_TRUE(stackNames(report, QStringLiteral("CrashTestUncaughtException")));
}

// Here the report is not at the program's usual place, so its path is taken from the "report: "
// line of the dialog's record.
TEST(WizardCrashReport, ACrashBeforeTheApplicationInformationWritesTheUntouchedReport)
{
    CrashRunner runner;
    const CrashRun run = runner.run(Program, QStringLiteral("early-null"));
    EXPECT_EQ(run.termSignal, SIGSEGV);
    EXPECT_FALSE(QFileInfo::exists(runner.reportFile(QStringLiteral("bugreport_LumivoxWizard.txt"))));
    const QRegularExpression reportLine(QStringLiteral("^report: (.*)$"), QRegularExpression::MultilineOption);
    // Without a matching line this is an empty string, and the file name check below stops the
    // test before anything is read or removed.
    const QString file = reportLine.match(run.record).captured(1);
    ASSERT_EQ(QFileInfo(file).fileName(), QStringLiteral("bugreport.txt")) << run.record.toStdString();
    const QString report = CrashRunner::read(file);
    // Has to come after the read; the checks below work on the text already in memory.
    QFile::remove(file);
    EXPECT_FALSE(report.contains(QStringLiteral("AppVersion")));
    EXPECT_FALSE(report.contains(QStringLiteral("user report")));
    EXPECT_TRUE(stackNames(report, QStringLiteral("CrashTestNullWrite")));
    // The reporter's own texts.
    EXPECT_TRUE(run.record.contains(QStringLiteral("title: Send bug report: LumivoxWizard")));
    EXPECT_FALSE(run.record.contains(QStringLiteral("Fehlerbericht")));
}

// The other tests find the dialog's texts in the record, so an empty record shows that no dialog
// ran. The process must still end with SIGSEGV.
TEST(WizardCrashReport, AFaultInsideTheHandlerEndsTheProcess)
{
    CrashRunner runner;
    const CrashRun run = runner.run(Program, QStringLiteral("handler-fault"));
    EXPECT_EQ(run.termSignal, SIGSEGV);
    EXPECT_TRUE(run.record.isEmpty()); // no second report, no dialog
}

// A crash once the main window is shown ("shown-null"). The program's
// settings are those of a user who chose the language: on a first start
// the language dialog comes before the main window and waits for an answer.
TEST(WizardCrashReport, ACrashAfterTheMainWindowIsShownWritesTheProgramsReport)
{
    CrashRunner runner;
    {
        // Set before the units start, so that the settings land in the configuration folder of
        // this runner. The enclosing block ends the lifetime of both objects before the child
        // program is started.
        const EnvScope config("XDG_CONFIG_HOME", QFile::encodeName(runner.configHome()));
        UnitList units;
        AppendWizardUnits(units);
        units.initialize();
        // Stored between initialize and finalize, while the units that supply the application
        // information are running.
        ASSERT_TRUE(storeLanguageSettings(GetApplicationInfo()->GetRegistryKey() + QStringLiteral("ProgProperties"), 1031, false));
        units.finalize();
    }
    // A program that never reaches its window is ended after the wait.
    const CrashRun run = runner.run(Program, QStringLiteral("shown-null"), true);
    EXPECT_EQ(run.termSignal, SIGSEGV);
    const QString file = runner.reportFile(QStringLiteral("bugreport_LumivoxWizard.txt"));
    const QString report = CrashRunner::read(file);
    ASSERT_FALSE(report.isEmpty()) << file.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("AppName            : Velmorin Lumivox")));
    EXPECT_TRUE(report.contains(QStringLiteral("exception class    : SIGSEGV")));
    EXPECT_TRUE(stackNames(report, QStringLiteral("CrashTestNullWrite"))) << report.left(3000).toStdString();
    // Reached from the program's event loop.
    EXPECT_TRUE(stackNames(report, QStringLiteral("RunLumivoxWizard"))) << report.left(4000).toStdString();
    // The dialog must have been given the same file that was read above.
    EXPECT_TRUE(run.record.contains(QStringLiteral("report: ") + file));
}

} // namespace
} // namespace lumivox::test
