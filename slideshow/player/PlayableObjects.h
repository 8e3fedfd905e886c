#pragma once

#include "slideshow/objects/PlayableInt.h"

namespace lumivox {

class TSlideShowObject;
class TSlideShowObjectList;

// The show objects as the player walks them.

// The playable side of an object; none for null and for objects that do
// not play.
Ref<IPlayable> playableOf(TSlideShowObject *obj);
// The child list of a collection; none for null and for other objects.
TSlideShowObjectList *childrenOf(TSlideShowObject *obj);

} // namespace lumivox
