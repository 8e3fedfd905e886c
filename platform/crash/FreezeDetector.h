#pragma once

#include <QPointer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class QTimer;

namespace lumivox::platform {

// Notices a GUI thread that processes no event for longer than a
// threshold: a timer on the GUI thread beats, a watchdog thread looks at the
// beats. A GUI thread that waits in a modal dialog is not frozen; one that
// is blocked in a system call other than a wait for events or time is,
// whatever dialog the last beat saw (it may have closed just before the
// call). onFrozen runs on the watchdog thread, once per freeze.
class FreezeDetector {
public:
    using Clock = std::chrono::steady_clock;
    // Create on the GUI thread, after the application object.
    FreezeDetector(std::chrono::milliseconds threshold, std::function<void()> onFrozen,
                   std::chrono::milliseconds beat = std::chrono::milliseconds(250));
    ~FreezeDetector();
    FreezeDetector(const FreezeDetector &) = delete;
    FreezeDetector &operator=(const FreezeDetector &) = delete;

    // Beats seen so far, and whether the last one came during a modal dialog.
    long beats() const { return beats_.load(); }
    bool modalAtLastBeat() const { return modal_.load(); }
    long freezesReported() const { return reported_.load(); }

private:
    void beat();
    void watch();

    const std::chrono::milliseconds threshold_;
    const std::chrono::milliseconds interval_;
    const int guiTid_;
    std::function<void()> onFrozen_;
    QPointer<QTimer> timer_;
    std::atomic<Clock::rep> lastBeat_{0};
    std::atomic<long> beats_{0};
    std::atomic<bool> modal_{false};
    std::atomic<long> reported_{0};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread watchdog_;
};

// The program's detector: reports a frozen GUI thread with the crash
// reporter, after the reporter's threshold (its "frozenSeconds" setting).
void StartFreezeDetection();
void StopFreezeDetection();

} // namespace lumivox::platform
