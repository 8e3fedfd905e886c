/*
 * Copies a container's settings along with its contained object, which is asked for a clone so
 * that source and copy do not share one object.
 */
#include "slideshow/document/DataContainerSlideShowObject.h"

#include "core/object/SlideShowCloneInt.h"

namespace lumivox {

void TDataContainerSlideShowObject::AssignSettings(TSlideShowObject *source)
{
    TSlideShowObject::AssignSettings(source);
    auto *container = dynamic_cast<TDataContainerSlideShowObject *>(source);
    if (!container) return;
    const Ref<ISlideShowClone> clone = query<ISlideShowClone>(container->ContainedData.get());
    ContainedData = clone ? clone->CloneAsInterface() : Ref<IInterface>();
}

} // namespace lumivox
