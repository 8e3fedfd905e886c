/*
 * Bridges a job queue and the Qt event loop. A write to the eventfd makes the notifier fire on the
 * application's thread, which empties the counter and then drains the queue. Until attach() has
 * found an application object there is no notifier, and runSync() runs its work in place on
 * whichever thread calls it.
 */
#include "core/threads/QtMainThreadDispatcher.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <sys/eventfd.h>
#include <unistd.h>

namespace lumivox::platform {

QtMainThreadDispatcher::QtMainThreadDispatcher() : eventFd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

QtMainThreadDispatcher::~QtMainThreadDispatcher()
{
    if (eventFd_ >= 0) close(eventFd_);
}

void QtMainThreadDispatcher::attach()
{
    // Further calls change nothing while the notifier lives. The QPointer turns null when the
    // application object deletes it, so a later application gets a new one.
    if (notifier_ || eventFd_ < 0 || !QCoreApplication::instance()) return;
    notifier_ = new QSocketNotifier(eventFd_, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier_, &QSocketNotifier::activated, notifier_, [this] {
        std::uint64_t n = 0;
        // Emptied before the drain: a wake that arrives while jobs run makes the descriptor
        // readable again instead of being swallowed.
        while (read(eventFd_, &n, sizeof n) > 0) {
        }
        drain();
    });
}

bool QtMainThreadDispatcher::isMainThread() const
{
    QCoreApplication *app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

void QtMainThreadDispatcher::wake()
{
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t w = write(eventFd_, &one, sizeof one);
}

void QtMainThreadDispatcher::runSync(const std::function<void()> &fn)
{
    if (isMainThread() || !notifier_) {
        fn();
        return;
    }
    runQueued(fn);
}

void QtMainThreadDispatcher::post(std::function<void()> fn)
{
    if (!notifier_ && isMainThread()) {
        fn();
        return;
    }
    postQueued(std::move(fn));
}

void QtMainThreadDispatcher::processEvents()
{
    if (!isMainThread()) return;
    drain();
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

MainThreadDispatcher &qtMainThreadDispatcher()
{
    static QtMainThreadDispatcher dispatcher;
    dispatcher.attach();
    return dispatcher;
}

} // namespace lumivox::platform
