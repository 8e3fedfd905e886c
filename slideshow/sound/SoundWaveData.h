#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace lumivox {

class TVQFStream;
class TSoundSystem;

// The peak overview of a sound file: one byte per time slice, computed
// faster than real time through a private, non-realtime sound system and
// stored in the container format. A byte holds the slice's peak p (a signed
// 16-bit sample) as round(p / 32768 × 128) in two's complement, -128 to 128
// (128, a peak of 32767, is the byte 0x80 like -128).
class TSoundWaveData {
public:
    // The analysis mixes at this rate, with DSP units of this priority.
    static constexpr std::int32_t AnalysisMixRate = 4000;
    static constexpr std::int32_t AnalysisPriority = 300;
    static constexpr std::int32_t MinSliceCount = 1000;
    static constexpr std::int32_t SlicesPerSecond = 100;

    TSoundWaveData() = default;
    virtual ~TSoundWaveData() = default;
    TSoundWaveData(const TSoundWaveData &) = delete;
    TSoundWaveData &operator=(const TSoundWaveData &) = delete;

    virtual void Clear();
    // Count zero bytes.
    virtual bool Allocate(std::int32_t count);
    // Decodes the file (lengthMs -1: its whole length) and takes the peaks
    // of 100 slices a second, at least 1000. False for MIDI songs, for
    // files that do not open and when the library is missing.
    virtual bool Analyse(const QString &fileName, bool loop, std::int32_t lengthMs);
    // One sub-chunk with LengthMs and SliceCount, one with the slice bytes.
    virtual bool SaveToVQF(TVQFStream *stream);
    // False, leaving the object as it was, for a stored form whose byte
    // count is not its slice count.
    virtual bool LoadFromVQF(TVQFStream *stream);
    virtual TSoundWaveData *Clone() const;
    virtual void Assign(const TSoundWaveData &source);

    // Every file but MIDI songs (".MID", ".RMI", compared in capitals); an
    // empty name is accepted.
    static bool CanAnalyse(const QString &fileName);
    // The byte of a peak.
    static std::uint8_t PeakByte(std::int32_t peak);

    bool HasData() const { return Data.has_value(); }

    // What the analysis's DSP unit works with: the private system, the
    // overview it fills, the bytes mixed so far and their time.
    struct AnalysisContext {
        TSoundSystem *System = nullptr;
        TSoundWaveData *Data = nullptr;
        std::int64_t Bytes = 0;
        double Position = 0.0; // milliseconds
    };
    // The DSP unit of the analysis: takes the peaks of the slices a mixed
    // block covers (user is the context) and hands the block on unchanged.
    static void *AnalysisCallback(void *source, void *destination, int frames, void *user);

    std::optional<QByteArray> Data; // SliceCount bytes; none when empty
    std::int32_t SliceCount = 0;
    std::int32_t LengthMs = 0;
};

} // namespace lumivox
