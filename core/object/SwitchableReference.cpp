#include "core/object/SwitchableReference.h"

namespace lumivox {

TSwitchableReference::TSwitchableReference() : useDefault_(true) {}

TSwitchableReference::TSwitchableReference(bool counted)
{
    setCountedBeforeConstructionEnds(counted);
}

void TSwitchableReference::afterConstruction()
{
    // The class function can only be asked once the object is complete.
    if (useDefault_) setCountedBeforeConstructionEnds(DefaultCounted());
    TInterfaceImp::afterConstruction();
}

Ref<IInterface> TSwitchableReference::GetCountedInterface()
{
    switchToCounted();
    return Ref<IInterface>(identity());
}

} // namespace lumivox
