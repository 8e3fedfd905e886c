/*
 * Supplies the clocks and the frame limit of a player shown in a widget window. In real time the
 * show clock is clockBase_ plus, while running, the time since clockSince_. With FixedFrameTime it
 * is frameClock_, which Tick moves on after a drawn frame. Setting the clock writes both forms.
 */
#include "slideshow/window/DemoSlideShowPlayer.h"
#include "slideshow/curves/MathTools.h"

#include "graphics/Bitmap32.h"
#include "slideshow/window/PlayerWidgetWindow.h"

#include <algorithm>

namespace lumivox {

TPlayerWindowClass TDemoSlideShowPlayer::WindowClass()
{
    return [] { return std::unique_ptr<TSlideShowPlayerWindow>(new TPlayerWidgetWindow); };
}

std::int64_t TDemoSlideShowPlayer::realNow()
{
    if (!realTime_.isValid()) realTime_.start();
    return realTime_.elapsed();
}

std::int32_t TDemoSlideShowPlayer::GetShowClock()
{
    std::int64_t now = clockBase_;
    if (FixedFrameTime > 0)
        now = frameClock_;
    else if (clockRunning_)
        now += realNow() - clockSince_;
    return ClampToInt32(now);
}

std::int32_t TDemoSlideShowPlayer::GetRealTimeClock()
{
    return std::int32_t(realNow());
}

std::int32_t TDemoSlideShowPlayer::GetMusicClock()
{
    return std::int32_t(realNow());
}

void TDemoSlideShowPlayer::StopClockHook()
{
    // Folds the elapsed time into the base while the clock still counts as running; with the flag
    // cleared first, that time would be lost.
    clockBase_ = GetShowClock();
    clockRunning_ = false;
}

void TDemoSlideShowPlayer::StartClockHook()
{
    // A second start must not move clockSince_, or the time run so far would drop out.
    if (clockRunning_) return;
    clockSince_ = realNow();
    clockRunning_ = true;
}

void TDemoSlideShowPlayer::SetShowClockHook(std::int32_t time)
{
    clockBase_ = time;
    frameClock_ = time;
    clockSince_ = realNow();
}

void TDemoSlideShowPlayer::ResetClocksHook()
{
    StopClockHook();
}

void TDemoSlideShowPlayer::RunStartedHook(std::int32_t time)
{
    SetShowClockHook(time);
    StartClockHook();
}

void TDemoSlideShowPlayer::Tick()
{
    if (MaxFrames > 0 && FramesShown >= MaxFrames) return;
    // Read before the base call, so the count follows the state the frame began with.
    const bool drawing = !Paused || StepMode;
    TSlideShowPlayer::Tick();
    if (!drawing) return;
    ++FramesShown;
    // The next frame's time, while the clock runs.
    if (FixedFrameTime > 0 && clockRunning_ && !(Paused && !StepMode)) frameClock_ += FixedFrameTime;
    if (MaxFrames > 0 && FramesShown >= MaxFrames) Close();
}

void TDemoSlideShowPlayer::Stop()
{
    // A deep copy, because Screen shares its pixels with the display's bitmap.
    if (auto *window = dynamic_cast<TPlayerWidgetWindow *>(Window.get()))
        if (window->Widget()) LastFrame = window->Widget()->Screen.copy();
    TSlideShowPlayer::Stop();
}

} // namespace lumivox
