#pragma once

#include "core/object/Object.h"

#include <cstdint>

namespace lumivox {

class TSlideShowObject;

// Limits and flags for scaling the duration of one object; owned by it.
class TDurationScalingInfo : public TObject {
    LV_CLASS(TDurationScalingInfo, TObject)
public:
    TDurationScalingInfo() = default;
    explicit TDurationScalingInfo(TSlideShowObject *owner) : Owner(owner) {}

    // Copies every field, the owner reference included.
    virtual void Assign(const TDurationScalingInfo *source);
    // A new info of the same class assigned from this one.
    virtual TDurationScalingInfo *Clone() const;

    TSlideShowObject *Owner = nullptr; // not owned; cleared when the object goes
    std::int32_t MinDuration = -1;     // ms, -1: no limit
    std::int32_t MaxDuration = -1;     // ms, -1: no limit
    bool ScaleAspect174 = false;
    bool ScaleAspect171 = false;
    bool ScaleAspect1DEE = false;
    bool UseNeighbourDuration = false;
};

} // namespace lumivox
