#include "slideshow/EngineUnits.h"

#include "slideshow/Benchmark.h"
#include "slideshow/MovementPaths.h"
#include "slideshow/StopWatch.h"
#include "slideshow/TimeToRect.h"
#include "slideshow/TransitionPlugin.h"
#include "slideshow/sound/SoundSystem.h"

#include <vector>

namespace lumivox {

std::span<const UnitEntry> animationUnits()
{
    static const std::vector<UnitEntry> units = {
        TimeToValueUnit(), TimeToVector2DUnit(), TimeToRectUnit(), MovementPathsUnit(),
        TransitionPluginUnit(), StopWatchUnit(), BenchmarkUnit(), SoundSystemUnit(),
    };
    return units;
}

} // namespace lumivox
