#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumivox::sound {

// Converts interleaved int16 frames (mono or stereo) to stereo at another
// rate by 4-point Catmull-Rom interpolation. The source position is kept
// exactly across blocks, so N source frames give N × to / from frames in
// the end, whatever the block sizes. (SDL 2.26's audio stream loses about
// one frame in a hundred on 48 → 44.1 kHz, which would shift every length
// and position.)
class RateConverter {
public:
    RateConverter(int fromRate, int channels, int toRate);

    void put(const std::int16_t *frames, long count);
    // No more input: the last frames come out.
    void flush() { m_flushed = true; }
    // Up to count stereo frames of what the input so far allows.
    int get(std::int16_t *out, int count);
    void clear();

private:
    std::int32_t sample(std::int64_t frame, int channel) const;
    int getByTable(std::int16_t *out, int count);

    int m_channels;
    std::int64_t m_stepWhole;
    double m_stepFraction;
    std::int64_t m_index = 0;   // the source frame at or before the position
    double m_fraction = 0;      // and how far behind it, 0 to 1
    std::int64_t m_first = 0;   // source frame of the planes' first entry
    std::int64_t m_total = 0;   // source frames put
    bool m_flushed = false;
    // The buffered source, one plane per channel, so that four neighbours
    // of a channel are one 8-byte load. The first m_buffered entries are
    // in use; the planes only grow.
    std::vector<std::int16_t> m_left;
    std::vector<std::int16_t> m_right;
    size_t m_buffered = 0;

    // The positions repeat after `to / gcd` output frames: per phase, the
    // offset into the period and the four interpolation weights in Q14
    // (when the period is short enough for a table). The table holds two
    // periods, so that four frames in a row never wrap in between.
    std::int64_t m_periodFrames = 0; // source frames per period
    int m_phases = 0;                // output frames per period
    std::int64_t m_periodStart = 0;
    int m_phase = 0;
    std::vector<std::int32_t> m_phaseOffset;
    std::vector<std::int16_t> m_weights; // per phase w0 w1 w2 w3 w0 w1 w2 w3
};

} // namespace lumivox::sound
