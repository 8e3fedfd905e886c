#pragma once

#include "core/threads/MainThreadDispatcher.h"

#include <deque>
#include <memory>
#include <mutex>

namespace lumivox {

// The queue behind every dispatcher: other threads queue jobs, the main
// thread runs them in drain(). A subclass says how the main thread learns
// of new work (wake()) and when it drains.
class JobQueueDispatcher : public MainThreadDispatcher {
protected:
    // Queues fn and waits until the main thread ran it; its exception
    // reaches the caller.
    void runQueued(const std::function<void()> &fn);
    // Queues fn without waiting; its exception is dropped.
    void postQueued(std::function<void()> fn);
    // Runs every queued job, in order; on the main thread only.
    void drain();
    // Called after a job was queued, on the queueing thread.
    virtual void wake() {}

private:
    struct Job;
    void enqueue(const std::shared_ptr<Job> &job);

    std::mutex lock_;
    std::deque<std::shared_ptr<Job>> queue_;
};

} // namespace lumivox
