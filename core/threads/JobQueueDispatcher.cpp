/*
 * Passes jobs from other threads to the thread that calls drain(). A job goes into the queue under
 * lock_, and wake() then tells of it. runQueued sleeps on the job's own condition until drain()
 * marks it finished, while postQueued returns without waiting.
 */
#include "core/threads/JobQueueDispatcher.h"

#include <condition_variable>
#include <exception>

namespace lumivox {

struct JobQueueDispatcher::Job {
    std::function<void()> fn;
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    bool detached = false;
    std::exception_ptr error;
};

void JobQueueDispatcher::enqueue(const std::shared_ptr<Job> &job)
{
    {
        std::lock_guard g(lock_);
        queue_.push_back(job);
    }
    wake();
}

void JobQueueDispatcher::runQueued(const std::function<void()> &fn)
{
    auto job = std::make_shared<Job>();
    job->fn = fn;
    enqueue(job);
    std::unique_lock g(job->lock);
    // The predicate covers a job that finished before the wait began. On the draining thread
    // itself this wait would not end.
    job->done.wait(g, [&] { return job->finished; });
    if (job->error) std::rethrow_exception(job->error);
}

void JobQueueDispatcher::postQueued(std::function<void()> fn)
{
    auto job = std::make_shared<Job>();
    job->fn = std::move(fn);
    job->detached = true;
    enqueue(job);
}

void JobQueueDispatcher::drain()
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
            // Runs with no lock held, so the job may post further ones; this same loop then
            // reaches them.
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

} // namespace lumivox
