#pragma once

#include <QString>

namespace lumivox {

// The peak overview of a sound file: one byte per time slice.
class TSoundWaveData {
public:
    // Every file but MIDI songs (".MID", ".RMI", compared in capitals); an
    // empty name is accepted.
    static bool CanAnalyse(const QString &fileName);
};

} // namespace lumivox
