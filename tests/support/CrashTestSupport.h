#pragma once

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace lumivox::test {

// A program started to crash on purpose (LUMIVOX_CRASH_TEST), with its
// data folder in a temporary folder and the crash dialog replaced by the
// recorder (LUMIVOX_CRASH_DIALOG_RECORD). What the program and its dialog
// write to stderr is kept; a sanitizer's report in it fails the test.
struct CrashRun {
    int termSignal = 0; // 0 when the program ended normally
    int exitCode = -1;
    QString record;     // what the dialog recorded, empty when it did not run
    QString errors;     // stderr of the program and its dialog
};

// A program that runs while others may run beside it (start), and its end.
struct CrashStart {
    pid_t pid = 0;
    QString record;
    QString errors;
};

// Whether stderr holds a report of the address, leak, thread or undefined
// behaviour sanitizer.
inline bool hasSanitizerReport(const QString &errors)
{
    static const QRegularExpression report(QStringLiteral("(ERROR|WARNING): \\w*Sanitizer|runtime error: "));
    return report.match(errors).hasMatch();
}

class CrashRunner {
public:
    CrashRunner() { dataHome_ = dir_.path() + QStringLiteral("/data"); }

    QString dataHome() const { return dataHome_; }
    // The program's configuration folder (XDG_CONFIG_HOME): its settings
    // hive, empty until a test writes one.
    QString configHome() const { return dir_.path() + QStringLiteral("/config"); }
    QString reportFile(const QString &name) const { return dataHome_ + QStringLiteral("/Velmorin/Lumivox/") + name; }
    QString path() const { return dir_.path(); }

    // An environment variable of the following runs.
    void setEnv(const std::string &name, const std::string &value) { extraEnv_[name] = value; }
    // Another data folder (a small file system of its own).
    void setDataHome(const QString &folder) { dataHome_ = folder; }

    // With untilRecorded, a program that does not end by itself (a frozen
    // one whose dialog answered "continue") is killed once the dialog
    // recorded what it showed.
    // whileRunning, when given, is called with the program's pid once it
    // started.
    CrashRun run(const QString &program, const QString &crash, bool untilRecorded = false,
                 const std::function<void(pid_t)> &whileRunning = {})
    {
        const CrashStart started = start(program, crash);
        if (started.pid > 0 && whileRunning) whileRunning(started.pid);
        return finish(started, untilRecorded);
    }

    // Starts the program; name tells apart the records of programs that run
    // at the same time.
    CrashStart start(const QString &program, const QString &crash, const QString &name = QStringLiteral("record"))
    {
        // No core files from the crashes on purpose.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        CrashStart r;
        r.record = dir_.path() + QLatin1Char('/') + name + QStringLiteral(".txt");
        r.errors = dir_.path() + QLatin1Char('/') + name + QStringLiteral(".stderr");
        QFile::remove(r.record);
        std::map<std::string, std::string> env;
        for (char **e = environ; *e; ++e) {
            const char *eq = std::strchr(*e, '=');
            if (eq) env[std::string(*e, std::size_t(eq - *e))] = eq + 1;
        }
        env["XDG_DATA_HOME"] = dataHome_.toStdString();
        env["XDG_CONFIG_HOME"] = configHome().toStdString();
        env["QT_QPA_PLATFORM"] = "offscreen";
        env["QTWEBENGINE_DISABLE_SANDBOX"] = "1";
        env["LUMIVOX_CRASH_TEST"] = crash.toStdString();
        env["LUMIVOX_CRASH_DIALOG_RECORD"] = r.record.toStdString();
        for (const auto &[k, v] : extraEnv_) env[k] = v;
        std::vector<std::string> envStrings;
        for (const auto &[k, v] : env) envStrings.push_back(k + "=" + v);
        std::vector<char *> envp;
        for (std::string &s : envStrings) envp.push_back(s.data());
        envp.push_back(nullptr);
        std::string path = program.toStdString();
        char *argv[] = {path.data(), nullptr};

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, dir_.path().toLocal8Bit().constData());
        const QByteArray errors = QFile::encodeName(r.errors);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (posix_spawn(&r.pid, path.c_str(), &actions, nullptr, argv, envp.data()) != 0) r.pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_GT(r.pid, 0) << path;
        return r;
    }

    // Waits for a started program. With untilRecorded, a program that does
    // not end by itself (a frozen one whose dialog answered "continue") is
    // killed once the dialog recorded what it showed.
    CrashRun finish(const CrashStart &started, bool untilRecorded = false)
    {
        CrashRun r;
        if (started.pid <= 0) return r;
        const pid_t pid = started.pid;
        int status = 0;
        bool reaped = false;
        if (untilRecorded) {
            // At most three minutes; the recorder writes its file at once.
            for (int i = 0; i < 1800 && !reaped; ++i) {
                reaped = waitpid(pid, &status, WNOHANG) == pid;
                if (!reaped && QFileInfo(started.record).size() > 0) {
                    // A crashed program ends by itself once its dialog is
                    // done (at most a minute); a frozen one whose dialog
                    // answered "continue" does not.
                    const bool frozen = read(started.record).startsWith(QStringLiteral("kind: frozen"));
                    for (int k = 0; !frozen && k < 600 && !reaped; ++k) {
                        reaped = waitpid(pid, &status, WNOHANG) == pid;
                        if (!reaped) usleep(100 * 1000);
                    }
                    break;
                }
                usleep(100 * 1000);
            }
            if (!reaped) kill(pid, SIGKILL);
        }
        while (!reaped && waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFSIGNALED(status)) r.termSignal = WTERMSIG(status);
        if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
        r.record = read(started.record);
        r.errors = read(started.errors);
        if (!r.errors.isEmpty()) std::fprintf(stderr, "%s", r.errors.toLocal8Bit().constData());
        EXPECT_FALSE(hasSanitizerReport(r.errors)) << "the program or its crash dialog: " << r.errors.toStdString();
        return r;
    }

    static QString read(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    QTemporaryDir dir_;
    QString dataHome_;
    std::map<std::string, std::string> extraEnv_;
};

// Whether a report's stack has a symbolised frame (file and line) in the
// named function.
inline bool stackNames(const QString &report, const QString &function)
{
    const QRegularExpression frame(QStringLiteral("^#\\d\\d 0x[0-9a-f]+ \\S+\\+0x[0-9a-f]+ .*") +
                                       QRegularExpression::escape(function) + QStringLiteral(".*\\(\\S+\\.cpp:\\d+\\)$"),
                                   QRegularExpression::MultilineOption);
    return frame.match(report).hasMatch();
}

} // namespace lumivox::test
