// One frame of the player: the high-priority events, the areas of the last
// frame restored from the background, the active objects drawn, their
// events fired, ended objects retired, the changed areas copied to the
// window and, when asked for, the frame rate.

#include "slideshow/player/SlideShowPlayer.h"

#include "core/base/Guarded.h"
#include "graphics/Bitmap32.h"
#include "graphics/RectCopy.h"
#include "graphics/RectTools.h"
#include "slideshow/SlideShowLog.h"
#include "slideshow/SlideShowStrings.h"
#include "slideshow/objects/PlayableInt.h"
#include "slideshow/objects/SlideShowObject.h"
#include "slideshow/objects/SlideShowObjectList.h"
#include "slideshow/playable/SlideShowObjectEvent.h"
#include "slideshow/player/DirtyRectSourceInt.h"
#include "slideshow/player/PlayableObjects.h"
#include "slideshow/player/PlayerDisplay.h"

#include <QLocale>

namespace lumivox {

namespace {

// The frame-rate box: this wide, as high as this text.
constexpr int FrameRateBoxWidth = 100;
const char *const FrameRateSample = "Wg";

// The smaller idle time; NoWish on either side counts as no value.
std::int32_t smallerIdle(std::int32_t a, std::int32_t b)
{
    if (a == PlayTime::NoWish) return b;
    if (b == PlayTime::NoWish) return a;
    return std::min(a, b);
}

void appendDirtyRects(TSlideShowObject *obj, TRectList *to)
{
    if (const Ref<IDirtyRectSource> source = query<IDirtyRectSource>(obj->identity()))
        if (TRectList *rects = source->GetDirtyRects()) to->AddList(rects, false);
}

// The objects' events of a running object's frame.
void fireDueEvents(TSlideShowPlayer *player, const Ref<IPlayable> &p)
{
    TSlideShowObjectEventList *events = p->GetEvents();
    if (!events) return;
    TSlideShowObjectEvent *started = nullptr;
    if (p->GetState() == PlayState::Prepared &&
        p->FindEvent(TSlideShowObjectEventObjectStarted::staticClass(), started) && started)
        p->FireEvent(player, started);
    const std::int64_t clock = player->GetShowClock();
    // As many as the list held when the walk began: an action may add some.
    const int count = events->Count();
    for (int i = 0; i < count && i < events->Count(); ++i) {
        TSlideShowObjectEvent *event = events->Items(i);
        if (!event) continue;
        if (auto *timer = dynamic_cast<TSlideShowObjectEventTimer *>(event)) {
            if (!timer->Fired && clock >= std::int64_t(p->GetStartTime()) + timer->TimeOffset) {
                timer->Fired = true;
                p->FireEvent(player, timer);
            }
            continue;
        }
        for (int k = 0; k < player->PendingEvents->Count(); ++k) {
            TSlideShowObjectEvent *pending = player->PendingEvents->Items(k);
            if (!pending || &pending->classType() != &event->classType()) continue;
            event->AssignEvent(pending);
            p->FireEvent(player, event);
        }
    }
}

} // namespace

std::int32_t TSlideShowPlayer::RenderFrame(TSlideShowObjectList *list)
{
    ProcessHighPriorityEvents();
    std::int32_t result = PlayTime::NoWish;
    TPlayerDisplay *display = GetDisplay();
    TBitmap32 *buffer = display ? display->Buffer() : nullptr;
    TBitmap32 *back = GetBackBuffer();

    if (!list || list->Count() == 0) {
        if (FrameDirty) {
            FrameDirty = false;
            if (buffer && back) CopyRectReplacing(*buffer, *back, buffer->BoundsRect());
            if (display) display->Flush();
        }
        if (!Starting && GetShowClock() > EndTime) ShowEnded(false);
        return -1;
    }

    FrameDirty = true;
    TRectMerger *merger = FrameMerger;
    TRectList *rects = FrameRects;
    rects->Clear();
    const TRect bounds = buffer ? buffer->BoundsRect() : TRect{};

    // The areas the objects drew last time get their background back.
    merger->Reset(bounds);
    merger->AddRectList(DirtyRects);
    merger->MergeBands();
    merger->GetRects(rects, true);
    if (buffer && back) {
        TRectCopier restore(*buffer, *back);
        for (int i = 0; i < rects->Count(); ++i) restore.Copy(rects->rect(i));
    }
    DirtyRects->Clear();

    for (int i = 0; i < list->Count();) {
        TSlideShowObject *obj = list->GetObject(i);
        const Ref<IPlayable> p = playableOf(obj);
        if (!p) {
            ++i;
            continue;
        }
        const bool running =
            !p->IsEnding() && std::int64_t(p->GetStartTime()) + obj->GetDuration() >= GetShowClock();
        if (running) {
            fireDueEvents(this, p);
            result = smallerIdle(result, p->Start(this, false));
            appendDirtyRects(obj, DirtyRects);
            ++i;
            continue;
        }
        // Retired: its last call, its end event, and out of the list.
        p->Start(this, true);
        appendDirtyRects(obj, DirtyRects);
        TSlideShowObjectEvent *finished = nullptr;
        if (p->FindEvent(TSlideShowObjectEventObjectFinished::staticClass(), finished) && finished)
            p->FireEvent(this, finished);
        p->Reset();
        // The object's own calls may have changed the list.
        const int at = list->IndexOf(obj);
        if (at >= 0) list->Delete(at);
        if (at >= 0 && at < i) i = at;
    }
    PendingEvents->Clear();

    // The window gets what was restored and what was drawn, each area once.
    merger->AddRectList(DirtyRects);
    merger->MergeBands();
    rects->Clear();
    merger->GetRects(rects, true);
    if (display)
        for (int i = 0; i < rects->Count(); ++i) display->Flush(rects->rect(i));

    if (ShowFrameRate) drawFrameRate();
    return result == PlayTime::NoWish ? -1 : result;
}

void TSlideShowPlayer::drawFrameRate()
{
    ++FrameCount;
    ++FramesSinceRate;
    const std::int64_t counter = PerformanceCounter();
    guardedStep(lcSlideShow(), "drawing the frame rate", [&] {
        TPlayerDisplay *display = GetDisplay();
        if (!display) return;
        display->Rectangle(Rect(0, 0, FrameRateBoxWidth, display->TextHeight(QString::fromLatin1(FrameRateSample))));
        const std::int64_t frequency = PerformanceFrequency();
        const double elapsed = frequency > 0 ? double(counter - RateCounterStart) / double(frequency) : 0.0;
        const QString text = elapsed != 0.0
                                 ? SlideShowStrings::FrameRate.arg(QLocale().toString(FramesSinceRate / elapsed, 'f', 2))
                                 : SlideShowStrings::FrameRateUnknown.text();
        display->TextOut(0, 0, text);
    });
    if (FramesSinceRate >= 1) {
        FramesSinceRate = 0;
        RateCounterStart = counter;
    }
}

void TSlideShowPlayer::RestoreDisplay()
{
    TPlayerDisplay *display = GetDisplay();
    TBitmap32 *back = GetBackBuffer();
    if (display && display->Buffer() && back) CopyRectReplacing(*display->Buffer(), *back, back->BoundsRect());
}

} // namespace lumivox
