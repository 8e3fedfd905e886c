/*
 * Gathers the engine's unit registrations into one list that keeps link order.
 */
#include "slideshow/EngineUnits.h"

#include "slideshow/timing/Benchmark.h"
#include "slideshow/curves/MovementPaths.h"
#include "slideshow/timing/StopWatch.h"
#include "slideshow/curves/TimeToRect.h"
#include "slideshow/transitions/TransitionPlugin.h"
#include "slideshow/sound/SoundSystem.h"

#include <vector>

namespace lumivox {

std::span<const UnitEntry> animationUnits()
{
    // Built on the first call and kept until the program ends, so the returned span stays valid
    // for its callers.
    static const std::vector<UnitEntry> units = {
        TimeToValueUnit(), TimeToVector2DUnit(), TimeToRectUnit(), MovementPathsUnit(),
        TransitionPluginUnit(), StopWatchUnit(), BenchmarkUnit(), SoundSystemUnit(),
    };
    return units;
}

} // namespace lumivox
