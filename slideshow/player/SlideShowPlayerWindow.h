#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace lumivox {

class TBitmap32;
class TPlayerDisplay;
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
// A key went down: WParam the Qt key, LParam the keyboard modifiers.
inline constexpr std::uint32_t KeyDown = 0x0100;
// The window is asked to close (by the player, the user or the window manager).
inline constexpr std::uint32_t Close = 0x0010;
inline constexpr std::uint32_t Pause = 1025;
inline constexpr std::uint32_t Resume = 1026;
// 1027, 1028 and 1030 to 1033 are taken and handled by doing nothing.
inline constexpr std::uint32_t Reserved1027 = 1027;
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
    // Queues a message; SendMessage handles it before returning. A close
    // message the handler does not take closes the window.
    virtual void PostMessage(const TPlayerMessage &message) = 0;
    virtual void SendMessage(const TPlayerMessage &message) = 0;
    // The control that shows the frames (objects draw into its buffer),
    // and the background of the same size.
    virtual TPlayerDisplay *GetDisplay() = 0;
    virtual TBitmap32 *GetBackBuffer() = 0;
};

// What a player names as its window class: makes a new window.
using TPlayerWindowClass = std::unique_ptr<TSlideShowPlayerWindow> (*)();

} // namespace lumivox
