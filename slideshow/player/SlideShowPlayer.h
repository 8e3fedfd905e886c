#pragma once

#include "core/base/StringListInt.h"
#include "core/object/Guid.h"
#include "core/object/InterfacedPlugin.h"
#include "core/object/NotifyEvent.h"
#include "slideshow/player/SlideShowPlayerWindow.h"

#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace lumivox {

class MetaClass;
class TBenchmark;
class TProperties;
class TRectList;
class TRectMerger;
class TSlideShow;
class TSlideShowObject;
class TSlideShowObjectEventList;
class TSlideShowObjectList;
class TSlideShowPlayerProperties;
class TPlayerSlideShowObjectItemList;
class TSoundSystem;
class TPlayerDisplay;
class TBitmap32;
class THighPriorityEventList;
class TFadeBackgroundMusicHighPriorityEvent;
class TDummySlideShowObject;
class TFMODSound;

// The modes of AssignStartTimes: how the objects of one list start.
namespace StartTimeMode {
inline constexpr std::uint8_t Sequential = 0; // one after the other
inline constexpr std::uint8_t Offset = 1;     // the collection's start plus their own StartOffset
inline constexpr std::uint8_t SameStart = 2;  // all with the collection
} // namespace StartTimeMode

// The CPU measurement of the last player made, divided by 160; 1.0 until
// a player measured. Nothing reads it.
double CPUFactor();

// The base of slide-show players: plays a show against a show clock in a
// window it gets from WindowClass. The base names no window and its clocks
// stand at 0; a concrete player supplies both. This class holds the
// player's data and the scheduling: start times, the cursors that take
// objects from the show ahead of time, the preparation in the idle time
// between frames and the activation of due objects.
//
// Made in two phases: create<>() runs the constructors, then
// afterConstruction() makes the settings of PlayerPropertiesClass and
// runs MeasureCPU, so that a subclass's overrides take part.
class TSlideShowPlayer : public Implements<TInterfacedPlugin, IFilenameContainer> {
    LV_CLASS(TSlideShowPlayer, TInterfacedPlugin)
public:
    // Called by Restart; may put another show in place of show.
    using TRestartEvent = std::function<void(TObject *sender, TSlideShow *&show)>;

    TSlideShowPlayer();
    ~TSlideShowPlayer() override;
    void afterConstruction() override;

    // --- data
    TSlideShow *Show = nullptr; // owned when OwnsShow
    std::unique_ptr<TSlideShowPlayerWindow> Window; // one play long
    TBenchmark *CPUBenchmark = nullptr;              // owned; the "CPU" measurement
    TSlideShowObjectList *PendingList = nullptr;     // owned list, objects not owned: taken and being prepared
    TSlideShowObjectList *ActiveList = nullptr;      // owned list, objects not owned: rendered each frame
    TPlayerSlideShowObjectItemList *Cursors = nullptr; // owned, owns its cursors
    TSlideShowPlayerProperties *Settings = nullptr;  // owned
    TSlideShowObjectEventList *PendingEvents = nullptr; // owned; filled by concrete players
    // Run first in every frame; any thread may add to it.
    std::unique_ptr<THighPriorityEventList> HighPriorityEvents;
    std::int32_t LastStartTime = 0;
    bool StartPaused = false;
    QStringList FontFiles;
    bool ShowFrameRate = false;
    std::int32_t FrameCount = 0;
    std::int32_t FramesSinceRate = 0;
    std::int64_t RateCounterStart = 0;
    TNotifyEvent OnStateChange; // after every pause and resume
    TRectList *DirtyRects = nullptr; // owned; the areas drawn in the last frame
    // Owned scratch of every frame: the merged areas and their rectangles.
    TRectMerger *FrameMerger = nullptr;
    TRectList *FrameRects = nullptr;
    TRestartEvent OnRestart;
    std::int32_t EndTime = 0;
    bool Starting = false;
    bool OwnsShow = false;
    bool Closing = false;
    bool Paused = false;
    std::int32_t StopAt = 0;
    bool StepMode = false;
    bool HighPrioritySuspended = false;
    bool FrameDirty = false;

    // --- playing
    // Plays show (a private copy with makeCopy) in a new window from its
    // beginning until the window closes.
    virtual void Play(TSlideShow *show, bool makeCopy);
    // The same from startObject on (an object of show; none: the beginning).
    virtual void PlayFrom(TSlideShow *show, TSlideShowObject *startObject, bool makeCopy);
    // From the first object of show, in tree order, with that identity;
    // nothing when none has it.
    virtual void PlayFromObjectID(TSlideShow *show, const Guid &id, bool makeCopy);
    // From the beginning, seeking to time as the window's first message.
    virtual void PlayAt(TSlideShow *show, std::int32_t time, bool makeCopy);
    // Starts playing the show in the window (mode: 1 from PlayFrom, 0 from
    // Restart).
    virtual void Run(std::uint8_t mode, TSlideShowObject *startObject);
    // Stops playing: the lists empty, the show's objects reset, the sounds
    // closed.
    virtual void Stop();
    // One pass of the play loop; the window calls it again and again.
    virtual void Tick();
    // One frame over the active objects; answers the smallest idle time the
    // objects reported, -1 when none did.
    virtual std::int32_t RenderFrame(TSlideShowObjectList *list);
    // The whole background onto the display's buffer, not flushed.
    void RestoreDisplay();
    virtual void Seek(std::int32_t time, bool unlimited);
    virtual void SeekToObject(TSlideShowObject *obj, bool unlimited);
    // To the next or previous object; while paused, plays just that object.
    virtual void StepNext(std::uint8_t mode);
    virtual void StepPrevious();
    virtual void Pause(bool force);
    virtual void Resume(bool keepStepMode);
    virtual void SetPaused(bool value);
    virtual void PauseAtStop();
    virtual void PauseIfRunning();
    virtual void ResumeIfPaused();
    // The show has run out (or the user ended it): restart, close or stay.
    virtual void ShowEnded(bool byUser);
    // Stop, OnRestart, Run from the beginning, AfterRestart.
    virtual void Restart();
    // What to do now that the show has ended: 0 or 2 restart, else close.
    // The base answers 1.
    virtual std::uint8_t AskEndAction(std::uint8_t kind);
    virtual void AfterRestart(std::int32_t time);
    // Closing is set and the window asked to close.
    virtual void Close();
    // The window's messages; answers whether one was handled.
    virtual bool HandleMessage(const TPlayerMessage &message);
    virtual void PostToWindow(const TPlayerMessage &message);
    virtual void SendToWindow(const TPlayerMessage &message);
    // The window's display control and background; none without a window.
    virtual TPlayerDisplay *GetDisplay();
    virtual TBitmap32 *GetBackBuffer();

    // The fonts under the show's "Fonts/" folder are added to the process
    // for one play.
    void RegisterShowFonts();
    void RemoveShowFonts();

    // --- hooks: a concrete player moves its clocks here
    // Before Pause, Run, Stop and Seek do their work.
    virtual void StopClockHook() {}
    // By Resume and at the end of Seek.
    virtual void StartClockHook() {}
    // By Run, Seek and step mode: the show clock is to stand at time.
    virtual void SetShowClockHook(std::int32_t) {}
    // By Run and Stop.
    virtual void ResetClocksHook() {}
    // By Run with the start time.
    virtual void RunStartedHook(std::int32_t) {}
    // By AfterRestart, first and second.
    virtual void RestartedHook(std::int32_t) {}
    virtual void RestartedMusicHook(std::int32_t) {}
    // Not called by the base.
    virtual void SpareHook() {}

    // The high-resolution counter of the frame-rate display and its ticks
    // per second.
    virtual std::int64_t PerformanceCounter();
    virtual std::int64_t PerformanceFrequency();

    // IFilenameContainer: the player holds no files.
    QString GetFileName() override { return {}; }
    void SetFileName(const QString &) override {}
    Ref<IStringList> GetFileNames() override;
    void ReplaceFileName(const QString &, const QString &) override {}
    Ref<IStringList> GetRawFileNames() override;
    QString GetOtherFileName() override { return {}; }
    void FileNamesChanged() override {}
    int GetContainerValue() override { return 0; }

    // --- settings and show
    // Takes a copy of props when it is of PlayerPropertiesClass; answers
    // whether it was.
    virtual bool SetPlayerProperties(TProperties *props);
    // Lets go of the current show (freed when owned and not show); with
    // makeCopy the player plays a private copy of show.
    virtual void SetSlideShow(TSlideShow *show, bool makeCopy);
    // None in the base: nothing is played.
    virtual TPlayerWindowClass WindowClass() { return nullptr; }
    virtual const MetaClass &PlayerPropertiesClass() const;

    // --- clocks, in ms
    virtual std::int32_t GetShowClock() { return 0; }
    // Runs in real time, also while paused; the base gives the show clock.
    virtual std::int32_t GetRealTimeClock() { return GetShowClock(); }
    // The show clock when the show's music follows the show, else the music clock.
    virtual std::int32_t GetMusicTime();
    // Whether the show's music follows its clock (pauses and seeks with it).
    bool MusicFollowsShow() const;
    virtual std::int32_t GetMusicClock() { return 0; }

    // Times a fixed floating-point loop on the show clock and keeps the
    // time under "CPU" in CPUBenchmark.
    virtual void MeasureCPU();

    // --- scheduling
    // The next enabled playable object after current in a pre-order walk
    // that resumes at the lists' PlayCursor; none at the end of the show
    // and at the end of the subtree of an offset collection's child.
    virtual TSlideShowObject *NextScheduledObject(TSlideShowObject *current);
    // A cursor for every object running at time (see the source); answers
    // whether anything was found.
    virtual bool CollectObjectsAt(std::int32_t time, TPlayerSlideShowObjectItemList *cursors);
    // Prepares the objects of list within budget ms of real time (-1: no
    // limit), earliest and cheapest first; due objects regardless. A budget
    // is a frame's idle time: CatchUp keeps a margin for the next frame
    // and hands the preparation at most MaxPreparationPerFrame of the rest.
    virtual void CatchUp(TSlideShowObjectList *list, std::int32_t budget);
    // What a frame whose objects reported idle ms (-1: no wish) passes to
    // CatchUp; -1 while the show starts.
    virtual std::int32_t FrameBudget(std::int32_t idle);
    static constexpr std::int32_t MaxPreparationPerFrame = 15;
    // Takes objects from the show up to LookAhead ahead (or only due ones)
    // and moves prepared, due objects to the active list.
    virtual void Schedule(bool dueOnly);
    // After a seek: drops pending objects, keeps the active ones still
    // running and restarts the music when it follows the show.
    virtual void DropStaleObjects();
    // PlayHook (show clock) on every active playable object.
    virtual void SeekActiveObjects();

    // Resets every object of list and its collections and numbers them anew.
    void ResetObjectTree(TSlideShowObjectList *list);
    // Start times from t on; mode is a StartTimeMode.
    void AssignStartTimes(TSlideShowObjectList *list, std::int32_t t, std::uint8_t mode);
    // Sets the PlayCursor of every list on the path of each cursor.
    void PositionCursors(TPlayerSlideShowObjectItemList *cursors);
    // The nearest ancestor collection whose children start with it; none.
    TSlideShowObject *FindSameStartAncestor(TSlideShowObject *obj);
    // By sequence number (UserValue), then start time.
    static int CompareScheduled(TSlideShowObject *a, TSlideShowObject *b);

    // --- high-priority events and sound
    // Runs the high-priority events (nothing while suspended): from the
    // last to the first, under the list's lock; a finished event leaves the
    // list and is freed when it says so. Then the sound lists follow their
    // volume curves.
    virtual void ProcessHighPriorityEvents();
    // Frees every high-priority event and empties the list, under its lock.
    virtual void ClearHighPriorityEvents();
    void SuspendHighPriority() { HighPrioritySuspended = true; }
    void ResumeHighPriority() { HighPrioritySuspended = false; }

    // The sound system a playing show uses: the shared one while the
    // player holds it, else none.
    virtual TSoundSystem *GetSoundSystem();
    // A playing show holds the shared sound system: Run takes it (a silent
    // one when no sound library loads), Stop and destruction let it go.
    virtual void AcquireSound();
    virtual void ReleaseSound();
    bool HoldsSoundSystem = false;
    // The back buffer handed to initialization items; none without a window.
    TObject *InitializationBuffer();

    // --- background music and sound fades (PlayerMusic.cpp)
    // The running fades of the sound lists (owned; a fade of both lists is
    // EffectsFade) and the placeholder that fades all sound out after the
    // show's last object (owned by the show's top list while it is there).
    TFadeBackgroundMusicHighPriorityEvent *EffectsFade = nullptr;
    TFadeBackgroundMusicHighPriorityEvent *MusicFade = nullptr;
    TDummySlideShowObject *EndFadeObject = nullptr;

    // A new volume fade of kind (FadeKind) to target (held to 0..255); the
    // caller owns it. Every fade the player and its music make comes from here.
    virtual TFadeBackgroundMusicHighPriorityEvent *CreateFade(std::uint8_t kind, TFMODSound *sound,
                                                              std::int32_t target, std::int32_t duration);
    // Each replaces the running fade of its lists: the effect list, the
    // music list, or both lists together.
    virtual void FadeEffects(std::int32_t target, std::int32_t duration);
    virtual void FadeMusic(std::int32_t target, std::int32_t duration);
    virtual void FadeAllSounds(std::int32_t target, std::int32_t duration);
    // Run, before the objects are reset: with music that fades out at the
    // end, a placeholder of the fade's length after the show's last object,
    // whose start fades all sound to silence.
    virtual void PrepareEndFade();
    // Run, next: fresh run-time data for every play-list item and where
    // each starts within one pass of the list; files never measured are
    // measured.
    virtual void PrepareBackgroundMusic();
    // Run, after the first scheduling: the music scheduler joins the
    // high-priority events (the player frees it when it finishes).
    virtual void StartBackgroundMusic();
    // Stop, before the objects are reset and the sound lists cleared: the
    // fades go, every item lets go of its sound and run-time data, and the
    // end-fade placeholder leaves the show.
    virtual void StopBackgroundMusic();

private:
    void releaseShow();
    // The window is freed when play ends, also after an error.
    void playInWindow(TSlideShow *show, TSlideShowObject *startObject, bool makeCopy, bool seekFirst,
                      std::int32_t seekTime);
    void drawFrameRate();
    TSlideShowObject *stepTarget(bool next, std::uint8_t mode, std::int32_t t, TSlideShowObject *only,
                                 TSlideShowObject *excluded);

    std::vector<int> fontIds_; // the process's ids of FontFiles
    // The stored start times of a show the player does not own, given back
    // by Stop: playing the caller's show leaves its stored form as it was.
    std::unordered_map<TSlideShowObject *, std::int32_t> storedStartTimes_;
    bool running_ = false;     // between Run and Stop
};

} // namespace lumivox
