#pragma once

#include "core/object/CreateableObject.h"
#include "core/object/InterfaceFactoryInt.h"

namespace lumivox {

// The creator of a link handler class: every request makes a new,
// independent handler of the stored class through its virtual constructor
// and hands it out as its IURLPlugin.
class TCreatorImplement : public Implements<TInterfaceImp, ICreator> {
    LV_CLASS(TCreatorImplement, TInterfaceImp)
public:
    // cls must derive from TCreateableObject.
    explicit TCreatorImplement(const MetaClass &cls) : class_(cls) {}

    // Null when the class cannot be made or is no link handler.
    Ref<IInterface> CreateInstance() override;

private:
    const MetaClass &class_;
};

} // namespace lumivox
