#pragma once

// The test player: a concrete player with manual show, music and
// real-time clocks and an offscreen window that draws into bitmaps; test
// objects that log what the player does to them; a show built from a
// compact description.

#include "PlayableTestObjects.h"

#include "graphics/Bitmap32.h"
#include "graphics/RectCopy.h"
#include "slideshow/player/PlayerDisplay.h"
#include "slideshow/document/SlideShow.h"
#include "slideshow/player/CompanionObjectsInt.h"
#include "slideshow/player/PlayerSlideShowObjectItem.h"
#include "slideshow/player/SlideShowPlayer.h"
#include "slideshow/player/SlideShowPlayerProperties.h"
#include "slideshow/player/SlideShowPlayerWindow.h"

#include <QWidget>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace lumivox::test {

// The display of the test window: the buffer objects draw into, and the
// "screen" that only flushed areas reach, with a log of the flushes and
// of what the canvas drew.
class TTestPlayerDisplay : public TPlayerDisplay {
public:
    TTestPlayerDisplay(int width, int height)
    {
        buffer_.reset(create<TBitmap32>());
        buffer_->SetSize(width, height);
        Screen.reset(create<TBitmap32>());
        Screen->SetSize(width, height);
        Screen->Clear(0xFF123456);
    }
    TBitmap32 *Buffer() override { return buffer_.get(); }
    void Flush() override { Flush(buffer_->BoundsRect()); }
    void Flush(const TRect &r) override
    {
        Flushed.push_back(r);
        CopyRectReplacing(*Screen, *buffer_, r);
    }
    void Refresh() override {}
    int TextHeight(const QString &) override { return 16; }
    void Rectangle(const TRect &r) override { CanvasRects.push_back(r); }
    void TextOut(int, int, const QString &text) override { Texts.push_back(text); }

    OwnedPtr<TBitmap32> Screen;
    std::vector<TRect> Flushed;
    std::vector<TRect> CanvasRects;
    QStringList Texts;

private:
    OwnedPtr<TBitmap32> buffer_;
};

// A window that is never shown: display and back buffer are bitmaps of the
// settings' primary size; RunModal handles the queued messages and ticks
// until the window is closed or MaxTicks passed.
class TTestPlayerWindow : public TSlideShowPlayerWindow {
public:
    // Called at the end of every Setup (a test configures the window a play makes).
    static std::function<void(TTestPlayerWindow *)> &OnSetup()
    {
        static std::function<void(TTestPlayerWindow *)> handler;
        return handler;
    }

    void Setup(TSlideShowPlayer *player, TSlideShow *, std::int32_t, std::int32_t,
               TSlideShowPlayerProperties *settings) override
    {
        Player = player;
        struct Configure {
            TTestPlayerWindow *w;
            ~Configure()
            {
                if (OnSetup()) OnSetup()(w);
            }
        } configure{this};
        const int width = settings ? settings->PrimaryWidth : 800;
        const int height = settings ? settings->PrimaryHeight : 600;
        BackBuffer.reset(create<TBitmap32>());
        BackBuffer->SetSize(width, height);
        Display = std::make_unique<TTestPlayerDisplay>(width, height);
    }
    void SetTickHandler(TTickHandler handler) override { Tick = std::move(handler); }
    void SetMessageHandler(TMessageHandler handler) override { Handler = std::move(handler); }
    void RunModal() override
    {
        Closed = false;
        for (Ticks = 0; Ticks < MaxTicks && !Closed; ++Ticks) {
            while (!Queue.empty() && !Closed) {
                const TPlayerMessage m = Queue.front();
                Queue.pop_front();
                SendMessage(m);
            }
            if (Closed) break;
            if (BeforeTick) BeforeTick(Ticks);
            if (Tick) Tick();
        }
    }
    void PostMessage(const TPlayerMessage &message) override { Queue.push_back(message); }
    void SendMessage(const TPlayerMessage &message) override
    {
        Messages.push_back(message.Msg);
        if (Handler && Handler(message)) return;
        if (message.Msg == PlayerMessage::Close) Closed = true;
    }
    TPlayerDisplay *GetDisplay() override { return Display.get(); }
    TBitmap32 *GetBackBuffer() override { return BackBuffer.get(); }

    TSlideShowPlayer *Player = nullptr;
    TTickHandler Tick;
    TMessageHandler Handler;
    std::deque<TPlayerMessage> Queue;
    std::vector<std::uint32_t> Messages; // every message the window handled
    OwnedPtr<TBitmap32> BackBuffer;
    std::unique_ptr<TTestPlayerDisplay> Display;
    // Called before each tick with its number (moves the test's clocks).
    std::function<void(int)> BeforeTick;
    int MaxTicks = 1000;
    int Ticks = 0;
    bool Closed = false;
};

// A player whose clocks the test sets.
class TTestClockPlayer : public TSlideShowPlayer {
    LV_CLASS(TTestClockPlayer, TSlideShowPlayer)
public:
    std::int32_t GetShowClock() override { return ShowClock; }
    std::int32_t GetRealTimeClock() override { return RealTimeClock; }
    std::int32_t GetMusicClock() override { return MusicClock; }
    TPlayerWindowClass WindowClass() override
    {
        return [] { return std::unique_ptr<TSlideShowPlayerWindow>(new TTestPlayerWindow); };
    }
    // The test's own sound system, or with UseSharedSound the shared one
    // that Run takes as a real player does.
    TSoundSystem *GetSoundSystem() override
    {
        return UseSharedSound ? TSlideShowPlayer::GetSoundSystem() : SoundSystem;
    }
    void AcquireSound() override
    {
        if (UseSharedSound) TSlideShowPlayer::AcquireSound();
    }
    // Opens the window offscreen so that initialization items see its back buffer.
    TTestPlayerWindow *OpenWindow()
    {
        Window = WindowClass()();
        Window->Setup(this, Show, 0, 0, Settings);
        return static_cast<TTestPlayerWindow *>(Window.get());
    }

    // Seeks and steps move the manual show clock.
    void SetShowClockHook(std::int32_t time) override { ShowClock = time; }
    // The frame-rate counter counts milliseconds.
    std::int64_t PerformanceCounter() override { return Counter; }
    std::int64_t PerformanceFrequency() override { return 1000; }
    std::uint8_t AskEndAction(std::uint8_t) override
    {
        ++Asked;
        return Answer;
    }
    void ShowEnded(bool byUser) override
    {
        ++Ended;
        TSlideShowPlayer::ShowEnded(byUser);
    }
    TTestPlayerWindow *TestWindow() { return static_cast<TTestPlayerWindow *>(Window.get()); }
    TTestPlayerDisplay *TestDisplay() { return Window ? TestWindow()->Display.get() : nullptr; }

    std::int32_t ShowClock = 0;
    std::int32_t RealTimeClock = 0;
    std::int32_t MusicClock = 0;
    std::int64_t Counter = 0;
    std::uint8_t Answer = 1; // of AskEndAction
    int Asked = 0;
    int Ended = 0; // ShowEnded calls
    TSoundSystem *SoundSystem = nullptr;
    bool UseSharedSound = false;
};

// A playable object that logs the player's calls. Each initialization item
// may advance the player's real-time clock by its cost, so that budgets
// run out as they would in real time.
class TSchedObject : public TTestPlayableObject {
    LV_CLASS(TSchedObject, TTestPlayableObject)
public:
    void PlayHook(std::int32_t time) override { PlayHooks.push_back(time); }
    void Reset() override
    {
        ++Resets;
        TTestPlayableObject::Reset();
    }
    bool RunInitializationItem(TObject *buffer, TObject *player, std::intptr_t value) override
    {
        Buffers.push_back(buffer);
        if (auto *p = dynamic_cast<TTestClockPlayer *>(player))
            for (const auto &step : Steps)
                for (const Item &item : step)
                    if (item.Value == value) p->RealTimeClock += item.Cost;
        return TTestPlayableObject::RunInitializationItem(buffer, player, value);
    }
    std::vector<std::int32_t> PlayHooks;
    std::vector<TObject *> Buffers;
    int Resets = 0;
};

// An object that brings companions (not owned) with it.
class TCompanionObject : public Implements<TSchedObject, ICompanionObjects> {
    LV_CLASS(TCompanionObject, TSchedObject)
public:
    TCompanionObject() { companions_ = create<TSlideShowObjectList>(nullptr, false); }
    ~TCompanionObject() override { freeQuietlyAndNil(companions_); }
    TSlideShowObjectList *GetCompanions() override { return companions_; }

private:
    TSlideShowObjectList *companions_ = nullptr;
};

inline TSchedObject *schedObject(std::int32_t duration, bool enabled = true, std::int32_t startOffset = 0)
{
    auto *obj = create<TSchedObject>();
    obj->SetDuration(duration);
    obj->Enabled = enabled;
    obj->StartOffset = startOffset;
    return obj;
}

// The test player on a show of its own, with the registrations both need.
class PlayerFixture : public PlayableFixture {
protected:
    void SetUp() override
    {
        PlayableFixture::SetUp();
        show.reset(create<TSlideShow>());
        player.reset(create<TTestClockPlayer>());
        player->SetSlideShow(show.get(), false);
    }
    void TearDown() override
    {
        TTestPlayerWindow::OnSetup() = nullptr;
        player.reset();
        show.reset();
        PlayableFixture::TearDown();
    }
    TSlideShowObjectList *top() { return show->Objects; }
    // What Run does before its first scheduling, at start time 0.
    void startAtZero()
    {
        player->ResetObjectTree(top());
        player->AssignStartTimes(top(), 0, StartTimeMode::Sequential);
        player->Cursors->Clear(false);
        player->Starting = true;
    }
    std::vector<TSlideShowObject *> objectsOf(TSlideShowObjectList *list)
    {
        std::vector<TSlideShowObject *> out;
        for (int i = 0; i < list->Count(); ++i) out.push_back(list->GetObject(i));
        return out;
    }
    std::vector<TSlideShowObject *> cursorObjects()
    {
        std::vector<TSlideShowObject *> out;
        for (int i = 0; i < player->Cursors->Count(); ++i) out.push_back(player->Cursors->Items(i)->Object);
        return out;
    }

    OwnedPtr<TSlideShow> show;
    OwnedPtr<TTestClockPlayer> player;
};

} // namespace lumivox::test
