#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct soxr;

namespace lumivox::sound {

// Converts interleaved int16 frames (mono or stereo) to stereo at another
// rate through libsoxr's band-limited resampler (20-bit quality, linear
// phase, no dither): aliases and images stay below -100 dBFS and the
// filter's delay is taken out, so the output lines up with the input.
// N source frames give about N × to / from frames in the end, whatever the
// block sizes. The same rate passes the frames through unchanged (mono to
// both sides).
class RateConverter {
public:
    RateConverter(int fromRate, int channels, int toRate);
    ~RateConverter();
    RateConverter(const RateConverter &) = delete;
    RateConverter &operator=(const RateConverter &) = delete;

    // False when the resampler could not be set up.
    bool valid() const { return m_passThrough || m_soxr != nullptr; }

    void put(const std::int16_t *frames, long count);
    // No more input: the last frames come out.
    void flush() { m_flushed = true; }
    // Up to count stereo frames of what the input so far allows.
    int get(std::int16_t *out, int count);
    void clear();

private:
    int m_channels;
    bool m_passThrough;
    soxr *m_soxr = nullptr;
    bool m_flushed = false;
    bool m_drained = false;
    // Input put but not yet taken by the resampler, interleaved in the
    // source's channels, from m_pendingStart on.
    std::vector<std::int16_t> m_pending;
    size_t m_pendingStart = 0;
    // Mono output before it goes to both sides.
    std::vector<std::int16_t> m_mono;
};

} // namespace lumivox::sound
