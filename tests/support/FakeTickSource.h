#pragma once

#include "core/threads/TickSource.h"

#include <atomic>

namespace lumivox::test {

// A clock that moves only when the test moves it. Threads that wait for a
// tick of it sleep long; tests wake them after advancing.
class FakeTickSource : public TickSource {
public:
    explicit FakeTickSource(std::uint64_t start = 1000) : now_(start) {}
    std::uint64_t Now() const override { return now_.load(); }
    std::chrono::steady_clock::time_point DeadlineOf(std::uint64_t) const override
    {
        return std::chrono::steady_clock::now() + std::chrono::hours(1);
    }
    void advance(std::uint64_t ms) { now_ += ms; }
    void set(std::uint64_t tick) { now_ = tick; }

private:
    std::atomic<std::uint64_t> now_;
};

} // namespace lumivox::test
