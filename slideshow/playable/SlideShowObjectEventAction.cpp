/*
 * Carries an event action's settings through creation, copying and streaming, and does the same
 * for a list of actions. The settings class comes from the virtual GetSettingsClass, so one
 * implementation here serves subclasses that differ only in settings. A list copies or streams
 * itself by calling Assign, SaveToStream or LoadFromStream on its elements. The stream methods run
 * inside guarded, with a text naming the operation.
 */
#include "slideshow/playable/SlideShowObjectEventAction.h"

#include "core/base/Guarded.h"
#include "core/settings/Properties.h"
#include "slideshow/SlideShowLog.h"
#include "slideshow/playable/EventStreamTools.h"

namespace lumivox {

TSlideShowObjectEventAction::~TSlideShowObjectEventAction()
{
    freeQuietlyAndNil(ActionSettings);
}

void TSlideShowObjectEventAction::afterConstruction()
{
    TInterfacedPlugin::afterConstruction();
    ActionSettings = NewElementSettings(GetSettingsClass());
}

void TSlideShowObjectEventAction::Assign(TPlugin *source)
{
    auto *action = dynamic_cast<TSlideShowObjectEventAction *>(source);
    // A source of another class, or one without settings, leaves the present settings untouched.
    if (!action || action == this || !action->ActionSettings) return;
    if (ActionSettings)
        ActionSettings->Assign(action->ActionSettings);
    else
        ActionSettings = action->ActionSettings->Clone().release();
}

void TSlideShowObjectEventAction::Execute(TObject *, TPlayableSlideShowObject *, TSlideShowObjectEvent *) {}

bool TSlideShowObjectEventAction::SaveToStream(IVQFStream *stream)
{
    return guarded(lcSlideShow(), "saving an event action",
                   [&] { return SaveElementSettings(stream, ActionSettings); });
}

bool TSlideShowObjectEventAction::LoadFromStream(IVQFStream *stream)
{
    return guarded(lcSlideShow(), "loading an event action",
                   [&] { return LoadElementSettings(stream, GetSettingsClass(), ActionSettings); });
}

// --- the list ----------------------------------------------------------------------

void TSlideShowObjectEventActionList::Assign(const TSlideShowObjectEventActionList *source)
{
    // Assigning a list to itself must stop here, because Clear would empty the source before it is
    // read.
    if (!source || source == this) return;
    Clear();
    for (int i = 0; i < source->Count(); ++i) {
        TSlideShowObjectEventAction *action = source->Items(i);
        if (!OwnsObjects) {
            Add(action);
            continue;
        }
        // The copy gets the source action's exact class, so subclass behaviour survives. If no
        // instance can be made, that action is left out and the rest are still copied.
        if (TSlideShowObjectEventAction *copy = newInstanceOf<TSlideShowObjectEventAction>(action->classType())) {
            copy->Assign(action);
            Add(copy);
        }
    }
}

bool TSlideShowObjectEventActionList::SaveToStream(IVQFStream *stream)
{
    return guarded(lcSlideShow(), "saving event actions", [&] {
        return SaveElementList(stream, *this, [stream](TObject *element) {
            return static_cast<TSlideShowObjectEventAction *>(element)->SaveToStream(stream);
        });
    });
}

bool TSlideShowObjectEventActionList::LoadFromStream(IVQFStream *stream)
{
    return guarded(lcSlideShow(), "loading event actions", [&] {
        return LoadElementList(stream, *this, TSlideShowObjectEventAction::staticClass(),
                               [stream](TObject *element) {
                                   // An element of another class gives null, which is reported as
                                   // a failed load.
                                   auto *action = dynamic_cast<TSlideShowObjectEventAction *>(element);
                                   return action && action->LoadFromStream(stream);
                               });
    });
}

} // namespace lumivox
