/*
 * Copies the limits and flags for scaling one object's duration.
 */
#include "slideshow/objects/DurationScalingInfo.h"

namespace lumivox {

void TDurationScalingInfo::Assign(const TDurationScalingInfo *source)
{
    if (!source) return;
    // A clone made for another object still points at the source's owner until the caller changes
    // it.
    Owner = source->Owner;
    MinDuration = source->MinDuration;
    MaxDuration = source->MaxDuration;
    ScaleAspect174 = source->ScaleAspect174;
    ScaleAspect171 = source->ScaleAspect171;
    ScaleAspect1DEE = source->ScaleAspect1DEE;
    UseNeighbourDuration = source->UseNeighbourDuration;
}

TDurationScalingInfo *TDurationScalingInfo::Clone() const
{
    TDurationScalingInfo *copy = newInstanceOf<TDurationScalingInfo>(classType());
    // Falls back to the base class, so Assign has an object to fill.
    if (!copy) copy = create<TDurationScalingInfo>();
    copy->Assign(this);
    return copy;
}

} // namespace lumivox
