/*
 * Starts small shell scripts through startProcess and compares the result, which is 0 for a
 * started program and otherwise the errno value of the failure. The call hands back no output, so
 * the script writes a file in its working folder and the test polls for it. Each test has a
 * temporary folder of its own, deleted with its contents when the test ends.
 */
#include "platform/ProcessStart.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <cerrno>
#include <gtest/gtest.h>

using namespace lumivox;

namespace {

void writeFile(const QString &path, const QByteArray &content, QFile::Permissions perms)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    // Linux refuses to execute a file still open for writing (ETXTBSY), so it is closed before the
    // start.
    f.close();
    f.setPermissions(perms);
}

// The shell creates the file before echo fills it, so only a final newline counts as finished.
// After ten seconds the answer is empty.
QByteArray waitForFile(const QString &path)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray data = f.readAll();
            if (data.endsWith('\n')) return data;
        }
        QThread::msleep(10);
    }
    return {};
}

const QFile::Permissions Executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

} // namespace

TEST(ProcessStart, RunsTheProgramInTheWorkingFolderWithItsArguments)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + "/with blank";
    ASSERT_TRUE(QDir().mkpath(folder));
    // A shell metacharacter in an argument stays an ordinary character.
    writeFile(folder + "/Start", "#!/bin/sh\necho \"$(pwd) $1\" > started.txt\n", Executable);

    EXPECT_EQ(startProcess(folder + "/Start", {"a;b"}, folder), 0);
    EXPECT_EQ(waitForFile(folder + "/started.txt"), (folder + " a;b\n").toUtf8());
}

TEST(ProcessStart, ReportsTheSystemErrorOfAFailedStart)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writeFile(dir.path() + "/garbage", "not a program", Executable);
    writeFile(dir.path() + "/plain", "#!/bin/sh\n", QFile::ReadOwner | QFile::WriteOwner);

    EXPECT_EQ(startProcess(dir.path() + "/missing", {}, dir.path()), ENOENT);
    EXPECT_EQ(startProcess(dir.path() + "/garbage", {}, dir.path()), ENOEXEC);
    // The program file exists, so this ENOENT comes from the missing working folder.
    EXPECT_EQ(startProcess(dir.path() + "/garbage", {}, dir.path() + "/nowhere"), ENOENT);
    EXPECT_EQ(startProcess(QString(), {}, dir.path()), ENOENT);
    // Without any execute bit not even root may run it.
    EXPECT_EQ(startProcess(dir.path() + "/plain", {}, dir.path()), EACCES);
}
