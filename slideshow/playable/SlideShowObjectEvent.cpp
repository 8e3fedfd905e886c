/*
 * Events pair an occasion, identified by their class, with an owned list of actions and optional
 * settings. Storage is nested: the event list writes each event as an element, and the event
 * writes its action list and then its settings, an order that loading must follow. Copying goes
 * from the list through AssignEvent to AssignData, where a subclass adds its own fields.
 */
#include "slideshow/playable/SlideShowObjectEvent.h"

#include "core/base/Guarded.h"
#include "core/settings/Properties.h"
#include "core/stream/VQFStreamInt.h"
#include "slideshow/SlideShowLog.h"
#include "slideshow/SlideShowStrings.h"
#include "slideshow/playable/EventStreamTools.h"
#include "slideshow/playable/SlideShowObjectEventAction.h"

namespace lumivox {

TSlideShowObjectEvent::~TSlideShowObjectEvent()
{
    freeQuietlyAndNil(Actions);
    freeQuietlyAndNil(EventSettings);
}

void TSlideShowObjectEvent::afterConstruction()
{
    TInterfacedPlugin::afterConstruction();
    // Done here and not in a constructor, because GetSettingsClass is virtual and a base
    // constructor would not reach the subclass's version. An event without a settings class keeps
    // null.
    EventSettings = NewElementSettings(GetSettingsClass());
}

TSlideShowObjectEventActionList *TSlideShowObjectEvent::CreateActions()
{
    // The new list exists before the old one is freed, so a failed creation changes nothing.
    auto *fresh = create<TSlideShowObjectEventActionList>();
    freeAndNil(Actions);
    Actions = fresh;
    return Actions;
}

void TSlideShowObjectEvent::AssignData(TSlideShowObjectEvent *) {}

void TSlideShowObjectEvent::AssignEvent(TSlideShowObjectEvent *source)
{
    if (!source || source == this) return;
    // The copy follows the source even when that has no actions: existing ones are removed, not
    // merged.
    if (Actions && !source->Actions) freeAndNil(Actions);
    if (source->Actions) CreateActions()->Assign(source->Actions);
    // Settings are copied only when both events have them; otherwise this event keeps its own
    // unchanged.
    if (EventSettings && source->EventSettings) EventSettings->Assign(source->EventSettings);
    AssignData(source);
}

bool TSlideShowObjectEvent::SaveToStream(IVQFStream *stream)
{
    return guarded(lcSlideShow(), "saving an event", [&] {
        bool ok = true;
        // A count of 0 reads back like an empty list, so loading needs no separate case for
        // missing actions.
        if (Actions)
            ok = Actions->SaveToStream(stream);
        else
            stream->WriteInteger(0);
        // The settings are written even after a failed action list, which keeps both parts of the
        // layout present.
        return SaveElementSettings(stream, EventSettings) && ok;
    });
}

bool TSlideShowObjectEvent::LoadFromStream(IVQFStream *stream)
{
    return guarded(lcSlideShow(), "loading an event", [&] {
        if (!Actions) Actions = create<TSlideShowObjectEventActionList>();
        bool ok = Actions->LoadFromStream(stream);
        // Having no actions is represented by null, on which FireEvent returns at once.
        if (Actions->Count() == 0) freeAndNil(Actions);
        // After a failed action list the stream may not stand at the settings flag, so the flag is
        // not read.
        if (!ok) return false;
        return LoadElementSettings(stream, GetSettingsClass(), EventSettings);
    });
}

// --- the three events ----------------------------------------------------------------

QString TSlideShowObjectEventObjectStarted::Caption()
{
    return SlideShowStrings::EventObjectStarted;
}

QString TSlideShowObjectEventObjectStarted::Description()
{
    return SlideShowStrings::EventObjectStartedDescription;
}

QString TSlideShowObjectEventObjectFinished::Caption()
{
    return SlideShowStrings::EventObjectFinished;
}

QString TSlideShowObjectEventObjectFinished::Description()
{
    return SlideShowStrings::EventObjectFinishedDescription;
}

QString TSlideShowObjectEventTimer::Caption()
{
    return SlideShowStrings::EventTimer;
}

void TSlideShowObjectEventTimer::AssignData(TSlideShowObjectEvent *source)
{
    TSlideShowObjectEvent::AssignData(source);
    if (auto *timer = dynamic_cast<TSlideShowObjectEventTimer *>(source)) {
        TimeOffset = timer->TimeOffset;
        // The copy of a timer that has fired counts as fired too, until a Reset of the object
        // holding it clears the flag.
        Fired = timer->Fired;
    }
}

// --- the list ----------------------------------------------------------------------

void TSlideShowObjectEventList::Assign(const TSlideShowObjectEventList *source)
{
    if (!source || source == this) return;
    Clear();
    for (int i = 0; i < source->Count(); ++i) {
        TSlideShowObjectEvent *event = source->Items(i);
        // A list that does not own its objects shares the source's events. Copies would have no
        // owner to free them.
        if (!OwnsObjects) {
            Add(event);
            continue;
        }
        // The copy is made from the event's actual class, so AssignEvent reaches the matching
        // AssignData. An event whose class yields no instance is left out.
        if (TSlideShowObjectEvent *copy = newInstanceOf<TSlideShowObjectEvent>(event->classType())) {
            copy->AssignEvent(event);
            Add(copy);
        }
    }
}

TSlideShowObjectEvent *TSlideShowObjectEventList::FindByClass(const MetaClass &eventClass) const
{
    // The class must match exactly: an event of a derived class is not found. Of several events of
    // one class, the first is returned.
    for (int i = 0; i < Count(); ++i)
        if (&Items(i)->classType() == &eventClass) return Items(i);
    return nullptr;
}

bool TSlideShowObjectEventList::SaveToStream(IVQFStream *stream)
{
    return guarded(lcSlideShow(), "saving events", [&] {
        return SaveElementList(stream, *this, [stream](TObject *element) {
            return static_cast<TSlideShowObjectEvent *>(element)->SaveToStream(stream);
        });
    });
}

bool TSlideShowObjectEventList::LoadFromStream(IVQFStream *stream)
{
    return guarded(lcSlideShow(), "loading events", [&] {
        // An event that fails to load makes the whole result false but stays in the list, and the
        // events after it are still read.
        return LoadElementList(stream, *this, TSlideShowObjectEvent::staticClass(), [stream](TObject *element) {
            auto *event = dynamic_cast<TSlideShowObjectEvent *>(element);
            return event && event->LoadFromStream(stream);
        });
    });
}

} // namespace lumivox
