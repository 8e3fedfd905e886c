// The player's time line: start times, the cursors that take objects from
// the show ahead of time, the preparation in the idle time between frames
// and the activation of due objects.

#include "slideshow/player/SlideShowPlayer.h"
#include "slideshow/curves/MathTools.h"

#include "core/plugins/ExternalPluginManager.h"
#include "slideshow/document/SlideShow.h"
#include "slideshow/music/MusicPlayList.h"
#include "slideshow/music/MusicPlayListLock.h"
#include "slideshow/music/MusicProperties.h"
#include "slideshow/objects/PlayableInt.h"
#include "slideshow/objects/SlideShowObject.h"
#include "slideshow/objects/SlideShowObjectInt.h"
#include "slideshow/objects/SlideShowObjectList.h"
#include "slideshow/player/CompanionObjectsInt.h"
#include "slideshow/player/PlayableObjects.h"
#include "slideshow/player/InitListItem.h"
#include "slideshow/player/PlayerSlideShowObjectItem.h"
#include "slideshow/player/SlideShowPlayerProperties.h"
#include "slideshow/player/SlideShowPlayerStopWatch.h"
#include "slideshow/playable/SlideShowObjectInitialization.h"
#include "slideshow/sound/SoundList.h"
#include "slideshow/sound/SoundListLock.h"
#include "slideshow/sound/SoundSystem.h"

#include <algorithm>
#include <limits>
#include <unordered_set>
#include <vector>

namespace lumivox {

namespace {

// The margin CatchUp leaves for the next frame, in ms.
constexpr std::int32_t FrameMargin = 50;

template <class I>
bool supports(TSlideShowObject *obj)
{
    return obj && bool(query<I>(obj->identity()));
}

// The collection that holds list; none for the top list and free lists.
TSlideShowObject *ownerCollectionOf(TSlideShowObjectList *list)
{
    return list ? dynamic_cast<TSlideShowObject *>(list->Owner) : nullptr;
}


// Whether the object has run out at clock: started before it and its
// last millisecond lies behind.
bool hasEnded(TSlideShowObject *obj, std::int32_t clock)
{
    const Ref<IPlayable> p = playableOf(obj);
    if (!p) return false;
    const std::int64_t start = p->GetStartTime();
    return start < clock && clock >= start + obj->GetDuration();
}

} // namespace

// --- start times and cursors ---------------------------------------------------------

void TSlideShowPlayer::ResetObjectTree(TSlideShowObjectList *list)
{
    if (!list) return;
    list->PlayCursor = 0;
    for (int i = 0; i < list->Count(); ++i) {
        TSlideShowObject *obj = list->GetObject(i);
        if (!obj) continue;
        if (const Ref<IPlayable> p = playableOf(obj)) {
            p->Reset();
            p->SetUserValue(NewRunningNumber());
        }
        ResetObjectTree(childrenOf(obj));
    }
}

void TSlideShowPlayer::AssignStartTimes(TSlideShowObjectList *list, std::int32_t t, std::uint8_t mode)
{
    if (!list) return;
    std::int64_t at = t;
    for (int i = 0; i < list->Count(); ++i) {
        TSlideShowObject *obj = list->GetObject(i);
        if (!obj || !obj->Enabled) continue;
        std::int64_t advance = 0;
        // Where the object's children start: the collection's own start.
        std::int64_t childStart = at;
        if (const Ref<IPlayable> p = playableOf(obj)) {
            switch (mode) {
            case StartTimeMode::Sequential:
                p->SetStartTime(ClampToInt32(at));
                advance = obj->GetDuration();
                break;
            case StartTimeMode::Offset:
                childStart = at + p->GetStartOffset();
                p->SetStartTime(ClampToInt32(childStart));
                break;
            default:
                p->SetStartTime(ClampToInt32(at));
                break;
            }
        }
        if (TSlideShowObjectList *children = childrenOf(obj)) {
            std::uint8_t childMode = StartTimeMode::Sequential;
            if (mode == StartTimeMode::SameStart)
                childMode = StartTimeMode::SameStart;
            else if (supports<IOffsetChildren>(obj))
                childMode = StartTimeMode::Offset;
            else if (supports<ISameStartChildren>(obj))
                childMode = StartTimeMode::SameStart;
            AssignStartTimes(children, ClampToInt32(childStart), childMode);
        }
        at += advance;
    }
}

void TSlideShowPlayer::PositionCursors(TPlayerSlideShowObjectItemList *cursors)
{
    if (!cursors) return;
    for (int i = 0; i < cursors->Count(); ++i) {
        TSlideShowObject *obj = cursors->Items(i)->Object;
        if (!obj || !obj->OwnerList) continue;
        obj->OwnerList->PlayCursor = obj->OwnerList->IndexOf(obj);
        for (TSlideShowObject *ancestor = obj->GetParent(); ancestor; ancestor = ancestor->GetParent())
            if (TSlideShowObjectList *list = ancestor->OwnerList) list->PlayCursor = list->IndexOf(ancestor) + 1;
    }
}

TSlideShowObject *TSlideShowPlayer::FindSameStartAncestor(TSlideShowObject *obj)
{
    for (TSlideShowObject *ancestor = obj ? obj->GetParent() : nullptr; ancestor; ancestor = ancestor->GetParent())
        if (supports<ISameStartChildren>(ancestor)) return ancestor;
    return nullptr;
}

int TSlideShowPlayer::CompareScheduled(TSlideShowObject *a, TSlideShowObject *b)
{
    const Ref<IPlayable> pa = playableOf(a), pb = playableOf(b);
    if (!pa || !pb) return 0;
    const std::intptr_t ua = pa->GetUserValue(), ub = pb->GetUserValue();
    if (ua != ub) return ua < ub ? -1 : 1;
    const std::int32_t sa = pa->GetStartTime(), sb = pb->GetStartTime();
    return sa < sb ? -1 : (sa > sb ? 1 : 0);
}

// --- the tree walk -------------------------------------------------------------------

TSlideShowObject *TSlideShowPlayer::NextScheduledObject(TSlideShowObject *current)
{
    TSlideShowObjectList *top = Show ? Show->Objects : nullptr;
    if (!top) return nullptr;
    TSlideShowObjectList *list = top;
    int index = 0;
    if (current) {
        list = current->OwnerList;
        if (!list) return nullptr;
        index = list->PlayCursor;
        // A cursor that stands elsewhere (the tree changed) resumes at Current.
        if (list->GetObject(index) != current) {
            const int found = list->IndexOf(current);
            if (found >= 0) index = found;
        }
        TSlideShowObjectList *children = current->Enabled ? childrenOf(current) : nullptr;
        if (children && !supports<IOffsetChildren>(current)) {
            list->PlayCursor = index + 1;
            list = children;
            list->PlayCursor = 0;
            index = 0;
        } else {
            ++index;
        }
    }
    for (;;) {
        TSlideShowObject *owner = list == top ? nullptr : ownerCollectionOf(list);
        // A cursor on a child of an offset collection walks only that child's subtree.
        if (owner && supports<IOffsetChildren>(owner)) return nullptr;
        bool climbed = false;
        while (index < list->Count()) {
            TSlideShowObject *obj = list->GetObject(index);
            if (!obj || !obj->Enabled) {
                ++index;
                continue;
            }
            if (playableOf(obj)) {
                list->PlayCursor = index;
                return obj;
            }
            TSlideShowObjectList *children = childrenOf(obj);
            if (children && !supports<IOffsetChildren>(obj)) {
                list->PlayCursor = index + 1;
                list = children;
                list->PlayCursor = 0;
                index = 0;
                climbed = true; // entered: the owner check runs for the new list
                break;
            }
            ++index;
        }
        if (climbed) continue;
        // The end of the list: on in the list that holds its collection.
        if (list == top || !owner || !owner->OwnerList) return nullptr;
        list = owner->OwnerList;
        index = list->PlayCursor;
    }
}

namespace {

bool collectAt(std::int32_t time, TSlideShowObjectList *list, TPlayerSlideShowObjectItemList *cursors)
{
    const bool offsetList = supports<IOffsetChildren>(ownerCollectionOf(list));
    bool found = false;
    for (int i = 0; i < list->Count(); ++i) {
        TSlideShowObject *obj = list->GetObject(i);
        if (!obj || !obj->Enabled) continue;
        const Ref<IPlayable> p = playableOf(obj);
        if (!p) continue;
        const std::int64_t start = p->GetStartTime();
        const bool started = time >= start;
        const bool notEnded = time <= start + obj->GetDuration() - 1;
        if (!(started || offsetList) || !notEnded) continue;
        bool hit;
        const bool searched = query<ICollection>(obj->identity()) && !supports<IOffsetChildren>(obj) &&
                              !supports<ISameStartChildren>(obj);
        if (searched) {
            TSlideShowObjectList *children = childrenOf(obj);
            hit = children && collectAt(time, children, cursors);
        } else {
            cursors->AddCursor(obj);
            hit = true;
        }
        if (hit) {
            found = true;
            if (!offsetList) break;
        }
    }
    return found;
}

} // namespace

bool TSlideShowPlayer::CollectObjectsAt(std::int32_t time, TPlayerSlideShowObjectItemList *cursors)
{
    if (!Show || !Show->Objects || !cursors) return false;
    return collectAt(time, Show->Objects, cursors);
}

// --- taking, preparing, activating ------------------------------------------------------

void TSlideShowPlayer::Schedule(bool dueOnly)
{
    const std::int64_t clock = GetShowClock();
    const std::int64_t lookAhead = Settings ? Settings->LookAhead : 0;
    if (Starting && Cursors->Count() == 0)
        if (TSlideShowObject *first = NextScheduledObject(nullptr)) Cursors->AddCursor(first);

    // The count is read anew: cursors appended meanwhile are visited too.
    for (int c = 0; c < Cursors->Count();) {
        TNextSlideShowObjectItem *cursor = Cursors->Items(c);
        bool removed = false;
        while (cursor->Object) {
            TSlideShowObject *obj = cursor->Object;
            const Ref<IPlayable> p = playableOf(obj);
            if (!p) {
                cursor->Object = nullptr;
                break;
            }
            const std::int64_t start = p->GetStartTime();
            if (dueOnly ? clock < start : start > clock + lookAhead) break; // for a later pass
            if (obj->Enabled && !FindSameStartAncestor(obj)) {
                PendingList->Add(obj);
                p->Prepare();
                if (const Ref<ICompanionObjects> companions = query<ICompanionObjects>(obj->identity()))
                    if (TSlideShowObjectList *list = companions->GetCompanions())
                        for (int i = 0; i < list->Count(); ++i)
                            if (TSlideShowObject *companion = list->GetObject(i)) PendingList->Add(companion);
                if (supports<IOffsetChildren>(obj))
                    if (TSlideShowObjectList *children = childrenOf(obj))
                        for (int i = 0; i < children->Count(); ++i) {
                            TSlideShowObject *child = children->GetObject(i);
                            if (child && child->Enabled && playableOf(child)) Cursors->AddCursor(child);
                        }
            }
            TSlideShowObject *next = NextScheduledObject(obj);
            while (next && hasEnded(next, std::int32_t(clock))) next = NextScheduledObject(next);
            cursor->Object = next;
        }
        if (!cursor->Object) {
            Cursors->Delete(c);
            removed = true;
        }
        if (!removed) ++c;
    }

    // Activating: prepared objects whose start the clock has reached.
    for (int i = PendingList->Count() - 1; i >= 0; --i) {
        TSlideShowObject *obj = PendingList->GetObject(i);
        const Ref<IPlayable> p = playableOf(obj);
        if (!p || !p->IsInitialized() || clock < p->GetStartTime()) continue;
        if (TSlideShowObject *ancestor = FindSameStartAncestor(obj)) {
            // Waits for the collection that plays it.
            const Ref<IPlayable> pa = playableOf(ancestor);
            if (pa && pa->IsInitialized()) PendingList->Delete(i);
        } else {
            ActiveList->Add(obj);
            PendingList->Delete(i);
        }
    }
    PendingList->Sort(&TSlideShowPlayer::CompareScheduled);
    ActiveList->Sort(&TSlideShowPlayer::CompareScheduled);
    Starting = false;
}

void TSlideShowPlayer::CatchUp(TSlideShowObjectList *list, std::int32_t budget)
{
    if (!list) return;
    const bool unlimited = budget == -1;
    TRealTimeSlideShowPlayerStopWatch watch(this);
    // The margin first, then the cap: a frame that reports seconds of idle
    // time must not hold up the frames behind it either.
    if (!unlimited) budget = std::clamp(budget - std::min(budget, FrameMargin), 0, MaxPreparationPerFrame);
    bool dueSeen = false;
    std::vector<TInitListItem> queue;
    while (list->Count() > 0) {
        // Collecting the items of the objects that are not ready yet.
        bool timeRanOut = false;
        std::int64_t remaining = std::int64_t(budget) - watch.GetTime();
        // Once a due object was seen only due objects are collected, and
        // they are prepared whatever time is left.
        const bool dueSeenBefore = dueSeen;
        if (unlimited || remaining >= 0 || dueSeen) {
            for (int i = 0; i < list->Count() && !timeRanOut; ++i) {
                TSlideShowObject *obj = list->GetObject(i);
                const Ref<IPlayable> p = playableOf(obj);
                if (!p || p->IsInitialized()) continue;
                const bool due = GetShowClock() >= p->GetStartTime();
                if (dueSeenBefore && !due && !unlimited) continue;
                if (due) dueSeen = true;
                if (!p->GetInitializationList()) p->BeginInitialization(this, 0);
                // A step without items: on to the next one that has some.
                for (TSlideShowObjectInitializationList *init = p->GetInitializationList();
                     init && init->Count() == 0 && init->Step != InitializationComplete &&
                     !p->NextInitializationStep();
                     init = p->GetInitializationList())
                    p->BeginInitialization(this, init->Step);
                TSlideShowObjectInitializationList *init = p->GetInitializationList();
                if (!init || init->Step == InitializationComplete) continue;
                for (int k = 0; k < init->Count(); ++k) {
                    TSlideShowObjectInitialization *item = init->Items(k);
                    if (!unlimited && !due && remaining < item->Cost) {
                        timeRanOut = true;
                        break;
                    }
                    queue.push_back({p.get(), obj, item->Cost, p->GetStartTime(), item});
                    remaining -= item->Cost;
                }
            }
        }
        // What was collected before the time ran out still runs (the run
        // below keeps to the time left): ending here instead would prepare
        // an object ahead only when everything pending fit at once.
        if (queue.empty()) break;

        // Running them, earliest and cheapest first.
        std::stable_sort(queue.begin(), queue.end(), [](const TInitListItem &a, const TInitListItem &b) {
            return a.StartTime != b.StartTime ? a.StartTime < b.StartTime : a.Cost < b.Cost;
        });
        std::unordered_set<TSlideShowObject *> dropped;
        bool ranAny = false;
        for (const TInitListItem &entry : queue) {
            if (dropped.count(entry.ShowObject)) continue;
            const bool due = GetShowClock() >= entry.StartTime;
            if (!unlimited && !due && entry.Cost >= std::int64_t(budget) - watch.GetTime()) break;
            ranAny = true;
            if (entry.Object->RunInitializationItem(InitializationBuffer(), this, entry.Item->ItemValue)) {
                // The item may have reset the object; its list is asked anew.
                if (TSlideShowObjectInitializationList *init = entry.Object->GetInitializationList())
                    init->Remove(entry.Item);
            } else {
                // Never shown: the show goes on without it.
                dropped.insert(entry.ShowObject);
                list->Remove(entry.ShowObject);
            }
        }
        queue.clear();
        // Nothing could run in the time left: waiting would not change that.
        if (!ranAny) break;
        // Due objects are prepared to their last step so that they can
        // appear at once; the budget ends the rest.
        if (!unlimited && !dueSeen && watch.GetTime() >= budget) break;
    }
}

// --- seeking -------------------------------------------------------------------------

void TSlideShowPlayer::DropStaleObjects()
{
    const std::int64_t clock = GetShowClock();
    const std::int64_t lookAhead = Settings ? Settings->LookAhead : 0;
    for (int i = PendingList->Count() - 1; i >= 0; --i) {
        const Ref<IPlayable> p = playableOf(PendingList->GetObject(i));
        if (!p) continue;
        const std::int64_t start = p->GetStartTime();
        if (start < clock || start > clock + lookAhead) p->Reset();
        PendingList->Delete(i);
    }
    for (int i = ActiveList->Count() - 1; i >= 0; --i) {
        TSlideShowObject *obj = ActiveList->GetObject(i);
        const Ref<IPlayable> p = playableOf(obj);
        if (!p) continue;
        const std::int64_t start = p->GetStartTime();
        if (start <= clock && clock - 1 < start + obj->GetDuration()) {
            p->PlayHook(std::int32_t(clock));
        } else {
            p->Reset();
            ActiveList->Delete(i);
        }
    }
    TMusicProperties *music = Show ? Show->MusicProperties : nullptr;
    if (!music || !music->MusicFollowsShow || !music->PlayList) return;
    // The music scheduler starts the music again at the new position. The
    // locks in the order the scheduler takes them: sound lists, play list.
    const TMusicPlayListLock lock(music->PlayList, GetSoundSystem());
    if (ISoundListLock *lists = lock.SoundLists())
        if (TSoundList *musicList = lists->GetMusicList()) musicList->StopAll();
    music->PlayList->CurrentIndex = -1;
}

void TSlideShowPlayer::SeekActiveObjects()
{
    const std::int32_t clock = GetShowClock();
    for (int i = 0; i < ActiveList->Count(); ++i)
        if (const Ref<IPlayable> p = playableOf(ActiveList->GetObject(i))) p->PlayHook(clock);
}

} // namespace lumivox
