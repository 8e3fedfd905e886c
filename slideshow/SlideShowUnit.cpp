#include "slideshow/SlideShowUnit.h"

#include "core/base/Guarded.h"
#include "core/object/Plugin.h"
#include "slideshow/SlideShowLog.h"
#include "slideshow/objects/SlideShowObject.h"
#include "slideshow/playable/DummySlideShowObject.h"
#include "slideshow/playable/FadeSoundAction.h"
#include "slideshow/playable/SlideShowObjectEvent.h"

namespace lumivox {

namespace {

// The engine's plug-in classes: the show object base, the events of
// playable objects, the placeholder and the fade action (stored objects,
// events and actions are made again by class name).
const TPluginClass *const engineClasses[] = {
    &TSlideShowObject::staticClass(),
    &TSlideShowObjectEventObjectStarted::staticClass(),
    &TSlideShowObjectEventObjectFinished::staticClass(),
    &TSlideShowObjectEventTimer::staticClass(),
    &TDummySlideShowObject::staticClass(),
    &TFadeSoundAction::staticClass(),
};

void initSlideShow()
{
    TPlugins *plugins = Plugins();
    if (!plugins) return;
    for (const TPluginClass *cls : engineClasses)
        if (!plugins->Contains(*cls)) plugins->Register(*cls);
}

void finalizeSlideShow()
{
    for (const TPluginClass *cls : engineClasses)
        guardedStep(lcSlideShow(), "unregistering an engine class", [cls] {
            TPlugins *plugins = Plugins();
            if (plugins && plugins->Contains(*cls)) plugins->Unregister(*cls);
        });
}

const UnitEntry unit{"SlideShow", &initSlideShow, &finalizeSlideShow};

} // namespace

const UnitEntry &SlideShowUnit()
{
    return unit;
}

} // namespace lumivox
