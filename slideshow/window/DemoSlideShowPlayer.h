#pragma once

#include "slideshow/player/SlideShowPlayer.h"

#include <QElapsedTimer>
#include <QImage>

namespace lumivox {

// A concrete player in a window of Qt widgets, with a show clock that
// runs in real time, or, for reproducible runs, moves on by a fixed time
// per frame. It can stop after a number of frames and keeps the last
// picture the window showed.
class TDemoSlideShowPlayer : public TSlideShowPlayer {
    LV_CLASS(TDemoSlideShowPlayer, TSlideShowPlayer)
public:
    TPlayerWindowClass WindowClass() override;

    std::int32_t GetShowClock() override;
    std::int32_t GetRealTimeClock() override;
    std::int32_t GetMusicClock() override;

    void StopClockHook() override;
    void StartClockHook() override;
    void SetShowClockHook(std::int32_t time) override;
    void ResetClocksHook() override;
    void RunStartedHook(std::int32_t time) override;

    // A frame, and after MaxFrames frames the end of the play.
    void Tick() override;
    // Keeps the window's last picture before the play ends.
    void Stop() override;

    // 0: the show clock runs in real time; else ms per frame.
    std::int32_t FixedFrameTime = 0;
    // 0: no limit.
    std::int32_t MaxFrames = 0;
    std::int32_t FramesShown = 0; // over every play of this player
    QImage LastFrame;

private:
    std::int64_t realNow();

    QElapsedTimer realTime_;
    bool clockRunning_ = false;
    std::int64_t clockBase_ = 0;  // the show clock when it last started or was set
    std::int64_t clockSince_ = 0; // real time then
    std::int64_t frameClock_ = 0; // with FixedFrameTime
};

} // namespace lumivox
