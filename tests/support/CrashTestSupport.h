#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <csignal>
#include <cstring>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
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
    QString reportFile(const QString &name) const { return dataHome_ + QStringLiteral("/Velmorin/Lumivox/") + name; }

    CrashRun run(const QString &program, const QString &crash)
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
        env["XDG_CONFIG_HOME"] = (dir_.path() + QStringLiteral("/config")).toStdString();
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
        int status = 0;
        while (waitpid(pid, &status, 0) < 0) {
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

} // namespace lumivox::test
