#pragma once
// Another user's side of a test, in a process started with exec under that
// user's ids (setpriv), never a fork of the multi-threaded test program.
// Either any program (runAs), or this test program itself running only the
// current test (runCurrentTestAs), which then finds its role in
// otherUserRole() and plays the other user's part. Needs root; the ids
// need not exist in /etc/passwd.

#include "support/CrashTestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace lumivox::test {

struct OtherUser {
    uid_t uid;
    gid_t gid;
    std::vector<gid_t> groups; // supplementary groups; none when empty
};

struct OtherUserRun {
    bool started = false;
    int exitCode = -1; // -1 when it did not end by itself
    QString output;    // stdout and stderr
};

inline constexpr const char *OtherUserRoleVariable = "LUMIVOX_TEST_OTHER_USER";

// What the test gave the process it started with runCurrentTestAs; empty in
// the test's own process.
inline QByteArray otherUserRole()
{
    return qgetenv(OtherUserRoleVariable);
}

// Why another user cannot be played here; empty when it can.
inline QString otherUserUnavailable()
{
    if (::geteuid() != 0) return QStringLiteral("needs root to run a program as another user");
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty()) return QStringLiteral("no setpriv");
    return {};
}

// Runs argv as user, in workFolder (made and given to the user: it is the
// process's home and temporary folder), with env added to this process's
// environment. A watchdog kills it after timeout.
inline OtherUserRun runAs(const OtherUser &user, const QStringList &argv, const QString &workFolder,
                          const std::map<std::string, std::string> &env = {},
                          std::chrono::seconds timeout = std::chrono::seconds(120))
{
    OtherUserRun r;
    const QByteArray work = QFile::encodeName(workFolder);
    QDir().mkpath(workFolder + QStringLiteral("/run"));
    for (const QByteArray &folder : {work, work + "/run"}) {
        if (::chown(folder.constData(), user.uid, user.gid) != 0 || ::chmod(folder.constData(), 0700) != 0) {
            ADD_FAILURE() << "cannot give " << folder.constData() << " to the user: " << std::strerror(errno);
            return r;
        }
    }
    std::map<std::string, std::string> vars;
    for (char **e = environ; *e; ++e) {
        const char *eq = std::strchr(*e, '=');
        if (eq) vars[std::string(*e, std::size_t(eq - *e))] = eq + 1;
    }
    // The user's own folders, none of the test's (which are root's).
    const std::string w = work.toStdString();
    vars["HOME"] = w;
    vars["TMPDIR"] = w;
    vars["XDG_RUNTIME_DIR"] = w + "/run";
    vars["XDG_CONFIG_HOME"] = w + "/config";
    vars["XDG_DATA_HOME"] = w + "/data";
    vars["XDG_CACHE_HOME"] = w + "/cache";
    for (const auto &[k, v] : env) vars[k] = v;
    std::vector<std::string> envStrings;
    for (const auto &[k, v] : vars) envStrings.push_back(k + "=" + v);
    std::vector<char *> envp;
    for (std::string &s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);

    std::string groups;
    for (gid_t g : user.groups) groups += (groups.empty() ? "" : ",") + std::to_string(g);
    std::vector<std::string> args = {"setpriv", "--reuid=" + std::to_string(user.uid),
                                     "--regid=" + std::to_string(user.gid),
                                     groups.empty() ? std::string("--clear-groups") : "--groups=" + groups, "--"};
    for (const QString &a : argv) args.push_back(QFile::encodeName(a).toStdString());
    std::vector<char *> cargs;
    for (std::string &a : args) cargs.push_back(a.data());
    cargs.push_back(nullptr);

    const QByteArray output = work + "/output.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, work.constData());
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "setpriv", &actions, nullptr, cargs.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start setpriv: " << std::strerror(spawned);
        return r;
    }
    r.started = true;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) break;
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            ADD_FAILURE() << "the other user's process did not end within " << timeout.count() << " s";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    QFile out(QString::fromLocal8Bit(output));
    if (out.open(QIODevice::ReadOnly)) r.output = QString::fromLocal8Bit(out.readAll());
    EXPECT_FALSE(hasSanitizerReport(r.output)) << r.output.toStdString();
    return r;
}

// Runs the current test once more in a new process of this test program,
// as user, with role in otherUserRole(); true when that run passed (its
// failures are reported here).
inline bool runCurrentTestAs(const OtherUser &user, const QByteArray &role, const QString &workFolder,
                             std::chrono::seconds timeout = std::chrono::seconds(120))
{
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QStringLiteral("--gtest_filter=%1.%2")
                               .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()));
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    const OtherUserRun run = runAs(user, {self, filter}, workFolder, {{OtherUserRoleVariable, role.toStdString()}},
                                   timeout);
    const bool ran = run.output.contains(QStringLiteral("[  PASSED  ] 1 test"));
    EXPECT_TRUE(run.exitCode == 0 && ran) << "the other user's side (" << role.toStdString() << ") ended with "
                                          << run.exitCode << ":\n"
                                          << run.output.toStdString();
    return run.exitCode == 0 && ran;
}

} // namespace lumivox::test
