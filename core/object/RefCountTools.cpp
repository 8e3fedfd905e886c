/*
 * Adjusts an object's reference count by hand through addRef and release; each function ignores a
 * null pointer.
 */
#include "core/object/RefCountTools.h"

#include "core/object/Interface.h"

namespace lumivox {

void ReleaseIfUnreferenced(IInterface *obj)
{
    if (!obj) return;
    obj->addRef();
    obj->release();
}

void KeepReference(IInterface *obj)
{
    if (obj) obj->addRef();
}

void DropReference(IInterface *obj)
{
    if (obj) obj->release();
}

} // namespace lumivox
