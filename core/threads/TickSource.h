#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

namespace lumivox {

// Milliseconds of a monotonic clock. Timers and progress read time only
// through this, so that tests can drive them without sleeping. Ticks are
// 64-bit: they never wrap while a program runs.
class TickSource {
public:
    virtual ~TickSource() = default;
    virtual std::uint64_t Now() const = 0;
    // The moment of the steady clock at which Now() reaches tick; a thread
    // that waits for a tick sleeps until then.
    virtual std::chrono::steady_clock::time_point DeadlineOf(std::uint64_t tick) const;
};

// The process's monotonic clock (milliseconds since an arbitrary start).
// Users keep the source they were given alive through the shared pointer.
std::shared_ptr<const TickSource> systemTickSource();

// The time of a tick source in days, the unit of date-time differences.
inline double ticksToDays(std::uint64_t ticks) { return double(ticks) / 86400000.0; }

} // namespace lumivox
