#include "platform/crash/FreezeDetector.h"

#include "platform/crash/CrashReporter.h"
#include "platform/crash/CrashTest.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/syscall.h>
#include <unistd.h>

namespace lumivox::platform {

namespace {

// Whether the thread sits in a system call that is no wait for events or
// for time (an open() of a FIFO, a read of a device, a lock): from the
// kernel's view of it. A thread that runs, or whose state cannot be read,
// does not count.
bool blockedInSystemCall(int tid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%d/syscall", tid);
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char text[32] = {};
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0 || text[0] < '0' || text[0] > '9') return false; // "running", or "-1" outside a call
    const long call = std::strtol(text, nullptr, 10);
    static const long waits[] = {
#ifdef SYS_poll
        SYS_poll,
#endif
#ifdef SYS_select
        SYS_select,
#endif
#ifdef SYS_epoll_wait
        SYS_epoll_wait,
#endif
#ifdef SYS_epoll_pwait2
        SYS_epoll_pwait2,
#endif
        SYS_ppoll, SYS_pselect6, SYS_epoll_pwait, SYS_nanosleep, SYS_clock_nanosleep, SYS_restart_syscall,
    };
    for (long w : waits)
        if (call == w) return false;
    return true;
}

} // namespace

FreezeDetector::FreezeDetector(std::chrono::milliseconds threshold, std::function<void()> onFrozen,
                               std::chrono::milliseconds beat)
    : threshold_(threshold), interval_(beat), guiTid_(int(syscall(SYS_gettid))), onFrozen_(std::move(onFrozen))
{
    timer_ = new QTimer(qApp);
    QObject::connect(timer_, &QTimer::timeout, timer_, [this] { this->beat(); });
    timer_->start(int(interval_.count()));
    watchdog_ = std::thread([this] { watch(); });
}

FreezeDetector::~FreezeDetector()
{
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    watchdog_.join();
    delete timer_.data();
}

void FreezeDetector::beat()
{
    modal_.store(QApplication::activeModalWidget() != nullptr);
    int windows = 0;
    for (const QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible()) ++windows;
    SetCrashTopLevelWindowCount(windows);
    lastBeat_.store(Clock::now().time_since_epoch().count());
    ++beats_;
}

void FreezeDetector::watch()
{
    bool frozen = false;
    std::unique_lock lock(mutex_);
    while (!stop_) {
        wake_.wait_for(lock, interval_);
        if (stop_) break;
        const Clock::rep last = lastBeat_.load();
        if (last == 0) continue; // the GUI thread has not started its loop yet
        const auto silent = Clock::now() - Clock::time_point(Clock::duration(last));
        // The dialog of the last beat may be gone: a thread that waits in a
        // modal dialog waits for events, one that blocks in a call does not.
        if (silent <= threshold_ || (modal_.load() && !blockedInSystemCall(guiTid_))) {
            frozen = false;
            continue;
        }
        if (frozen) continue;
        frozen = true;
        ++reported_;
        lock.unlock();
        onFrozen_();
        lock.lock();
    }
}

namespace {
std::unique_ptr<FreezeDetector> g_detector;
}

void StartFreezeDetection()
{
    if (g_detector || !qApp) return;
    int seconds = CrashTestFrozenSeconds();
    if (seconds == 0) seconds = CurrentCrashReportSettings().frozenSeconds;
    if (seconds <= 0) return;
    g_detector = std::make_unique<FreezeDetector>(std::chrono::seconds(seconds), [] { ReportFrozenGuiThread(); });
}

void StopFreezeDetection() { g_detector.reset(); }

} // namespace lumivox::platform
