#pragma once

#include "core/object/Units.h"

#include <cstdint>
#include <memory>

namespace lumivox {

class TickSource;

// Milliseconds of the process's stop-watch clock: the low 32 bits of the
// core tick source. Differences of two readings are right modulo 2^32,
// also across a wrap.
std::uint32_t StopWatchTime();
// Replaces the clock (tests drive a fake one); null goes back to the
// system's.
void SetStopWatchTickSource(std::shared_ptr<const TickSource> source);

// Measures elapsed milliseconds; runs from its construction. Stop freezes
// it, Resume continues and adds the frozen run to Offset.
class TStopWatch {
public:
    TStopWatch();
    virtual ~TStopWatch() = default;
    TStopWatch(const TStopWatch &) = delete;
    TStopWatch &operator=(const TStopWatch &) = delete;

    // Starts again at value.
    virtual void Reset(std::int32_t value);
    // Freezes the watch and answers its time.
    virtual std::int32_t Stop();
    virtual std::int32_t GetTime();
    virtual void Resume();
    // Goes on from value; stopped or running as before.
    virtual void SetTime(std::int32_t value);

    std::int32_t Offset = 0;
    bool Stopped = false;
    std::int32_t StartTick = 0;
    std::int32_t Elapsed = 0;

protected:
    // The watch's time source; player watches take the player's clocks.
    virtual std::int32_t Now() const;
};

// The stop-watch unit: the clock is the system's from its start on.
const UnitEntry &StopWatchUnit();

} // namespace lumivox
