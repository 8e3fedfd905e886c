// Playing a show: the play entries, Run and Stop, the play loop, seeking
// and stepping, pausing, the end of the show and the window's messages.

#include "slideshow/player/SlideShowPlayer.h"
#include "slideshow/curves/MathTools.h"

#include "core/base/FileTools.h"
#include "core/base/Guarded.h"
#include "core/base/StringListImp.h"
#include "graphics/RectTools.h"
#include "slideshow/SlideShowLog.h"
#include "slideshow/document/SlideShowProperties.h"
#include "slideshow/document/SlideShow.h"
#include "slideshow/music/MusicProperties.h"
#include "slideshow/objects/PlayableInt.h"
#include "slideshow/objects/SlideShowObject.h"
#include "slideshow/objects/SlideShowObjectInt.h"
#include "slideshow/objects/SlideShowObjectList.h"
#include "slideshow/player/PlayableObjects.h"
#include "slideshow/player/PlayerDisplay.h"
#include "slideshow/player/PlayerSlideShowObjectItem.h"
#include "slideshow/player/SlideShowPlayerProperties.h"
#include "slideshow/sound/SoundList.h"
#include "slideshow/sound/SoundListLock.h"
#include "slideshow/sound/SoundSystem.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <limits>

namespace lumivox {

namespace {

// The volume the sound lists start a show with.
constexpr std::int32_t FullVolume = 255;

// The end actions and the answers of AskEndAction.
namespace EndAct {
constexpr std::uint8_t Restart = 0;
constexpr std::uint8_t Close = 1;
// As answers of AskEndAction, Restart and AskFirst restart the show, and other values close it.
constexpr std::uint8_t AskFirst = 2;
constexpr std::uint8_t AskSecond = 3;
constexpr std::uint8_t RestartToo = 4;
} // namespace EndAct

// The window's messages that are taken and left as they are.
constexpr std::uint32_t FirstReserved = 1030;
constexpr std::uint32_t LastReserved = 1033;
constexpr std::uint32_t ReservedPause = 1028;

std::int32_t endOf(TSlideShowObject *obj, const Ref<IPlayable> &p)
{
    // Added in 64 bits, so a late start with a long duration is clamped instead of overflowing.
    const std::int64_t end = std::int64_t(p->GetStartTime()) + obj->GetDuration();
    return ClampToInt32(end);
}

TSlideShowObject *topLevelOf(TSlideShowObject *obj)
{
    while (obj && obj->GetParent()) obj = obj->GetParent();
    return obj;
}

// The search of a step: which objects qualify and which is better.
struct StepSearch {
    // The direction: true looks for a later start, false for an earlier one.
    bool Next;
    // The show time to step from. An object starting exactly at T does not qualify in either
    // direction, so callers shift T by one to include or skip it.
    std::int32_t T;
    // The object a step must not land on again, or null.
    TSlideShowObject *Excluded;

    bool qualifies(TSlideShowObject *obj) const
    {
        if (!obj || obj == Excluded || !obj->Enabled) return false;
        const Ref<IPlayable> p = playableOf(obj);
        if (!p) return false;
        if (Next) return p->GetStartTime() > T;
        // Going back, collections that offer IOffsetChildren are passed over; going forward they
        // may qualify.
        return p->GetStartTime() < T && !query<IOffsetChildren>(obj->identity());
    }
    // Forward, the earliest start wins; backward, the latest, and of equal starts the one with the
    // lower level. Other ties keep the object found first. Both arguments must be playable when
    // not null, which holds for whatever qualifies() let through.
    bool better(TSlideShowObject *candidate, TSlideShowObject *best) const
    {
        if (!candidate) return false;
        if (!best) return true;
        const std::int32_t a = playableOf(candidate)->GetStartTime();
        const std::int32_t b = playableOf(best)->GetStartTime();
        if (Next) return a < b;
        return a > b || (a == b && candidate->GetLevel() < best->GetLevel());
    }
    // The best qualifying object of obj's subtree; a collection counts only
    // when none of its descendants qualifies.
    TSlideShowObject *inSubtree(TSlideShowObject *obj) const
    {
        TSlideShowObject *best = nullptr;
        // Where the children share the collection's start there is nothing to step to inside it,
        // so only the collection itself is considered.
        if (!query<ISameStartChildren>(obj->identity()))
            if (TSlideShowObjectList *children = childrenOf(obj))
                for (int i = 0; i < children->Count(); ++i)
                    if (TSlideShowObject *child = children->GetObject(i)) {
                        TSlideShowObject *found = inSubtree(child);
                        if (better(found, best)) best = found;
                    }
        if (!best && qualifies(obj)) best = obj;
        return best;
    }
    // The candidate of obj: in the subtree of its top-level object, else in
    // that of the next (previous) enabled playable top-level object.
    TSlideShowObject *candidateOf(TSlideShowObject *obj, TSlideShowObjectList *top) const
    {
        TSlideShowObject *a = topLevelOf(obj);
        if (!a) return nullptr;
        if (TSlideShowObject *found = inSubtree(a)) return found;
        if (!top) return nullptr;
        const int at = top->IndexOf(a);
        if (at < 0) return nullptr;
        // Only the nearest enabled playable neighbour is searched. When its subtree has no match
        // the search ends without going further.
        for (int i = Next ? at + 1 : at - 1; i >= 0 && i < top->Count(); i += Next ? 1 : -1) {
            TSlideShowObject *other = top->GetObject(i);
            if (other && other->Enabled && playableOf(other)) return inSubtree(other);
        }
        return nullptr;
    }
};

} // namespace

// --- play entries ----------------------------------------------------------------------

void TSlideShowPlayer::Play(TSlideShow *show, bool makeCopy)
{
    PlayFrom(show, nullptr, makeCopy);
}

void TSlideShowPlayer::PlayFrom(TSlideShow *show, TSlideShowObject *startObject, bool makeCopy)
{
    // A close request of an earlier play would otherwise make ShowEnded ignore the end of this
    // one.
    Closing = false;
    playInWindow(show, startObject, makeCopy, false, 0);
}

void TSlideShowPlayer::PlayAt(TSlideShow *show, std::int32_t time, bool makeCopy)
{
    Closing = false;
    playInWindow(show, nullptr, makeCopy, true, time);
}

void TSlideShowPlayer::PlayFromObjectID(TSlideShow *show, const Guid &id, bool makeCopy)
{
    if (!show) return;
    // The first object in tree order with this ID is taken; an unknown ID plays nothing.
    for (TSlideShowObject *obj = show->NextInTree(nullptr); obj; obj = show->NextInTree(obj))
        if (const Ref<IPropertyID> identity = query<IPropertyID>(obj->identity()); identity && identity->GetID() == id) {
            PlayFrom(show, obj, makeCopy);
            return;
        }
}

void TSlideShowPlayer::playInWindow(TSlideShow *show, TSlideShowObject *startObject, bool makeCopy, bool seekFirst,
                                    std::int32_t seekTime)
{
    const TPlayerWindowClass windowClass = WindowClass();
    if (!windowClass || !show) return;
    Window = windowClass();
    if (!Window) return;
    // However play ends, nothing goes on playing and the window goes.
    struct EndOfPlay {
        TSlideShowPlayer *player;
        ~EndOfPlay()
        {
            // The show stops while the window still exists. Then the handler, which points at this
            // player, is removed before the window itself goes.
            guardedStep(lcSlideShow(), "stopping the show", [this] { player->Stop(); });
            if (player->Window) player->Window->SetMessageHandler({});
            player->Window.reset();
        }
    } endOfPlay{this};

    // The path is taken before SetSlideShow, because a copied show has objects of its own; the
    // start object's counterpart is then found by its place in the tree.
    const std::unique_ptr<TPath> path = startObject ? startObject->GetPath() : nullptr;
    SetSlideShow(show, makeCopy);
    TSlideShowObject *start = nullptr;
    if (path && Show && Show->Objects) start = Show->Objects->FindByPath(*path);
    // Run needs the window's display for the first repaint, so the window is set up before it.
    Window->Setup(this, Show, 0, 0, Settings);
    Run(1, start);
    // The handlers are set only after Run, so no tick or message meets half-prepared lists.
    Window->SetTickHandler([this] { Tick(); });
    Window->SetMessageHandler([this](const TPlayerMessage &message) { return HandleMessage(message); });
    // Posted rather than called, so the seek goes through HandleMessage like one from outside. The
    // last 0 asks for a seek that is not unlimited.
    if (seekFirst) Window->PostMessage({PlayerMessage::Seek, seekTime, 0});
    Window->RunModal();
}

// --- run and stop ----------------------------------------------------------------------

void TSlideShowPlayer::Run(std::uint8_t /*mode*/, TSlideShowObject *startObject)
{
    if (!Show || !Show->Objects) return;
    running_ = true;
    AcquireSound();
    storedStartTimes_.clear();
    // AssignStartTimes below overwrites the start times. For a show that belongs to someone else
    // they are kept here, and Stop puts them back.
    if (!OwnsShow) {
        std::unique_ptr<TSlideShowObjectList, TObjectDeleter> all(Show->GetAllObjects());
        for (int i = 0; all && i < all->Count(); ++i)
            if (const Ref<IPlayable> p = playableOf(all->GetObject(i)))
                storedStartTimes_[all->GetObject(i)] = p->GetStartTime();
    }
    // A player that played before was stopped with its events suspended.
    HighPrioritySuspended = false;

    // The first frame repaints everything.
    DirtyRects->Clear();
    if (TPlayerDisplay *display = GetDisplay()) DirtyRects->Add(display->BoundsRect());
    StopClockHook();
    ResetClocksHook();
    // The order decides the sequential start times, so shuffling comes before they are assigned.
    if (Show->Properties && Show->Properties->RandomOrder != 0) Show->Shuffle();
    // Measured before PrepareEndFade adds its placeholder, so the end fade does not count towards
    // the show's end.
    EndTime = Show->GetTotalDuration();
    PendingList->Clear();
    ActiveList->Clear();
    ClearHighPriorityEvents();
    RegisterShowFonts();
    PrepareEndFade();
    // This comes after AcquireSound, since the play list is locked together with the sound system,
    // and after ClearHighPriorityEvents, so old events are gone before new run-time data is made.
    PrepareBackgroundMusic();
    ResetObjectTree(Show->Objects);
    AssignStartTimes(Show->Objects, 0, StartTimeMode::Sequential);

    FrameDirty = true;
    std::int32_t start = 0;
    // A start object that does not play hands over to the next playable one in tree order. When
    // there is none, the show starts at 0.
    for (TSlideShowObject *obj = startObject; obj; obj = Show->NextInTree(obj))
        if (const Ref<IPlayable> p = playableOf(obj)) {
            start = p->GetStartTime();
            break;
        }
    Cursors->Clear(false);
    if (start != 0) {
        CollectObjectsAt(start, Cursors);
        PositionCursors(Cursors);
    }
    Starting = true;
    SetShowClockHook(start);
    RunStartedHook(start);
    Schedule(Settings->ScheduleDueOnly);
    // A budget of -1 prepares without a time limit, so the first frame does not appear before its
    // objects are ready.
    CatchUp(PendingList, -1);
    FrameCount = 0;
    FramesSinceRate = 0;
    RateCounterStart = PerformanceCounter();
    if (start != 0) SeekActiveObjects();
    if (StartPaused) {
        // Set directly, without Pause, because StepNext works out its stopping point only for a
        // paused player. Mode 1 then lets the show run up to that point.
        Paused = true;
        StepNext(1);
    }
    // Added after the event list was cleared above, which would have freed the scheduler.
    StartBackgroundMusic();
    guardedStep(lcSlideShow(), "setting the volume of the sound lists", [this] {
        ForEachSoundList(GetSoundSystem(), true, [](TSoundList *list) { list->SetVolume(FullVolume); });
    });
    if (TPlayerDisplay *display = GetDisplay()) display->Refresh();
    // Kept for Restart, which hands it to AfterRestart.
    LastStartTime = start;
}

void TSlideShowPlayer::Stop()
{
    // Resuming clears the paused and step states for the next run. It also restarts the clock and
    // may let the events go on, so both are halted again right after it.
    Resume(false);
    SuspendHighPriority();
    StopClockHook();
    ResetClocksHook();
    ActiveList->Clear();
    PendingList->Clear();
    // The cursors point into the show, which may lose the end fade now.
    Cursors->Clear(false);
    // The end fade leaves the show here, before the objects are collected for their reset.
    StopBackgroundMusic();
    if (Show) {
        std::unique_ptr<TSlideShowObjectList, TObjectDeleter> all(Show->GetAllObjects());
        for (int i = 0; all && i < all->Count(); ++i)
            if (const Ref<IPlayable> p = playableOf(all->GetObject(i))) {
                p->Reset();
                p->ResetHook();
                // Only objects recorded by Run get a time back; in a show the player owns none are
                // recorded.
                if (const auto it = storedStartTimes_.find(all->GetObject(i)); it != storedStartTimes_.end())
                    p->SetStartTime(it->second);
            }
    }
    storedStartTimes_.clear();
    // The sound lists must be emptied before ReleaseSound, after which GetSoundSystem answers
    // null.
    ForEachSoundList(GetSoundSystem(), true, [](TSoundList *list) { list->ClearSounds(true); });
    ClearHighPriorityEvents();
    ReleaseSound();
    running_ = false;
}

// --- the play loop ---------------------------------------------------------------------

void TSlideShowPlayer::Tick()
{
    // A paused player outside step mode draws nothing and passes a budget of 0 on to CatchUp.
    std::int32_t budget = 0;
    if (!Paused || StepMode) {
        budget = RenderFrame(ActiveList);
        // The last frame may overshoot the stopping point. The player pauses first and then sets
        // the clock back to exactly StopAt, so the next step counts from there.
        if (StepMode && GetShowClock() >= StopAt) {
            PauseAtStop();
            SetShowClockHook(StopAt);
        }
        budget = FrameBudget(budget);
    }
    CatchUp(PendingList, budget);
    Schedule(false);
}

// The whole idle time goes to CatchUp, which takes its margin off first and
// caps what is left: capping first (at less than the margin) would leave
// nothing, and every object would be prepared in the frame it must appear in.
// A frame whose objects want no particular next frame has time to spare.
std::int32_t TSlideShowPlayer::FrameBudget(std::int32_t idle)
{
    // While the show is starting, -1 lifts the limit on preparation.
    if (Starting) return -1;
    // A negative idle time must not be passed on as it is, since CatchUp would take -1 for no
    // limit. An idle time of 12 stays 12, and -1 becomes the largest 32-bit value.
    return idle < 0 ? std::numeric_limits<std::int32_t>::max() : idle;
}

// --- seeking and stepping --------------------------------------------------------------

void TSlideShowPlayer::Seek(std::int32_t time, bool unlimited)
{
    // The clock stands still while the active objects are dropped and the cursors are placed for
    // the new time; it starts again as the last step.
    StopClockHook();
    Cursors->Clear(true);
    for (int i = 0; i < ActiveList->Count(); ++i)
        if (const Ref<IPlayable> p = playableOf(ActiveList->GetObject(i))) {
            // Objects that were playing are reset before they leave the list, so that one also
            // active at the new time starts afresh.
            p->Reset();
            p->ResetHook();
        }
    ActiveList->Clear();
    CollectObjectsAt(time, Cursors);
    SetShowClockHook(time);
    PositionCursors(Cursors);
    DropStaleObjects();
    Schedule(false);
    CatchUp(PendingList, unlimited ? -1 : 0);
    Schedule(false);
    SeekActiveObjects();
    StartClockHook();
}

void TSlideShowPlayer::SeekToObject(TSlideShowObject *obj, bool unlimited)
{
    // An object that does not play leaves the show where it is.
    if (const Ref<IPlayable> p = playableOf(obj)) Seek(p->GetStartTime(), unlimited);
}

TSlideShowObject *TSlideShowPlayer::stepTarget(bool next, std::uint8_t mode, std::int32_t t, TSlideShowObject *only,
                                               TSlideShowObject *excluded)
{
    TSlideShowObjectList *top = Show ? Show->Objects : nullptr;
    // With a given object only its surroundings are searched. StepNext uses this to find what
    // follows its target.
    if (only) return StepSearch{next, t, excluded}.candidateOf(only, top);
    // Between objects nothing is active, so the step looks from the pending ones instead.
    const bool overPending = ActiveList->Count() == 0;
    TSlideShowObjectList *list = overPending ? PendingList : ActiveList;
    // A pending object may itself be the target of a forward step, and so may an active one in the
    // modes other than 0. Otherwise the object is excluded, so the step moves away from it.
    const bool keepSelf = next && (mode != 0 || overPending);
    TSlideShowObject *target = nullptr;
    for (int i = 0; i < list->Count(); ++i) {
        TSlideShowObject *obj = list->GetObject(i);
        const StepSearch search{next, t, keepSelf ? nullptr : obj};
        TSlideShowObject *candidate = search.candidateOf(obj, top);
        // Several objects can play at once; each offers a candidate and the best of them becomes
        // the target.
        if (search.better(candidate, target)) target = candidate;
    }
    return target;
}

void TSlideShowPlayer::StepNext(std::uint8_t mode)
{
    // Modes other than 0 look from one millisecond earlier, so that an object starting right at
    // the clock counts: at 5000 the search starts from 4999, and a start of 5000 is later than
    // that.
    const std::int32_t t = GetShowClock() - (mode != 0 ? 1 : 0);
    TSlideShowObject *target = stepTarget(true, mode, t, nullptr, nullptr);
    if (!target) return;
    const Ref<IPlayable> p = playableOf(target);
    if (Paused) {
        TSlideShowObject *after = stepTarget(true, mode, p->GetStartTime(), target, target);
        // The step ends one millisecond before the following object starts, or before the target's
        // own end when nothing follows. A target at 5000 followed by one at 8000 stops at 7999;
        // alone, with a duration of 4000, it stops at 8999.
        StopAt = after ? playableOf(after)->GetStartTime() - 1 : endOf(target, p) - 1;
    }
    RestoreDisplay();
    // Mode 1 plays on from the present time instead of jumping to the target.
    if (mode != 1) SeekToObject(target, false);
    if (!Paused) return;
    // Setting only the flag is enough for Tick to draw while Paused stays true. The other modes go
    // through Resume, which also starts the clock and the sounds.
    if (mode == 1)
        StepMode = true;
    else
        Resume(true);
}

void TSlideShowPlayer::StepPrevious()
{
    // Going back needs a start before t, so a paused player passes over an object that started
    // just one millisecond before the clock.
    const std::int32_t t = GetShowClock() - (Paused ? 1 : 0);
    TSlideShowObject *target = stepTarget(false, 0, t, nullptr, nullptr);
    if (!target) return;
    // The stop lies one millisecond before the target's end, so the target is still showing when
    // the player pauses.
    if (Paused) StopAt = endOf(target, playableOf(target)) - 1;
    RestoreDisplay();
    SeekToObject(target, false);
    if (Paused) Resume(true);
}

// --- pausing ---------------------------------------------------------------------------

void TSlideShowPlayer::Pause(bool force)
{
    // During a step Paused is already true, so PauseAtStop has to force its way past this check to
    // stop the clock and the sounds.
    if (Paused && !force) return;
    Paused = true;
    StopClockHook();
    const bool musicFollows = MusicFollowsShow();
    // While the music follows the show, neither its items nor the fades may
    // move on; music on a clock of its own plays on.
    if (musicFollows) SuspendHighPriority();
    ForEachSoundList(GetSoundSystem(), musicFollows, [](TSoundList *list) { list->PauseAll(true); });
    if (OnStateChange) OnStateChange(this);
}

void TSlideShowPlayer::Resume(bool keepStepMode)
{
    if (!Paused) return;
    const bool musicFollows = MusicFollowsShow();
    // The same choice of lists as in Pause: music that follows the show is paused and resumed with
    // it.
    ForEachSoundList(GetSoundSystem(), musicFollows, [](TSoundList *list) { list->PauseAll(false); });
    if (musicFollows) ResumeHighPriority();
    StepMode = keepStepMode;
    StartClockHook();
    // A step leaves Paused true, which tells the player that it has to halt again at StopAt.
    if (!StepMode) Paused = false;
    if (OnStateChange) OnStateChange(this);
}

void TSlideShowPlayer::SetPaused(bool value)
{
    if (value == Paused) return;
    if (value)
        PauseIfRunning();
    else
        ResumeIfPaused();
}

void TSlideShowPlayer::PauseAtStop()
{
    // Cleared first, so Tick draws no more frames after the stop.
    StepMode = false;
    Pause(true);
}

void TSlideShowPlayer::PauseIfRunning()
{
    if (!Paused) Pause(false);
}

void TSlideShowPlayer::ResumeIfPaused()
{
    if (Paused) Resume(false);
}

// --- the end of the show ---------------------------------------------------------------

void TSlideShowPlayer::ShowEnded(bool byUser)
{
    // Once closing has been asked for, a further end is ignored, so the show cannot restart while
    // its window is going.
    if (Closing) return;
    TSlideShowProperties *props = Show ? Show->Properties : nullptr;
    // A show without properties closes at once, and so does one ended by the user without
    // UserEndOption.
    if (!props || (byUser && !props->UserEndOption)) {
        Close();
        return;
    }
    std::uint8_t action;
    if (props->EndAction == EndAct::AskFirst || props->EndAction == EndAct::AskSecond) {
        const std::uint8_t answer = AskEndAction(0);
        action = answer == EndAct::Restart || answer == EndAct::AskFirst ? EndAct::Restart : EndAct::Close;
    } else {
        // Without a question a user's end closes the show even when its end action is to restart;
        // that action applies to a show that ran out.
        action = byUser ? EndAct::Close : props->EndAction;
    }
    if (action == EndAct::Restart || action == EndAct::RestartToo)
        Restart();
    else if (action == EndAct::Close)
        Close();
}

void TSlideShowPlayer::Restart()
{
    // The old run is fully undone before the handler is called, so it can hand over a different
    // show. That show is then played without making a copy.
    Stop();
    if (OnRestart) {
        TSlideShow *show = Show;
        OnRestart(this, show);
        if (show != Show) SetSlideShow(show, false);
    }
    Run(0, nullptr);
    AfterRestart(LastStartTime);
}

std::uint8_t TSlideShowPlayer::AskEndAction(std::uint8_t)
{
    // Nobody is asked here: both asking end actions lead to closing through this answer.
    return EndAct::Close;
}

void TSlideShowPlayer::AfterRestart(std::int32_t time)
{
    RestartedHook(time);
    RestartedMusicHook(time);
    ResumeHighPriority();
}

void TSlideShowPlayer::Close()
{
    // The flag goes first, because HandleMessage tells the player's own close request from the
    // user's by it.
    Closing = true;
    PostToWindow({PlayerMessage::Close, 0, 0});
}

// --- the window ------------------------------------------------------------------------

bool TSlideShowPlayer::HandleMessage(const TPlayerMessage &message)
{
    // True means that the message is dealt with; false leaves it to the window.
    switch (message.Msg) {
    case PlayerMessage::KeyDown: {
        // A key message carries the Qt key in WParam and the modifiers in LParam.
        const auto modifiers = Qt::KeyboardModifiers::fromInt(int(message.LParam));
        if (message.WParam == Qt::Key_Escape || (message.WParam == Qt::Key_F4 && modifiers.testFlag(Qt::AltModifier)))
            ShowEnded(true);
        return true;
    }
    case PlayerMessage::Close:
        // The user or the window manager asks to close: as if the user ended
        // the show. The player's own request closes.
        if (Closing) return false;
        ShowEnded(true);
        return true;
    case PlayerMessage::Pause:
        Pause(false);
        return true;
    case PlayerMessage::Resume:
        Resume(false);
        return true;
    case PlayerMessage::CloseShow:
        Close();
        return true;
    case PlayerMessage::Seek:
        // WParam holds the time, and an LParam other than 0 asks for preparation without a limit.
        Seek(std::int32_t(message.WParam), message.LParam != 0);
        return true;
    case PlayerMessage::Reserved1027:
    case ReservedPause:
        return true;
    default:
        return message.Msg >= FirstReserved && message.Msg <= LastReserved;
    }
}

void TSlideShowPlayer::PostToWindow(const TPlayerMessage &message)
{
    if (Window) Window->PostMessage(message);
}

void TSlideShowPlayer::SendToWindow(const TPlayerMessage &message)
{
    if (Window) Window->SendMessage(message);
}

TPlayerDisplay *TSlideShowPlayer::GetDisplay()
{
    // Null outside of play, so callers check the result before drawing.
    return Window ? Window->GetDisplay() : nullptr;
}

TBitmap32 *TSlideShowPlayer::GetBackBuffer()
{
    return Window ? Window->GetBackBuffer() : nullptr;
}

// --- fonts and files -------------------------------------------------------------------

void TSlideShowPlayer::RegisterShowFonts()
{
    // Fonts of the previous run go first, so a restart does not register them twice.
    RemoveShowFonts();
    // A show that was never saved has no folder to look for fonts in.
    if (!Show || Show->FileName.isEmpty()) return;
    const QString folder = QFileInfo(Show->FileName).absolutePath() + QStringLiteral("/Fonts/");
    if (!QFileInfo(folder).isDir()) return;
    FontFiles = ListFilesAsText(folder, QStringLiteral("*.*"), true).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Fonts are added to this process only, and only with a GUI.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) return;
    for (const QString &file : FontFiles) {
        const int id = QFontDatabase::addApplicationFont(file);
        if (id < 0) qCInfo(lcSlideShow) << "font not added:" << file;
        // Failed fonts are recorded too, so the ids stay in step with FontFiles; RemoveShowFonts
        // skips the negative ones.
        fontIds_.push_back(id);
    }
}

void TSlideShowPlayer::RemoveShowFonts()
{
    for (const int id : fontIds_)
        if (id >= 0) QFontDatabase::removeApplicationFont(id);
    fontIds_.clear();
    FontFiles.clear();
}

Ref<IStringList> TSlideShowPlayer::GetFileNames()
{
    return make<TInterfacedStringList>();
}

Ref<IStringList> TSlideShowPlayer::GetRawFileNames()
{
    return make<TInterfacedStringList>();
}

std::int64_t TSlideShowPlayer::PerformanceCounter()
{
    // The steady clock does not jump when the system time is changed. The value is a raw tick
    // count, useful only as a difference between two calls.
    return std::chrono::steady_clock::now().time_since_epoch().count();
}

std::int64_t TSlideShowPlayer::PerformanceFrequency()
{
    using Period = std::chrono::steady_clock::period;
    // Ticks per second: a clock counting nanoseconds has a period of 1/1,000,000,000, which gives
    // 1,000,000,000. Dividing a difference of two counters by this gives seconds.
    return Period::den / Period::num;
}

} // namespace lumivox
