#pragma once

#include "core/object/Interface.h"

namespace lumivox {

// The times of a curve that follows an object's duration.
struct ITimeCurveScaling : IInterface {
    static constexpr Guid iid = "{3B8E6F21-9D4A-4C17-B5E2-6A0F1C7D8E93}"_guid;
    virtual void ScaleTimes(float factor) = 0;
};

// Time-dependent data of an object that scales with its duration when the
// scaling info asks for it; each hands out the curve to scale (none when
// there is none).
struct IScaleAspect171 : IInterface {
    static constexpr Guid iid = "{82715B8F-3BE1-4E73-A42E-000000000171}"_guid;
    virtual Ref<ITimeCurveScaling> GetTimeCurve() = 0;
};
struct IScaleAspect174 : IInterface {
    static constexpr Guid iid = "{82715B8F-3BE1-4E73-A42E-000000000174}"_guid;
    virtual Ref<ITimeCurveScaling> GetTimeCurve() = 0;
};
struct IScaleAspect1DEE : IInterface {
    static constexpr Guid iid = "{1DEE8F58-D282-4019-B2E9-C7D8E1B7549E}"_guid;
    virtual Ref<ITimeCurveScaling> GetTimeCurve() = 0;
};

} // namespace lumivox
