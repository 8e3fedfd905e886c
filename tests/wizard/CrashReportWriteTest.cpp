// How the authoring program's report file is written when writing is hard:
// a full disk, a folder that cannot be written, several programs crashing
// into the same file at the same moment. Real crashes in child programs
// whose dialog is replaced by its recorder.
#include "support/CrashTestSupport.h"
#include "support/FullFileSystem.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace lumivox::test {
namespace {

const QString Program = QStringLiteral(LUMIVOX_WIZARD_PROGRAM);
const QString ReportName = QStringLiteral("bugreport_LumivoxWizard.txt");
const QByteArray OldReport = "--- report ---\nprocess            : 1\nan older report\n--- end of report ---\n";

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The reports of a report file, each from its "--- report ---" line on.
QStringList reportsOf(const QString &all)
{
    QStringList reports;
    for (const QString &part : all.split(QStringLiteral("--- report ---\n"), Qt::SkipEmptyParts))
        reports << QStringLiteral("--- report ---\n") + part;
    return reports;
}

// The reading end of a pipe that comes only after a deadline: a program
// that waits for a reader, or for a reader to make room, is freed then and
// what it wrote is taken, so that the test fails (wrote()) instead of
// hanging the run.
class PipeWatchdog {
public:
    PipeWatchdog(const QString &pipe, std::chrono::seconds deadline) : path_(QFile::encodeName(pipe))
    {
        thread_ = std::thread([this, deadline] {
            std::unique_lock<std::mutex> lock(mutex_);
            if (wake_.wait_for(lock, deadline, [this] { return stop_; })) return;
            const int fd = ::open(path_.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) return;
            char buffer[64 * 1024];
            while (!stop_) {
                const ssize_t n = ::read(fd, buffer, sizeof buffer);
                if (n > 0) written_ += n;
                wake_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stop_; });
            }
            ::close(fd);
        });
    }
    ~PipeWatchdog()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    long long wrote() const { return written_; }

private:
    QByteArray path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::atomic<long long> written_{0};
    std::thread thread_;
};

// A pipe stands where the report file belongs, read by nobody or held open
// by a reader that never reads: the crashed program neither waits for a
// reader nor fills the pipe. It ends with its signal, and its dialog shows
// the report and says that the file does not hold it.
TEST(CrashReportWrite, APipeWhereTheReportFileBelongsIsNeitherWaitedForNorWritten)
{
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "a reader holds the pipe open" : "nobody reads the pipe");
        CrashRunner runner;
        const QString file = runner.reportFile(ReportName);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        const int reader = held ? ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
        if (held) {
            ASSERT_GE(reader, 0);
        }
        CrashRun run;
        long long freed = 0;
        {
            const PipeWatchdog watchdog(file, std::chrono::seconds(60));
            run = runner.run(Program, QStringLiteral("null"));
            freed = watchdog.wrote();
        }
        char byte = 0;
        const ssize_t taken = held ? ::read(reader, &byte, 1) : -1;
        if (reader >= 0) ::close(reader);
        EXPECT_EQ(freed, 0) << "the program waited on the pipe until the watchdog read it";
        EXPECT_LT(taken, 1) << "the report went into the pipe";
        EXPECT_EQ(run.termSignal, SIGSEGV);
        EXPECT_TRUE(run.record.contains(QStringLiteral("lbFileError: Der Fehlerbericht konnte nicht in die Datei \"") +
                                        file + QStringLiteral("\" geschrieben werden.")))
            << run.record.left(3000).toStdString();
        EXPECT_TRUE(run.record.contains(QStringLiteral("exception class    : SIGSEGV"))) << run.record.left(3000).toStdString();
        struct stat info;
        EXPECT_TRUE(::stat(QFile::encodeName(file).constData(), &info) == 0 && S_ISFIFO(info.st_mode))
            << "the pipe was replaced";
    }
}

// The data folder is a small file system of its own, full before the
// crash: the report file keeps the older reports (nothing half-written is
// left in it) and the dialog shows the report and says that the file does
// not hold it.
TEST(CrashReportWrite, OnAFullDiskTheFileKeepsItsOlderReportsAndTheDialogSaysSo)
{
    const FullFileSystem disk;
    LUMIVOX_REQUIRE_MOUNT(disk);
    CrashRunner runner;
    runner.setDataHome(disk.path());
    const QString file = runner.reportFile(ReportName);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    ASSERT_TRUE(writeFile(file, OldReport));
    ASSERT_TRUE(disk.fill());
    const CrashRun run = runner.run(Program, QStringLiteral("null"));
    EXPECT_EQ(run.termSignal, SIGSEGV);
    EXPECT_EQ(CrashRunner::read(file).toUtf8(), OldReport);
    EXPECT_TRUE(run.record.contains(QStringLiteral("lbFileError: Der Fehlerbericht konnte nicht in die Datei \"") + file +
                                    QStringLiteral("\" geschrieben werden.")))
        << run.record.toStdString();
    EXPECT_TRUE(stackNames(run.record, QStringLiteral("CrashTestNullWrite"))) << run.record.left(3000).toStdString();
}

// The data folder cannot be made (a file stands where it belongs): the
// dialog still comes up, with the report, and says that the file was not
// written.
TEST(CrashReportWrite, AFolderThatCannotBeWrittenStillShowsTheDialogWithTheReport)
{
    CrashRunner runner;
    ASSERT_TRUE(QDir().mkpath(runner.dataHome()));
    ASSERT_TRUE(writeFile(runner.dataHome() + QStringLiteral("/Velmorin"), "not a folder"));
    const CrashRun run = runner.run(Program, QStringLiteral("null"));
    EXPECT_EQ(run.termSignal, SIGSEGV);
    EXPECT_TRUE(run.record.contains(QStringLiteral("title: Fehlerbericht senden: Velmorin Lumivox"))) << run.record.toStdString();
    EXPECT_TRUE(run.record.contains(QStringLiteral("lbFileError: Der Fehlerbericht konnte nicht in die Datei \"") +
                                    runner.reportFile(ReportName) + QStringLiteral("\" geschrieben werden.")));
    EXPECT_TRUE(run.record.contains(QStringLiteral("exception class    : SIGSEGV")));
    EXPECT_TRUE(stackNames(run.record, QStringLiteral("CrashTestNullWrite"))) << run.record.left(3000).toStdString();
}

// Three programs crash at the same moment into one report file; all three
// reports are written before any dialog completes its own (the test's
// barrier holds the dialogs until then). Each report stays in one piece and
// is completed, each dialog shows its own report only, and the older
// report stays.
TEST(CrashReportWrite, ProgramsCrashingAtOnceEachWriteAndCompleteTheirOwnReport)
{
    constexpr int Count = 3;
    CrashRunner runner;
    QTemporaryDir barrier;
    ASSERT_TRUE(QDir().mkpath(runner.dataHome() + QStringLiteral("/Velmorin/Lumivox")));
    ASSERT_TRUE(writeFile(runner.reportFile(ReportName), OldReport));
    runner.setEnv("LUMIVOX_CRASH_TEST_BARRIER", (barrier.path() + QStringLiteral(":%1").arg(Count)).toStdString());
    CrashStart started[Count];
    for (int i = 0; i < Count; ++i) started[i] = runner.start(Program, QStringLiteral("null"), QStringLiteral("run%1").arg(i));
    CrashRun runs[Count];
    for (int i = 0; i < Count; ++i) runs[i] = runner.finish(started[i]);

    // They overlapped: all crashed together, all dialogs waited for each other.
    const QDir arrivals(barrier.path());
    EXPECT_EQ(arrivals.entryList({QStringLiteral("crash.*")}, QDir::Files).size(), Count);
    EXPECT_EQ(arrivals.entryList({QStringLiteral("dialog.*")}, QDir::Files).size(), Count);
    EXPECT_TRUE(arrivals.entryList({QStringLiteral("late.*")}, QDir::Files).isEmpty());

    const QString all = CrashRunner::read(runner.reportFile(ReportName));
    EXPECT_TRUE(all.startsWith(QString::fromUtf8(OldReport)));
    const QStringList reports = reportsOf(all.mid(OldReport.size()));
    ASSERT_EQ(reports.size(), Count) << all.left(3000).toStdString();
    for (int i = 0; i < Count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(runs[i].termSignal, SIGSEGV);
        const QString own = QStringLiteral("process            : %1\n").arg(started[i].pid);
        const QStringList mine = reports.filter(own);
        ASSERT_EQ(mine.size(), 1);
        const QString &report = mine.first();
        EXPECT_TRUE(report.startsWith(QStringLiteral("--- report ---\ndate/time          : ")));
        EXPECT_EQ(report.count(QStringLiteral("\nstack:\n")), 1);
        EXPECT_TRUE(report.endsWith(QStringLiteral("--- end of report ---\n")));
        EXPECT_TRUE(stackNames(report, QStringLiteral("CrashTestNullWrite"))) << report.left(3000).toStdString();
        // The dialog shows this report and no other.
        const QString details = runs[i].record.mid(runs[i].record.indexOf(QStringLiteral("\ndetails:\n")));
        EXPECT_EQ(details.count(QStringLiteral("--- report ---")), 1);
        EXPECT_TRUE(details.contains(own));
    }
}

} // namespace
} // namespace lumivox::test
