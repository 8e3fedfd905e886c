/*
 * Gives playable objects their timing, staged initialization, storage and events.
 * BeginInitialization fills the list for one step, Initialize runs and removes its items, and
 * NextInitializationStep moves on until Step holds the complete mark. Reset frees that list, so
 * for this class an object has to be initialized again before IsInitialized returns true.
 * CalculateStartTime derives its result from the object tree and does not touch the stored
 * StartTime.
 */
#include "slideshow/playable/PlayableSlideShowObject.h"

#include "core/base/Guarded.h"
#include "core/stream/VQFStreamInt.h"
#include "slideshow/curves/MathTools.h"
#include "slideshow/SlideShowLog.h"
#include "slideshow/objects/SlideShowObjectList.h"
#include "slideshow/playable/SlideShowObjectEvent.h"
#include "slideshow/playable/SlideShowObjectEventAction.h"
#include "slideshow/playable/SlideShowObjectInitialization.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace lumivox {

namespace {

// The name of the page that edits a plain playable object.
constexpr const char *SimplePropertyFrameClassName = "TSimpleSlideShowObjectPropertyFrame";

// A show without an object interface, or one that does not offer IShowDefaultDuration, gets the
// constant default.
std::int32_t defaultDurationOf(TObject *show)
{
    if (IInterface *intf = show->objectInterface())
        if (const Ref<IShowDefaultDuration> settings = query<IShowDefaultDuration>(intf))
            return settings->GetDefaultDuration();
    return DefaultShowObjectDuration;
}

template <class I>
bool supports(TSlideShowObject *obj)
{
    return bool(query<I>(obj->identity()));
}

enum class StartMode { Sequential, Offset, SameStart };

} // namespace

TPlayableSlideShowObject::~TPlayableSlideShowObject()
{
    // The non-virtual helper is called because overrides of Reset in subclasses are out of reach
    // once their part of the object is destroyed.
    resetPlayState();
    freeQuietlyAndNil(Events);
}

// --- show object -------------------------------------------------------------------

void TPlayableSlideShowObject::AssignSettings(TSlideShowObject *source)
{
    TSlideShowObject::AssignSettings(source);
    auto *playable = dynamic_cast<TPlayableSlideShowObject *>(source);
    // A source that is not playable contributes only the base settings. Initializations is not
    // copied: each object keeps its own list and runs its own steps.
    if (!playable || playable == this) return;
    StartTime = playable->StartTime;
    StartOffset = playable->StartOffset;
    OwnDuration = playable->OwnDuration;
    UserValue = playable->UserValue;
    State = playable->State;
    UserText = playable->UserText;
    if (playable->Events) {
        if (!Events) Events = create<TSlideShowObjectEventList>();
        Events->Assign(playable->Events);
    }
}

std::int32_t TPlayableSlideShowObject::GetDuration()
{
    // Only -1 means unset, so an own duration of 0 is a real duration and does not fall back to
    // the show's default.
    if (OwnDuration != -1) return OwnDuration;
    TObject *show = GetSlideShow();
    return show ? defaultDurationOf(show) : 0;
}

bool TPlayableSlideShowObject::SaveToVQFStream(IVQFStream *stream)
{
    if (!TSlideShowObject::SaveToVQFStream(stream)) return false;
    return guarded(lcSlideShow(), "saving a playable object", [&] {
        stream->WriteInteger(OwnDuration);
        stream->WriteInteger(StartTime);
        stream->WriteInteger(StartOffset);
        stream->WriteAnsiString(UserText);
        // An object without events stores an empty list; a list the host
        // holds stays as it is, empty or not.
        if (Events) return Events->SaveToStream(stream);
        stream->WriteInteger(0);
        return true;
    });
}

bool TPlayableSlideShowObject::LoadFromVQFStream(IVQFStream *stream)
{
    if (!TSlideShowObject::LoadFromVQFStream(stream)) return false;
    return guarded(lcSlideShow(), "loading a playable object", [&] {
        OwnDuration = stream->ReadIntegerValue();
        StartTime = stream->ReadIntegerValue();
        StartOffset = stream->ReadIntegerValue();
        UserText = stream->ReadAnsiStringValue();
        if (!Events) Events = create<TSlideShowObjectEventList>();
        const bool ok = Events->LoadFromStream(stream);
        // An empty list is dropped, so null is the normal form of "no events" after loading. When
        // loading fails partway, the events read so far stay and the result is false.
        if (Events->Count() == 0) freeAndNil(Events);
        return ok;
    });
}

void TPlayableSlideShowObject::ScaleStartOffset(double factor)
{
    // An offset of 5 scaled by 0.5 gives 2.5 and is stored as 2.
    StartOffset = RoundToInt32(static_cast<long double>(factor) * StartOffset);
}

// --- initialization ----------------------------------------------------------------

void TPlayableSlideShowObject::FillInitializationStep(TObject *, std::int32_t)
{
    if (Initializations) Initializations->Clear();
}

bool TPlayableSlideShowObject::IsInitialized()
{
    return Initializations && Initializations->Step == InitializationComplete;
}

void TPlayableSlideShowObject::BeginInitialization(TObject *context, std::int32_t step)
{
    if (!Initializations) Initializations = create<TSlideShowObjectInitializationList>();
    // Without steps the object counts as initialized at once, and FillInitializationStep is not
    // called.
    if (GetLastInitializationStep() == -1) {
        Initializations->Step = InitializationComplete;
        return;
    }
    Initializations->Step = step;
    FillInitializationStep(context, step);
}

bool TPlayableSlideShowObject::NextInitializationStep()
{
    if (!Initializations) return false;
    const std::int32_t last = GetLastInitializationStep();
    if (last == -1) return true;
    // Widened to 64 bits so that adding 1 cannot overflow. With a last step of 2, Step goes from 0
    // to 1 to 2, and the next value, 3, is replaced by the complete mark.
    const std::int64_t next = std::int64_t(Initializations->Step) + 1;
    Initializations->Step = next > last ? InitializationComplete : std::int32_t(next);
    return Initializations->Step == InitializationComplete;
}

void TPlayableSlideShowObject::Initialize(TObject *context1, TObject *context2)
{
    // An existing list is kept, so a call continues at the step and items where an earlier one
    // stopped. After a failure that means the item behind the failed one, which has already been
    // removed.
    if (!Initializations) BeginInitialization(context2, 0);
    bool ok = true;
    // An item may reset the object (and so free the list) while it runs.
    while (ok && Initializations && Initializations->Step != InitializationComplete) {
        while (Initializations && Initializations->Count() > 0) {
            TSlideShowObjectInitialization *item = Initializations->First();
            ok = RunInitializationItem(context1, context2, item->ItemValue);
            // The item goes whether it succeeded or not; a failed one stops
            // the step where it is.
            if (Initializations) Initializations->Remove(item);
            if (!ok) break;
        }
        // The order of the conditions matters: Step advances only when all items of the current
        // step succeeded and the list still exists. Otherwise the next call would skip the items
        // that are left.
        if (!ok || !Initializations || NextInitializationStep()) break;
        BeginInitialization(context2, Initializations->Step);
    }
}

void TPlayableSlideShowObject::resetPlayState()
{
    freeQuietlyAndNil(Initializations);
    State = PlayState::Idle;
    if (!Events) return;
    for (int i = 0; i < Events->Count(); ++i)
        if (auto *timer = dynamic_cast<TSlideShowObjectEventTimer *>(Events->Items(i))) timer->Fired = false;
}

void TPlayableSlideShowObject::Reset()
{
    resetPlayState();
}

// --- playing -----------------------------------------------------------------------

std::int32_t TPlayableSlideShowObject::Start(TObject *, bool)
{
    State = PlayState::Started;
    return -1;
}

void TPlayableSlideShowObject::ScaleDuration(double factor)
{
    TSlideShowObject::ScaleDuration(factor);
    ScaleStartOffset(factor);
}

// Walks from the top level down to this object and adds what delays it at each level: the
// durations of enabled earlier siblings, or a start offset where the parent offsets its children.
// Behind two enabled siblings of 3000 and 2000 ms, a top-level offset collection starts at 5000,
// and its child with offset 500 at 5500. The result is -1 when the object or one of its ancestors
// is disabled.
std::int32_t TPlayableSlideShowObject::CalculateStartTime()
{
    if (!Enabled) return -1;
    // The object and its ancestors, top level first.
    std::vector<TSlideShowObject *> chain;
    for (TSlideShowObject *obj = this; obj; obj = obj->GetParent()) chain.push_back(obj);
    std::reverse(chain.begin(), chain.end());

    // Summed in 64 bits, so a very long total is clamped at the end instead of wrapping around.
    std::int64_t start = 0;
    StartMode mode = StartMode::Sequential;
    for (std::size_t level = 0; level < chain.size(); ++level) {
        TSlideShowObject *at = chain[level];
        TSlideShowObjectList *list = at->OwnerList;
        if (mode == StartMode::Sequential && list) {
            for (int i = 0; i < at->Index && i < list->Count(); ++i) {
                TSlideShowObject *before = list->GetObject(i);
                // Disabled siblings take no time on the time line.
                if (before && before->Enabled) start += before->GetDuration();
            }
        } else if (mode == StartMode::Offset && at->Enabled) {
            if (auto *playable = dynamic_cast<TPlayableSlideShowObject *>(at)) start += playable->GetStartOffset();
        }
        // What follows decides how the children of this level are placed, so it does not apply to
        // the object itself.
        if (level + 1 == chain.size()) break;
        if (!at->Enabled) return -1;
        // SameStart is kept once reached: everything below that ancestor starts together with it,
        // and deeper levels add nothing. Offset and Sequential are chosen anew at each level.
        if (mode != StartMode::SameStart) {
            if (supports<IOffsetChildren>(at))
                mode = StartMode::Offset;
            else if (supports<ISameStartChildren>(at))
                mode = StartMode::SameStart;
            else
                mode = StartMode::Sequential;
        }
    }
    return ClampToInt32(start);
}

// --- events ------------------------------------------------------------------------

TSlideShowObjectEventList *TPlayableSlideShowObject::CreateEvents()
{
    // Created before the old list is freed, so a failure here leaves the current events in place.
    // Pointers to the old events are invalid afterwards.
    auto *fresh = create<TSlideShowObjectEventList>();
    freeAndNil(Events);
    Events = fresh;
    return Events;
}

bool TPlayableSlideShowObject::FindEvent(const MetaClass &eventClass, TSlideShowObjectEvent *&event)
{
    // event is overwritten in either case and is null when nothing matches.
    event = Events ? Events->FindByClass(eventClass) : nullptr;
    return event != nullptr;
}

TEventClassList TPlayableSlideShowObject::GetSupportedEventClasses()
{
    return {&TSlideShowObjectEventObjectStarted::staticClass(), &TSlideShowObjectEventObjectFinished::staticClass()};
}

// Runs the actions in list order and passes this object to each. The event has to outlive the
// loop, because its Actions pointer is read again after every action.
void TPlayableSlideShowObject::FireEvent(TObject *context, TSlideShowObjectEvent *event)
{
    if (!event || !event->Actions) return;
    // Counted each time: an action may change the list it runs from.
    for (int i = 0; event->Actions && i < event->Actions->Count(); ++i)
        event->Actions->Items(i)->Execute(context, this, event);
}

void TPlayableSlideShowObject::GetPropertyFrameClassName(QString &name)
{
    name = QString::fromLatin1(SimplePropertyFrameClassName);
}

} // namespace lumivox
