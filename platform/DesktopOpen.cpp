#include "DesktopOpen.h"

#include <QFile>
#include <chrono>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char **environ;

namespace lumivox {

namespace {

std::mutex openerLock;
QString openerProgram;
QStringList openerArguments;

// Handlers that start the application and return answer within this time;
// one that runs the application itself is left running.
constexpr auto ReportWait = std::chrono::milliseconds(1500);

} // namespace

void setDesktopOpener(const QString &program, const QStringList &arguments)
{
    std::lock_guard<std::mutex> guard(openerLock);
    openerProgram = program;
    openerArguments = arguments;
}

bool desktopOpen(const QString &target)
{
    QString program;
    QStringList args;
    {
        std::lock_guard<std::mutex> guard(openerLock);
        program = openerProgram.isEmpty() ? QStringLiteral("xdg-open") : openerProgram;
        args = openerArguments;
    }
    args << target;

    std::vector<QByteArray> storage;
    storage.push_back(QFile::encodeName(program));
    for (const QString &a : args) storage.push_back(QFile::encodeName(a));
    std::vector<char *> argv;
    for (QByteArray &s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;

    const auto deadline = std::chrono::steady_clock::now() + ReportWait;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (r < 0) return true; // reaped elsewhere: it was started
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Still running: reap it later so that it leaves no zombie.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

} // namespace lumivox
