#pragma once

// Waiting on other threads and processes. A test never lets the length of a
// sleep or of a loop decide its outcome: it waits for what the other side
// does, up to a deadline generous enough for a fully loaded machine, and a
// wait that reaches the deadline fails the test instead of hanging the run.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <initializer_list>
#include <mutex>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace lumivox::test {

// The longest a test waits for another thread or process. Nothing correct
// takes this long even beside a full load; reaching it means a hang.
inline constexpr std::chrono::milliseconds OtherSideDeadline = std::chrono::minutes(2);
// The same in milliseconds, for QTest::qWaitFor and QProcess.
inline constexpr int OtherSideDeadlineMs = int(OtherSideDeadline.count());

class Deadline {
public:
    explicit Deadline(std::chrono::milliseconds in = OtherSideDeadline) : end_(std::chrono::steady_clock::now() + in) {}
    bool passed() const { return std::chrono::steady_clock::now() >= end_; }

private:
    std::chrono::steady_clock::time_point end_;
};

// Looks at done() until it holds (true) or the deadline passes (false),
// running between() between the looks: by default a short sleep, for a GUI
// thread whatever handles its events.
template <class Done, class Between>
bool waitUntil(Done &&done, Between &&between, std::chrono::milliseconds in = OtherSideDeadline)
{
    const Deadline deadline(in);
    while (!done()) {
        if (deadline.passed()) return done();
        between();
    }
    return true;
}

template <class Done>
bool waitUntil(Done &&done, std::chrono::milliseconds in = OtherSideDeadline)
{
    return waitUntil(std::forward<Done>(done), [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }, in);
}

// Ends the test program with a message when it is still inside the scope
// after the deadline: a deadlock cannot be undone, but it has to fail the
// test rather than hang it.
class HangGuard {
public:
    explicit HangGuard(std::string what, std::chrono::milliseconds in = OtherSideDeadline + std::chrono::minutes(1))
        : what_(std::move(what))
    {
        watchdog_ = std::thread([this, in] {
            std::unique_lock lock(mutex_);
            if (left_changed_.wait_for(lock, in, [this] { return left_; })) return;
            std::fprintf(stderr, "HANG: %s did not end within %lld s\n", what_.c_str(),
                         static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(in).count()));
            std::fflush(stderr);
            std::abort();
        });
    }
    HangGuard(const HangGuard &) = delete;
    HangGuard &operator=(const HangGuard &) = delete;
    ~HangGuard()
    {
        {
            std::lock_guard lock(mutex_);
            left_ = true;
        }
        left_changed_.notify_all();
        watchdog_.join();
    }

private:
    std::string what_;
    std::mutex mutex_;
    std::condition_variable left_changed_;
    bool left_ = false;
    std::thread watchdog_;
};

// Rounds of work on several threads ("sides") that overlap for certain:
// every side counts its rounds and goes on until each side has done its
// least number of rounds, so no side can finish before the others ran.
// A side that never gets to run ends the rounds at the deadline (check
// allDone() afterwards); a deadlock ends the program (see HangGuard).
class SharedRounds {
public:
    struct Side {
        const char *name;
        long least;
    };
    explicit SharedRounds(std::initializer_list<Side> sides, std::chrono::milliseconds in = OtherSideDeadline)
        : sides_(sides), counts_(sides.size()), deadline_(in), guard_("rounds of " + names())
    {
    }

    // Whether the side calling goes on with another round.
    bool keepGoing() const { return !allDone() && !deadline_.passed(); }
    // A round of side i is done.
    void count(std::size_t i) { counts_[i].fetch_add(1, std::memory_order_relaxed); }
    long rounds(std::size_t i) const { return counts_[i].load(std::memory_order_relaxed); }
    bool allDone() const
    {
        for (std::size_t i = 0; i < sides_.size(); ++i)
            if (rounds(i) < sides_[i].least) return false;
        return true;
    }
    // "player 2000 of 2000, editor 0 of 100", for a failure message.
    std::string report() const
    {
        std::string out;
        for (std::size_t i = 0; i < sides_.size(); ++i)
            out += (i ? ", " : "") + std::string(sides_[i].name) + ' ' + std::to_string(rounds(i)) + " of "
                + std::to_string(sides_[i].least);
        return out;
    }

private:
    std::string names() const
    {
        std::string out;
        for (const Side &s : sides_) out += (out.empty() ? "" : " and ") + std::string(s.name);
        return out;
    }

    std::vector<Side> sides_;
    std::vector<std::atomic<long>> counts_;
    Deadline deadline_;
    HangGuard guard_;
};

// A signal across fork(): one process raises it (once or more), the other
// waits for each raise up to the deadline.
class ForkSignal {
public:
    ForkSignal() { ok_ = ::pipe2(fds_, O_CLOEXEC) == 0; }
    ForkSignal(const ForkSignal &) = delete;
    ForkSignal &operator=(const ForkSignal &) = delete;
    ~ForkSignal()
    {
        if (ok_) ::close(fds_[0]), ::close(fds_[1]);
    }
    bool ok() const { return ok_; }
    void raise() { (void)!::write(fds_[1], "!", 1); }
    // True once raised; false at the deadline.
    bool waitRaised(std::chrono::milliseconds in = OtherSideDeadline)
    {
        pollfd p{fds_[0], POLLIN, 0};
        char c = 0;
        return ::poll(&p, 1, int(in.count())) == 1 && ::read(fds_[0], &c, 1) == 1;
    }

private:
    int fds_[2] = {-1, -1};
    bool ok_ = false;
};

} // namespace lumivox::test
