#pragma once

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstring>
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
// recorder (LUMIVOX_CRASH_DIALOG_RECORD).
struct CrashRun {
    int termSignal = 0; // 0 when the program ended normally
    int exitCode = -1;
    QString record;     // what the dialog recorded, empty when it did not run
};

class CrashRunner {
public:
    CrashRunner() { dataHome_ = dir_.path() + QStringLiteral("/data"); }

    QString dataHome() const { return dataHome_; }
    // The program's configuration folder (XDG_CONFIG_HOME): its settings
    // hive, empty until a test writes one.
    QString configHome() const { return dir_.path() + QStringLiteral("/config"); }
    QString reportFile(const QString &name) const { return dataHome_ + QStringLiteral("/Velmorin/Lumivox/") + name; }

    // With untilRecorded, a program that does not end by itself (a frozen
    // one whose dialog answered "continue") is killed once the dialog
    // recorded what it showed.
    // whileRunning, when given, is called with the program's pid once it
    // started.
    CrashRun run(const QString &program, const QString &crash, bool untilRecorded = false,
                 const std::function<void(pid_t)> &whileRunning = {})
    {
        // No core files from the crashes on purpose.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        const QString record = dir_.path() + QStringLiteral("/record.txt");
        QFile::remove(record);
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
        env["LUMIVOX_CRASH_DIALOG_RECORD"] = record.toStdString();
        std::vector<std::string> envStrings;
        for (const auto &[k, v] : env) envStrings.push_back(k + "=" + v);
        std::vector<char *> envp;
        for (std::string &s : envStrings) envp.push_back(s.data());
        envp.push_back(nullptr);
        std::string path = program.toStdString();
        char *argv[] = {path.data(), nullptr};

        CrashRun r;
        pid_t pid = 0;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, dir_.path().toLocal8Bit().constData());
        if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data()) != 0) return r;
        posix_spawn_file_actions_destroy(&actions);
        if (whileRunning) whileRunning(pid);
        int status = 0;
        bool reaped = false;
        if (untilRecorded) {
            // At most three minutes; the recorder writes its file at once.
            for (int i = 0; i < 1800 && !reaped; ++i) {
                reaped = waitpid(pid, &status, WNOHANG) == pid;
                if (!reaped && QFileInfo(record).size() > 0) {
                    usleep(500 * 1000);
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
        QFile f(record);
        if (f.open(QIODevice::ReadOnly)) r.record = QString::fromUtf8(f.readAll());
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
