#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class QWidget;

namespace lumivox {

class TBitmap32;
class TSlideShow;
class TSlideShowPlayer;
class TSlideShowPlayerProperties;

// A message to the player window: a number and two parameters.
struct TPlayerMessage {
    std::uint32_t Msg = 0;
    std::intptr_t WParam = 0;
    std::intptr_t LParam = 0;
};

// The message numbers the player posts to its window and handles.
namespace PlayerMessage {
inline constexpr std::uint32_t KeyDown = 0x0100;
inline constexpr std::uint32_t Close = 0x0010;
inline constexpr std::uint32_t Pause = 1025;
inline constexpr std::uint32_t Resume = 1026;
inline constexpr std::uint32_t CloseShow = 1029;
inline constexpr std::uint32_t Seek = 1040; // time, unlimited
} // namespace PlayerMessage

// What the player needs of its window. A concrete player supplies the
// window (on screen, or offscreen in the tests); the base player only
// calls what is declared here.
class TSlideShowPlayerWindow {
public:
    // One pass of the play loop.
    using TTickHandler = std::function<void()>;
    // Answers whether the message was handled.
    using TMessageHandler = std::function<bool(const TPlayerMessage &)>;

    virtual ~TSlideShowPlayerWindow() = default;

    // Called once before playing.
    virtual void Setup(TSlideShowPlayer *player, TSlideShow *show, std::int32_t param1, std::int32_t param2,
                       TSlideShowPlayerProperties *settings) = 0;
    // While it is shown, the window calls the tick handler again and again
    // at a rate of its own choosing.
    virtual void SetTickHandler(TTickHandler handler) = 0;
    // An empty handler clears it.
    virtual void SetMessageHandler(TMessageHandler handler) = 0;
    // Shows the window; returns when it closes.
    virtual void RunModal() = 0;
    // Queues a message; SendMessage handles it before returning.
    virtual void PostMessage(const TPlayerMessage &message) = 0;
    virtual void SendMessage(const TPlayerMessage &message) = 0;
    // The control that shows the frames, and the bitmap frames are drawn into.
    virtual QWidget *GetDisplay() = 0;
    virtual TBitmap32 *GetBackBuffer() = 0;
};

// What a player names as its window class: makes a new window.
using TPlayerWindowClass = std::unique_ptr<TSlideShowPlayerWindow> (*)();

} // namespace lumivox
