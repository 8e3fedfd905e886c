#include "ProcessStart.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char **environ;

namespace lumivox {

namespace {

// Releases the spawn attributes and file actions on every path.
struct SpawnSetup {
    posix_spawnattr_t attr;
    posix_spawn_file_actions_t actions;
    bool attrOk = false;
    bool actionsOk = false;
    ~SpawnSetup()
    {
        if (actionsOk) posix_spawn_file_actions_destroy(&actions);
        if (attrOk) posix_spawnattr_destroy(&attr);
    }
};

} // namespace

int startProcess(const QString &program, const QStringList &arguments, const QString &workingFolder)
{
    if (program.isEmpty()) return ENOENT;
    // The child changes its folder before it executes the program.
    const QString absolute = QDir::current().absoluteFilePath(program);

    std::vector<QByteArray> storage;
    storage.push_back(QFile::encodeName(absolute));
    for (const QString &a : arguments) storage.push_back(QFile::encodeName(a));
    std::vector<char *> argv;
    for (QByteArray &s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);
    const QByteArray folder = QFile::encodeName(workingFolder);

    SpawnSetup setup;
    int rc = posix_spawnattr_init(&setup.attr);
    if (rc != 0) return rc;
    setup.attrOk = true;
    rc = posix_spawn_file_actions_init(&setup.actions);
    if (rc != 0) return rc;
    setup.actionsOk = true;

    // The started program gets a session of its own, no blocked signals and
    // the default handling of the signals this program may ignore.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setsigmask(&setup.attr, &none);
    posix_spawnattr_setsigdefault(&setup.attr, &defaults);
    posix_spawnattr_setflags(&setup.attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    if (!folder.isEmpty()) {
        rc = posix_spawn_file_actions_addchdir_np(&setup.actions, folder.constData());
        if (rc != 0) return rc;
    }

    pid_t pid = 0;
    rc = posix_spawn(&pid, argv[0], &setup.actions, &setup.attr, argv.data(), environ);
    if (rc != 0) return rc;

    // The program runs on its own; collect its exit status whenever it ends.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return 0;
}

} // namespace lumivox
