#include "core/object/CreateableObject.h"

namespace lumivox {

Ref<IInterface> TCreateableObject::CreateFromClass(const MetaClass &cls)
{
    if (!cls.inheritsFrom(staticClass()) || !cls.canCreate()) return {};
    TObject *obj = cls.newInstance();
    return Ref<IInterface>(obj->objectInterface());
}

} // namespace lumivox
