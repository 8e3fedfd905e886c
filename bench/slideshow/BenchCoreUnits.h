#pragma once

#include "core/object/Units.h"

namespace lumivox {

// The core units of a benchmark program, initialised at the first call and
// kept until the program ends.
inline void EnsureBenchCoreUnits()
{
    struct CoreUnits {
        CoreUnits()
        {
            units.append(coreUnits());
            units.initialize();
        }
        UnitList units;
    };
    static CoreUnits units;
}

} // namespace lumivox
