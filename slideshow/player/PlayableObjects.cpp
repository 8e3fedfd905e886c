/*
 * Finds the playable interface or child list of an object, answering an empty result for a null
 * object.
 */
#include "slideshow/player/PlayableObjects.h"

#include "slideshow/objects/SlideShowObject.h"

namespace lumivox {

Ref<IPlayable> playableOf(TSlideShowObject *obj)
{
    return obj ? query<IPlayable>(obj->identity()) : Ref<IPlayable>();
}

TSlideShowObjectList *childrenOf(TSlideShowObject *obj)
{
    return obj ? obj->ChildList() : nullptr;
}

} // namespace lumivox
