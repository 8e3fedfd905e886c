#include "platform/ProgramStart.h"

#include "platform/DesktopOpen.h"

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <utility>
#include <memory>
#include <vector>

extern char **environ;

namespace lumivox {

namespace {

std::mutex hookLock;
ProgramStartHook startHook;

// Handlers that start the application and return answer within this time;
// one that runs the application itself is left running.
constexpr auto ReportWait = std::chrono::milliseconds(1500);

// Reaps a child that keeps running, so that it leaves no zombie.
void reapLater(pid_t pid)
{
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

// posix_spawn reports a failed exec as its result (glibc runs the child
// with CLONE_VFORK), so a missing or non-executable file is an error
// number here, never a child that dies at once.
// With a working folder the child changes into it before the exec, so the
// program's path is made absolute first.
int spawn(const QString &program, const QStringList &arguments, bool searchPath, pid_t &pid,
          const QString &workingFolder = QString())
{
    std::vector<QByteArray> storage;
    const bool changeFolder = !workingFolder.isEmpty();
    storage.push_back(QFile::encodeName(changeFolder && !program.isEmpty() ? QDir::current().absoluteFilePath(program)
                                                                            : program));
    for (const QString &a : arguments) storage.push_back(QFile::encodeName(a));
    std::vector<char *> argv;
    for (QByteArray &s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);
    if (program.isEmpty()) return ENOENT;
    if (!changeFolder)
        return searchPath ? posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ)
                          : posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ);

    const QByteArray folder = QFile::encodeName(workingFolder);
    posix_spawn_file_actions_t actions;
    if (const int rc = posix_spawn_file_actions_init(&actions); rc != 0) return rc;
    int rc = posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    if (rc == 0)
        rc = searchPath ? posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ)
                        : posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc;
}

int handlerExitError(int status)
{
    if (!WIFEXITED(status)) return EIO;
    switch (WEXITSTATUS(status)) {
    case 0: return 0;
    case 1: return EINVAL;
    case 2: return ENOENT;
    // "No method available": nothing on this desktop opens such a file.
    case 3:
    case 4: return ENOEXEC;
    default: return EIO;
    }
}

int startProgram(const ProgramStartRequest &request)
{
    pid_t pid = 0;
    if (const int rc = spawn(request.target, request.arguments, false, pid, request.workingFolder); rc != 0)
        return rc;
    reapLater(pid);
    return 0;
}

int spawnOpener(const ProgramStartRequest &request, pid_t &pid)
{
    QString program;
    QStringList args;
    desktopOpenerCommand(program, args);
    args << request.target;
    return spawn(program, args, true, pid);
}

int openDocument(const ProgramStartRequest &request)
{
    pid_t pid = 0;
    if (const int rc = spawnOpener(request, pid); rc != 0) return rc;

    const auto deadline = std::chrono::steady_clock::now() + ReportWait;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return handlerExitError(status);
        if (r < 0 && errno != EINTR) return 0; // reaped elsewhere: it was started
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    reapLater(pid);
    return 0;
}

// The way from a watching thread back to the thread of a receiver: the
// relay lives there as the receiver's child and keeps the report, and the
// thread leaves only the answer in the channel, under its lock, while the
// relay lives. The event that wakes the relay is made on the receiver's
// thread too: nothing that the watching thread wrote reaches the
// receiver's thread but through the lock.
struct ReportChannel {
    std::mutex lock;
    QObject *relay = nullptr;
    QEvent *wake = nullptr; // handed to the event loop by the watching thread
    int answer = 0;
    ~ReportChannel() { delete wake; }
};

class ReportRelay : public QObject {
public:
    ReportRelay(std::shared_ptr<ReportChannel> channel, QObject *receiver, std::function<void(int)> report)
        : QObject(receiver), channel_(std::move(channel)), report_(std::move(report))
    {
        channel_->wake = new QEvent(QEvent::User);
        channel_->relay = this;
    }
    ~ReportRelay() override
    {
        std::lock_guard<std::mutex> guard(channel_->lock);
        channel_->relay = nullptr;
    }

protected:
    bool event(QEvent *e) override
    {
        if (e->type() != QEvent::User) return QObject::event(e);
        int answer = 0;
        {
            std::lock_guard<std::mutex> guard(channel_->lock);
            answer = channel_->answer;
        }
        report_(answer);
        deleteLater();
        return true;
    }

private:
    std::shared_ptr<ReportChannel> channel_;
    std::function<void(int)> report_;
};

// Waits for the handler however long it runs: a failure that comes late
// (a loaded machine, a handler that asks the desktop first) is still told.
void watchOpener(pid_t pid, std::shared_ptr<ReportChannel> channel)
{
    std::thread([pid, channel = std::move(channel)] {
        int status = 0;
        pid_t r = 0;
        while ((r = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
        // Reaped elsewhere (children ignored): it was started.
        const int rc = r == pid ? handlerExitError(status) : 0;
        std::lock_guard<std::mutex> guard(channel->lock);
        if (!channel->relay) return;
        channel->answer = rc;
        // The event loop owns the event from here on (and drops it with the
        // relay, should the relay go first).
        QCoreApplication::postEvent(channel->relay, std::exchange(channel->wake, nullptr));
    }).detach();
}

ProgramStartHook currentHook()
{
    std::lock_guard<std::mutex> guard(hookLock);
    return startHook;
}

int dispatch(const ProgramStartRequest &request)
{
    if (const ProgramStartHook hook = currentHook()) return hook(request);
    return RunProgramStart(request);
}

} // namespace

int RunProgramStart(const ProgramStartRequest &request)
{
    return request.kind == ProgramStartRequest::Program ? startProgram(request) : openDocument(request);
}

int StartProgram(const QString &program, const QStringList &arguments, const QString &workingFolder)
{
    return dispatch({ProgramStartRequest::Program, program, arguments, workingFolder});
}

int OpenDocument(const QString &path)
{
    return dispatch({ProgramStartRequest::Document, path, {}, {}});
}

void OpenDocumentThen(const QString &path, QObject *receiver, std::function<void(int)> report)
{
    const ProgramStartRequest request{ProgramStartRequest::Document, path, {}, {}};
    if (const ProgramStartHook hook = currentHook()) {
        report(hook(request));
        return;
    }
    if (!receiver) {
        report(openDocument(request));
        return;
    }
    pid_t pid = 0;
    if (const int rc = spawnOpener(request, pid); rc != 0) {
        report(rc);
        return;
    }
    auto channel = std::make_shared<ReportChannel>();
    new ReportRelay(channel, receiver, std::move(report));
    watchOpener(pid, std::move(channel));
}

void SetProgramStartHook(ProgramStartHook hook)
{
    std::lock_guard<std::mutex> guard(hookLock);
    startHook = std::move(hook);
}

} // namespace lumivox
