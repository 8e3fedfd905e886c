/*
 * Builds counted objects from a metaclass, giving a null reference for classes that do not descend
 * from TCreateableObject.
 */
#include "core/object/CreateableObject.h"

namespace lumivox {

Ref<IInterface> TCreateableObject::CreateFromClass(const MetaClass &cls)
{
    if (!cls.inheritsFrom(staticClass())) return {};
    TCreateableObject *obj = newInstanceOf<TCreateableObject>(cls);
    return obj ? Ref<IInterface>(obj->identity()) : Ref<IInterface>();
}

} // namespace lumivox
