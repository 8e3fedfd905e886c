/*
 * Makes link handlers on request from a stored class.
 */
#include "menu/CreatorImplement.h"

#include "menu/URLPluginInt.h"

namespace lumivox {

Ref<IInterface> TCreatorImplement::CreateInstance()
{
    // The query, not the creation, rejects classes without IURLPlugin.
    const Ref<IURLPlugin> plugin = query<IURLPlugin>(TCreateableObject::CreateFromClass(class_));
    return Ref<IInterface>(plugin);
}

} // namespace lumivox
