#include "slideshow/sound/SoundWaveData.h"

#include "slideshow/sound/FMODSound.h"

namespace lumivox {

bool TSoundWaveData::CanAnalyse(const QString &fileName)
{
    const QString ext = SoundFileExtension(fileName).toUpper();
    return ext != QLatin1String(".MID") && ext != QLatin1String(".RMI");
}

} // namespace lumivox
