#include "core/threads/QtMainThreadDispatcher.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <exception>
#include <sys/eventfd.h>
#include <unistd.h>

namespace lumivox::platform {

struct QtMainThreadDispatcher::Job {
    std::function<void()> fn;
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    bool detached = false;
    std::exception_ptr error;
};

QtMainThreadDispatcher::QtMainThreadDispatcher() : eventFd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

QtMainThreadDispatcher::~QtMainThreadDispatcher()
{
    if (eventFd_ >= 0) close(eventFd_);
}

void QtMainThreadDispatcher::attach()
{
    if (notifier_ || eventFd_ < 0 || !QCoreApplication::instance()) return;
    notifier_ = new QSocketNotifier(eventFd_, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier_, &QSocketNotifier::activated, notifier_, [this] {
        std::uint64_t n = 0;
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

void QtMainThreadDispatcher::enqueue(const std::shared_ptr<Job> &job)
{
    {
        std::lock_guard g(lock_);
        queue_.push_back(job);
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t w = write(eventFd_, &one, sizeof one);
}

void QtMainThreadDispatcher::drain()
{
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::lock_guard g(lock_);
            if (queue_.empty()) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        std::exception_ptr error;
        try {
            job->fn();
        } catch (...) {
            error = std::current_exception();
        }
        std::lock_guard g(job->lock);
        if (!job->detached) job->error = error;
        job->finished = true;
        job->done.notify_all();
    }
}

void QtMainThreadDispatcher::runSync(const std::function<void()> &fn)
{
    if (isMainThread() || !notifier_) {
        fn();
        return;
    }
    auto job = std::make_shared<Job>();
    job->fn = fn;
    enqueue(job);
    std::unique_lock g(job->lock);
    job->done.wait(g, [&] { return job->finished; });
    if (job->error) std::rethrow_exception(job->error);
}

void QtMainThreadDispatcher::post(std::function<void()> fn)
{
    if (!notifier_ && isMainThread()) {
        fn();
        return;
    }
    auto job = std::make_shared<Job>();
    job->fn = std::move(fn);
    job->detached = true;
    enqueue(job);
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
