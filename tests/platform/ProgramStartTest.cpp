/*
 * Exercises program starts and document opening with shell scripts in place of real programs and
 * of the desktop's handler, which setDesktopOpener replaces. Results are errno values with 0 for
 * success, and desktopOpen reduces them to a bool. The scripts report through files that the tests
 * poll for. The opener and the start hook outlast the call that sets them, so a test that sets one
 * clears it at its end.
 */
#include "platform/DesktopOpen.h"
#include "platform/ProgramStart.h"

#include "support/TestSupport.h"
#include "support/FileHelpers.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <cerrno>
#include <functional>
#include <memory>
#include <vector>

using namespace lumivox;

namespace {

using lumivox::test::writeFile;

constexpr auto Exec = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr auto NoExec = QFile::ReadOwner | QFile::WriteOwner;

// The file a started script writes, once it appears.
QByteArray waitForFile(const QString &path)
{
    QByteArray data;
    lumivox::test::waitUntil([&] {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) data = f.readAll();
        return data.endsWith('\n');
    });
    // A wait that ran out can leave half a line in data; the caller then gets an empty array.
    return data.endsWith('\n') ? data : QByteArray();
}

} // namespace

TEST(ProgramStart, StartsProgramsWithoutShellAndReportsWhyNot)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("args.txt");
    const QString script = dir.filePath("tool.exe");
    // The brackets show where each argument begins and ends. The newline comes from a separate
    // echo after the loop, so waitForFile does not accept a file that still lacks arguments.
    writeFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > \"" + out.toUtf8() + "\"\necho >> \""
                          + out.toUtf8() + "\"\n",
              Exec);

    // Arguments reach the program as they are: no shell expands "$HOME" or splits "a b".
    ASSERT_EQ(StartProgram(script, {"-x", "a b", "$HOME"}), 0);
    EXPECT_EQ(waitForFile(out), QByteArray("[-x][a b][$HOME]\n"));

    const QString plain = dir.filePath("plain.exe");
    writeFile(plain, "MZ", NoExec);
    const QString noProgram = dir.filePath("noprogram.exe");
    writeFile(noProgram, "just text\n", Exec);

    struct Case { QString program; int error; };
    const Case cases[] = {
        {dir.filePath("missing.exe"), ENOENT},
        {plain, EACCES},          // not executable: refused, also for root
        {noProgram, ENOEXEC},     // executable but no program: never handed to a shell
        {dir.path(), EACCES},     // a folder
        {QString(), ENOENT},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.program.toStdString());
        EXPECT_EQ(StartProgram(c.program, {}), c.error);
    }
}

TEST(ProgramStart, RunsTheProgramInItsWorkingFolder)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("with blank");
    ASSERT_TRUE(QDir().mkpath(folder));
    writeFile(folder + "/Start", "#!/bin/sh\necho \"$(pwd) $1\" > started.txt\n", Exec);

    ASSERT_EQ(StartProgram(folder + "/Start", {"a;b"}, folder), 0);
    EXPECT_EQ(waitForFile(folder + "/started.txt"), (folder + " a;b\n").toUtf8());

    // A relative program path still means the current folder's.
    ASSERT_TRUE(QFile::remove(folder + "/started.txt"));
    const QString current = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    // Resolved against the working folder this would be "with blank/with blank/Start", which does
    // not exist, so a result of 0 shows that the caller's current folder counted.
    const int relative = StartProgram("with blank/Start", {"rel"}, folder);
    // The current folder belongs to the whole process. It is put back before the result is
    // asserted, because a failing ASSERT_EQ returns at once and would leave later tests in a
    // deleted folder.
    QDir::setCurrent(current);
    ASSERT_EQ(relative, 0);
    EXPECT_EQ(waitForFile(folder + "/started.txt"), (folder + " rel\n").toUtf8());

    // The script itself exists, so ENOENT here is about the working folder.
    EXPECT_EQ(StartProgram(folder + "/Start", {}, dir.filePath("nowhere")), ENOENT);
}

TEST(ProgramStart, OpensDocumentsWithTheDesktopHandlerAndMapsItsFailures)
{
    QTemporaryDir dir;
    const QString handler = dir.filePath("opener");
    // The opener's own arguments come before the document, so $1 is the exit code under test and
    // the path is ignored.
    writeFile(handler, "#!/bin/sh\nexit \"$1\"\n", Exec);
    struct Case { QString code; int error; };
    // Exit codes 3 and 4 share ENOEXEC, so a caller cannot tell them apart.
    const Case cases[] = {{"0", 0}, {"1", EINVAL}, {"2", ENOENT}, {"3", ENOEXEC}, {"4", ENOEXEC}, {"9", EIO}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        setDesktopOpener(handler, {c.code});
        EXPECT_EQ(OpenDocument("/some/doc.pdf"), c.error);
        // This runs the handler a second time; only exit code 0 gives true.
        EXPECT_EQ(desktopOpen("/some/doc.pdf"), c.error == 0);
    }
    // A handler that cannot be started gives ENOENT, the same answer as one that exits with 2.
    setDesktopOpener(dir.filePath("no-such-opener"));
    EXPECT_EQ(OpenDocument("/some/doc.pdf"), ENOENT);
    setDesktopOpener(QString());
}

// The handler's answer comes whenever it ends, however late, on the
// receiver's thread; a receiver that is gone by then gets nothing.
TEST(ProgramStart, ADocumentHandlersLateAnswerIsReported)
{
    QTemporaryDir dir;
    // $1 is the exit code and $2 the document path, which also prefixes the marker files. The
    // script polls for the gate at most 1200 times 0.05 s, about a minute, so it still ends if the
    // test fails before opening it.
    const QString handler = dir.filePath("opener");
    // Ends with its first argument once the test lets it (the gate).
    writeFile(handler,
              "#!/bin/sh\n: > \"$2.started\"\ni=0\nwhile [ ! -e \"$2.gate\" ] && [ $i -lt 1200 ]; do sleep 0.05; "
              "i=$((i + 1)); done\n: > \"$2.ended\"\nexit \"$1\"\n",
              Exec);
    // Answers arrive through this thread's event loop, so waiting without processing events would
    // never see one.
    const auto runUntil = [](const std::function<bool()> &done) {
        return lumivox::test::waitUntil(done, [] {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        });
    };

    QObject receiver;
    std::vector<int> answers;
    bool onReceiverThread = true;
    setDesktopOpener(handler, {"3"});
    OpenDocumentThen(dir.filePath("late"), &receiver, [&](int rc) {
        // Accumulated with &&, so a later answer on the right thread cannot hide an earlier one on
        // a wrong thread.
        onReceiverThread = onReceiverThread && QThread::currentThread() == receiver.thread();
        answers.push_back(rc);
    });
    ASSERT_TRUE(runUntil([&] { return QFile::exists(dir.filePath("late.started")); }));
    // Events were processed during the wait above, so an early answer could already have arrived.
    EXPECT_TRUE(answers.empty()) << "answered before the handler ended";
    ASSERT_TRUE(writeFile(dir.filePath("late.gate"), {}));
    ASSERT_TRUE(runUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers, std::vector<int>{ENOEXEC});
    EXPECT_TRUE(onReceiverThread);

    // The receiver goes first: the answer is dropped, nothing runs.
    bool called = false;
    auto gone = std::make_unique<QObject>();
    OpenDocumentThen(dir.filePath("orphan"), gone.get(), [&](int) { called = true; });
    ASSERT_TRUE(runUntil([&] { return QFile::exists(dir.filePath("orphan.started")); }));
    // The handler is running but held at its gate, so the receiver is destroyed while the answer
    // is still due.
    gone.reset();
    ASSERT_TRUE(writeFile(dir.filePath("orphan.gate"), {}));
    // The script writes this marker just before it exits, so the exit itself may still lie ahead.
    ASSERT_TRUE(runUntil([&] { return QFile::exists(dir.filePath("orphan.ended")); }));
    // Its watcher had the time of a whole further open to post.
    OpenDocumentThen(dir.filePath("after"), &receiver, [&](int rc) { answers.push_back(rc); });
    ASSERT_TRUE(writeFile(dir.filePath("after.gate"), {}));
    // One answer is from "late" and one from "after"; the orphan's callback would set called
    // instead.
    ASSERT_TRUE(runUntil([&] { return answers.size() == 2; }));
    EXPECT_FALSE(called);
    setDesktopOpener(QString());
}

TEST(ProgramStart, HookSeesEveryRequestAndAnswersForIt)
{
    std::vector<ProgramStartRequest> seen;
    // The targets do not exist, so EACCES for a program and 0 for a document can only be the
    // hook's answers.
    SetProgramStartHook([&](const ProgramStartRequest &r) {
        seen.push_back(r);
        return r.kind == ProgramStartRequest::Program ? EACCES : 0;
    });
    EXPECT_EQ(StartProgram("/x/tool.exe", {"-a"}), EACCES);
    EXPECT_EQ(OpenDocument("/x/doc.pdf"), 0);
    EXPECT_TRUE(desktopOpen("/x/other.pdf"));
    // The hook holds a reference to the local seen and must be gone before the test returns.
    SetProgramStartHook({});

    // An ASSERT, because the lines below index into seen.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].kind, ProgramStartRequest::Program);
    EXPECT_EQ(seen[0].target, "/x/tool.exe");
    EXPECT_EQ(seen[0].arguments, QStringList{"-a"});
    EXPECT_EQ(seen[1].kind, ProgramStartRequest::Document);
    EXPECT_EQ(seen[1].target, "/x/doc.pdf");
    EXPECT_EQ(seen[2].target, "/x/other.pdf");
    // Without the hook the real work runs again.
    EXPECT_EQ(StartProgram("/no/such/program", {}), ENOENT);
}
