#include "core/threads/ThreadWake.h"

#include <QSocketNotifier>
#include <QTimer>
#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

namespace lumivox {

namespace {
constexpr int FallbackIntervalMs = 50;
}

TThreadWake::TThreadWake(std::function<void()> handler)
    : eventFd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)), handler_(std::move(handler))
{
    if (eventFd_ >= 0) {
        auto *notifier = new QSocketNotifier(eventFd_, QSocketNotifier::Read);
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [this] { Run(); });
        watcher_.reset(notifier);
        return;
    }
    auto *timer = new QTimer;
    timer->setInterval(FallbackIntervalMs);
    QObject::connect(timer, &QTimer::timeout, timer, [this] { Run(); });
    timer->start();
    watcher_.reset(timer);
}

TThreadWake::~TThreadWake()
{
    watcher_.reset();
    if (eventFd_ >= 0) close(eventFd_);
}

void TThreadWake::Wake() noexcept
{
    if (eventFd_ < 0) return;
    const std::uint64_t one = 1;
    // Only a counter at its maximum refuses, and that one is readable already.
    [[maybe_unused]] const ssize_t written = write(eventFd_, &one, sizeof one);
}

void TThreadWake::Run()
{
    if (eventFd_ >= 0) {
        // Reading takes what the waking threads wrote before they woke us.
        std::uint64_t count = 0;
        if (read(eventFd_, &count, sizeof count) < 0) return;
    }
    handler_();
}

} // namespace lumivox
