/*
 * Hands out the dispatcher in use: the installed one or, while none is set, a built-in queue. The
 * built-in queue runs synchronous work at once on its main thread; other work waits for that
 * thread's processEvents().
 */
#include "core/threads/MainThreadDispatcher.h"

#include "core/threads/JobQueueDispatcher.h"

#include <atomic>
#include <thread>

namespace lumivox {

namespace {

// The stand-in before a GUI exists: other threads queue work, the main
// thread runs it from processEvents().
class QueueDispatcher final : public JobQueueDispatcher {
public:
    QueueDispatcher() : main_(std::this_thread::get_id()) {}

    void setMain() { main_ = std::this_thread::get_id(); }
    bool isMainThread() const override { return std::this_thread::get_id() == main_.load(); }

    void runSync(const std::function<void()> &fn) override
    {
        // Queueing here would wait for a drain() that this same thread has to run.
        if (isMainThread()) {
            fn();
            return;
        }
        runQueued(fn);
    }
    void post(std::function<void()> fn) override { postQueued(std::move(fn)); }
    void processEvents() override { drain(); }

private:
    std::atomic<std::thread::id> main_;
};

QueueDispatcher &builtin()
{
    // Made at first use, and the thread that does so counts as main until setBuiltinMainThread()
    // names another.
    static QueueDispatcher d;
    return d;
}

std::atomic<MainThreadDispatcher *> installed{nullptr};

} // namespace

MainThreadDispatcher &mainThreadDispatcher()
{
    MainThreadDispatcher *d = installed.load(std::memory_order_acquire);
    return d ? *d : builtin();
}

void setMainThreadDispatcher(MainThreadDispatcher *dispatcher)
{
    installed.store(dispatcher, std::memory_order_release);
}

void setBuiltinMainThread()
{
    builtin().setMain();
}

} // namespace lumivox
