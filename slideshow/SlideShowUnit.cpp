#include "slideshow/SlideShowUnit.h"

#include "core/base/Guarded.h"
#include "core/object/Plugin.h"
#include "slideshow/SlideShowLog.h"
#include "slideshow/objects/SlideShowObject.h"

namespace lumivox {

namespace {

void initSlideShow()
{
    TPlugins *plugins = Plugins();
    if (plugins && !plugins->Contains(TSlideShowObject::staticClass()))
        plugins->Register(TSlideShowObject::staticClass());
}

void finalizeSlideShow()
{
    guardedStep(lcSlideShow(), "unregistering the show object classes", [] {
        TPlugins *plugins = Plugins();
        if (plugins && plugins->Contains(TSlideShowObject::staticClass()))
            plugins->Unregister(TSlideShowObject::staticClass());
    });
}

const UnitEntry unit{"SlideShow", &initSlideShow, &finalizeSlideShow};

} // namespace

const UnitEntry &SlideShowUnit()
{
    return unit;
}

} // namespace lumivox
