/*
 * Supplies the monotonic millisecond clock and converts its ticks to steady-clock deadlines. The
 * base conversion works for any source by measuring the distance from its Now().
 */
#include "core/threads/TickSource.h"

namespace lumivox {

std::chrono::steady_clock::time_point TickSource::DeadlineOf(std::uint64_t tick) const
{
    const std::uint64_t now = Now();
    // The test keeps the unsigned difference from wrapping: at now 1000, tick 1500 waits 500 ms
    // and tick 900 waits 0.
    const auto wait = std::chrono::milliseconds(tick > now ? tick - now : 0);
    return std::chrono::steady_clock::now() + wait;
}

namespace {

class SystemTickSource final : public TickSource {
public:
    std::uint64_t Now() const override
    {
        using namespace std::chrono;
        return std::uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
    std::chrono::steady_clock::time_point DeadlineOf(std::uint64_t tick) const override
    {
        // Now() counts from this same epoch, so the tick converts directly.
        return std::chrono::steady_clock::time_point(std::chrono::milliseconds(tick));
    }
};

} // namespace

std::shared_ptr<const TickSource> systemTickSource()
{
    static const auto source = std::make_shared<const SystemTickSource>();
    return source;
}

} // namespace lumivox
