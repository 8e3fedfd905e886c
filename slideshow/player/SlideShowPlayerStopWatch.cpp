#include "slideshow/player/SlideShowPlayerStopWatch.h"

#include "slideshow/player/SlideShowPlayer.h"

namespace lumivox {

TSlideShowPlayerStopWatch::TSlideShowPlayerStopWatch(TSlideShowPlayer *player) : Player(player)
{
    // The base constructor read the system clock; start again on the player's.
    TSlideShowPlayerStopWatch::Reset(0);
}

std::int32_t TSlideShowPlayerStopWatch::Now() const
{
    return Player->GetShowClock();
}

TRealTimeSlideShowPlayerStopWatch::TRealTimeSlideShowPlayerStopWatch(TSlideShowPlayer *player)
    : TSlideShowPlayerStopWatch(player)
{
    TRealTimeSlideShowPlayerStopWatch::Reset(0);
}

std::int32_t TRealTimeSlideShowPlayerStopWatch::Now() const
{
    return Player->GetRealTimeClock();
}

} // namespace lumivox
