#include "platform/crash/FreezeDetector.h"

#include "platform/crash/CrashReporter.h"
#include "platform/crash/CrashTest.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace lumivox::platform {

FreezeDetector::FreezeDetector(std::chrono::milliseconds threshold, std::function<void()> onFrozen,
                               std::chrono::milliseconds beat)
    : threshold_(threshold), interval_(beat), onFrozen_(std::move(onFrozen))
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
        if (silent <= threshold_ || modal_.load()) {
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
