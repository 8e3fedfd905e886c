/*
 * Turns tick readings into elapsed milliseconds that can be stopped, resumed and set. All watches
 * read one mutex-guarded, replaceable tick source through the virtual Now. A running watch answers
 * Offset plus the ticks since StartTick, a stopped one Offset plus Elapsed.
 */
#include "slideshow/timing/StopWatch.h"

#include "core/threads/TickSource.h"

#include <mutex>

namespace lumivox {

namespace {
struct Clock {
    std::mutex lock;
    std::shared_ptr<const TickSource> source;
};
Clock &clock()
{
    static Clock c;
    return c;
}

// Differences in 32 bits, as the stored and compared times are.
std::int32_t diff32(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
std::int32_t sum32(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
} // namespace

std::uint32_t StopWatchTime()
{
    // The copy keeps the source alive if another thread replaces it while Now runs outside the
    // lock.
    std::shared_ptr<const TickSource> source;
    {
        Clock &c = clock();
        const std::lock_guard guard(c.lock);
        if (!c.source) c.source = systemTickSource();
        source = c.source;
    }
    return static_cast<std::uint32_t>(source->Now());
}

void SetStopWatchTickSource(std::shared_ptr<const TickSource> source)
{
    Clock &c = clock();
    const std::lock_guard guard(c.lock);
    c.source = source ? std::move(source) : systemTickSource();
}

TStopWatch::TStopWatch()
{
    Offset = 0;
    // Non-virtual on purpose: a subclass's clock is not there yet; the
    // player watches reset again once they are constructed.
    TStopWatch::Reset(0);
}

std::int32_t TStopWatch::Now() const
{
    return static_cast<std::int32_t>(StopWatchTime());
}

void TStopWatch::Reset(std::int32_t value)
{
    StartTick = Now();
    Elapsed = 0;
    Offset = value;
    Stopped = false;
}

std::int32_t TStopWatch::Stop()
{
    const std::int32_t now = Now();
    Elapsed = diff32(now, StartTick);
    Stopped = true;
    return sum32(Offset, diff32(now, StartTick));
}

std::int32_t TStopWatch::GetTime()
{
    if (Stopped) return sum32(Elapsed, Offset);
    return sum32(Offset, diff32(Now(), StartTick));
}

// Folding Elapsed into Offset leaves the pause out: reset to 500 at tick 1000, stopped at 1300 and
// resumed at 2000, the watch shows 900 at tick 2100.
void TStopWatch::Resume()
{
    Offset = sum32(Offset, Elapsed);
    Elapsed = 0;
    StartTick = Now();
    Stopped = false;
}

void TStopWatch::SetTime(std::int32_t value)
{
    StartTick = Now();
    Elapsed = 0;
    Offset = value;
}

namespace {
void initStopWatch()
{
    SetStopWatchTickSource(nullptr);
}
} // namespace

const UnitEntry &StopWatchUnit()
{
    static const UnitEntry unit{"StopWatch", &initStopWatch, nullptr};
    return unit;
}

} // namespace lumivox
