#pragma once

#include "core/object/InterfaceImp.h"

namespace lumivox {

// The base of counted classes that a registered creator makes from a class
// reference: the metaclass's virtual constructor builds any subclass, so a
// creator needs to keep nothing but the class.
class TCreateableObject : public TInterfaceImp {
    LV_CLASS(TCreateableObject, TInterfaceImp)
public:
    TCreateableObject() = default;

    // A new counted object of cls; null when cls is not a constructible
    // subclass of TCreateableObject.
    static Ref<IInterface> CreateFromClass(const MetaClass &cls);
};

} // namespace lumivox
