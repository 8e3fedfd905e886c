#pragma once

#include "core/object/InterfacedPlugin.h"
#include "slideshow/player/SlideShowPlayerWindow.h"

#include <QStringList>
#include <cstdint>
#include <memory>

namespace lumivox {

class MetaClass;
class TBenchmark;
class TProperties;
class TRectList;
class TSlideShow;
class TSlideShowObject;
class TSlideShowObjectEventList;
class TSlideShowObjectList;
class TSlideShowPlayerProperties;
class TPlayerSlideShowObjectItemList;
class TSoundSystem;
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
class TSlideShowPlayer : public TInterfacedPlugin {
    LV_CLASS(TSlideShowPlayer, TInterfacedPlugin)
public:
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
    TRectList *DirtyRects = nullptr; // owned
    std::int32_t EndTime = 0;
    bool Starting = false;
    bool OwnsShow = false;
    bool Closing = false;
    bool Paused = false;
    std::int32_t StopAt = 0;
    bool StepMode = false;
    bool HighPrioritySuspended = false;
    bool FrameDirty = false;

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
    // limit), earliest and cheapest first; due objects regardless.
    virtual void CatchUp(TSlideShowObjectList *list, std::int32_t budget);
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

    // The sound system a playing show uses: the shared one; none when
    // nobody holds it.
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
    // With music that fades out at the end: a placeholder of the fade's
    // length after the show's last object, whose start fades all sound to
    // silence.
    virtual void PrepareEndFade();
    // Fresh run-time data for every play-list item and where each starts
    // within one pass of the list; files never measured are measured.
    virtual void PrepareBackgroundMusic();
    // What a run does last for the music: the scheduler joins the
    // high-priority events and both sound lists play at full volume.
    void StartBackgroundMusic();
    // What a stop does for the music: the fades go, every item lets go of
    // its sound and run-time data, the end-fade placeholder leaves the
    // show, and both sound lists are closed and emptied.
    void StopBackgroundMusic();

private:
    void releaseShow();
};

} // namespace lumivox
