#include "core/threads/MainThreadDispatcher.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace lumivox {

namespace {

// The stand-in before a GUI exists: other threads queue work, the main
// thread runs it from processEvents().
class QueueDispatcher final : public MainThreadDispatcher {
public:
    QueueDispatcher() : main_(std::this_thread::get_id()) {}

    void setMain() { main_ = std::this_thread::get_id(); }
    bool isMainThread() const override { return std::this_thread::get_id() == main_.load(); }

    void runSync(const std::function<void()> &fn) override
    {
        if (isMainThread()) {
            fn();
            return;
        }
        auto job = std::make_shared<Job>();
        job->fn = fn;
        {
            std::lock_guard g(lock_);
            queue_.push_back(job);
        }
        std::unique_lock g(job->lock);
        job->done.wait(g, [&] { return job->finished; });
        if (job->error) std::rethrow_exception(job->error);
    }

    void post(std::function<void()> fn) override
    {
        auto job = std::make_shared<Job>();
        job->fn = std::move(fn);
        job->detached = true;
        std::lock_guard g(lock_);
        queue_.push_back(job);
    }

    void processEvents() override
    {
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::lock_guard g(lock_);
                if (queue_.empty()) return;
                job = queue_.front();
                queue_.pop_front();
            }
            std::exception_ptr error;
            try {
                job->fn();
            } catch (...) {
                error = std::current_exception();
            }
            std::lock_guard g(job->lock);
            job->error = job->detached ? nullptr : error;
            job->finished = true;
            job->done.notify_all();
        }
    }

private:
    struct Job {
        std::function<void()> fn;
        std::mutex lock;
        std::condition_variable done;
        bool finished = false;
        bool detached = false;
        std::exception_ptr error;
    };
    std::atomic<std::thread::id> main_;
    std::mutex lock_;
    std::deque<std::shared_ptr<Job>> queue_;
};

QueueDispatcher &builtin()
{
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
