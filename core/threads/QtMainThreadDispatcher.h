#pragma once

#include "core/threads/MainThreadDispatcher.h"

#include <QPointer>
#include <QSocketNotifier>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

namespace lumivox::platform {

// Runs work on the thread of the Qt application object. Workers queue jobs
// in a locked queue and wake the main thread's event loop through an
// eventfd watched by a socket notifier; no Qt object crosses threads.
class QtMainThreadDispatcher final : public MainThreadDispatcher {
public:
    QtMainThreadDispatcher();
    ~QtMainThreadDispatcher() override;

    bool isMainThread() const override;
    void runSync(const std::function<void()> &fn) override;
    void post(std::function<void()> fn) override;
    void processEvents() override;

    // Creates the notifier; call on the main thread once the application exists.
    void attach();

private:
    struct Job;
    void enqueue(const std::shared_ptr<Job> &job);
    void drain();

    int eventFd_ = -1;
    QPointer<QSocketNotifier> notifier_; // owned by the application object
    std::mutex lock_;
    std::deque<std::shared_ptr<Job>> queue_;
};

// The one Qt dispatcher, attached to the application's thread; a program
// installs it with setMainThreadDispatcher().
MainThreadDispatcher &qtMainThreadDispatcher();

} // namespace lumivox::platform
