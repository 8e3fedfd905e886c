#pragma once

#include <functional>

namespace lumivox {

// Runs work on the GUI thread. The program installs the Qt implementation
// at start-up; until then a queue that the main thread pumps stands in.
class MainThreadDispatcher {
public:
    virtual ~MainThreadDispatcher() = default;
    virtual bool isMainThread() const = 0;
    // Runs fn on the main thread and waits; directly when already there.
    // An exception of fn reaches the caller.
    virtual void runSync(const std::function<void()> &fn) = 0;
    // Queues fn for the main thread without waiting.
    virtual void post(std::function<void()> fn) = 0;
    // Runs what other threads queued; called by the main thread while it waits.
    virtual void processEvents() = 0;
};

MainThreadDispatcher &mainThreadDispatcher();
// Installs a dispatcher (not owned); null restores the built-in queue.
void setMainThreadDispatcher(MainThreadDispatcher *dispatcher);
// Makes the calling thread the main thread of the built-in queue.
void setBuiltinMainThread();

} // namespace lumivox
