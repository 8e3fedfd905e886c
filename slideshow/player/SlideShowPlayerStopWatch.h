#pragma once

#include "slideshow/timing/StopWatch.h"

namespace lumivox {

class TSlideShowPlayer;

// A stop-watch on a player's show clock. The player is kept, not owned,
// and must outlive the watch. It starts at 0 on construction.
class TSlideShowPlayerStopWatch : public TStopWatch {
public:
    explicit TSlideShowPlayerStopWatch(TSlideShowPlayer *player);

    TSlideShowPlayer *Player = nullptr;

protected:
    std::int32_t Now() const override;
};

// A stop-watch on a player's real-time clock: it keeps running while the
// show is paused.
class TRealTimeSlideShowPlayerStopWatch : public TSlideShowPlayerStopWatch {
public:
    explicit TRealTimeSlideShowPlayerStopWatch(TSlideShowPlayer *player);

protected:
    std::int32_t Now() const override;
};

} // namespace lumivox
