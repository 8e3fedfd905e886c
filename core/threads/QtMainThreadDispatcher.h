#pragma once

#include "core/threads/JobQueueDispatcher.h"

#include <QPointer>
#include <QSocketNotifier>

namespace lumivox::platform {

// Runs work on the thread of the Qt application object. Workers queue jobs
// in a locked queue and wake the main thread's event loop through an
// eventfd watched by a socket notifier; no Qt object crosses threads.
class QtMainThreadDispatcher final : public JobQueueDispatcher {
public:
    QtMainThreadDispatcher();
    ~QtMainThreadDispatcher() override;

    bool isMainThread() const override;
    void runSync(const std::function<void()> &fn) override;
    void post(std::function<void()> fn) override;
    void processEvents() override;

    // Creates the notifier; call on the main thread once the application exists.
    void attach();

protected:
    // Wakes the main thread's event loop through the eventfd.
    void wake() override;

private:
    int eventFd_ = -1;
    QPointer<QSocketNotifier> notifier_; // owned by the application object
};

// The one Qt dispatcher, attached to the application's thread; a program
// installs it with setMainThreadDispatcher().
MainThreadDispatcher &qtMainThreadDispatcher();

} // namespace lumivox::platform
