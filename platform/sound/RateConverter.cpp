#include "platform/sound/RateConverter.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lumivox::sound {

RateConverter::RateConverter(int fromRate, int channels, int toRate)
    : m_channels(channels), m_stepWhole(fromRate / toRate),
      m_stepFraction(static_cast<double>(fromRate % toRate) / toRate)
{
    const int divisor = std::gcd(fromRate, toRate);
    const std::int64_t from = fromRate / divisor;
    const int to = toRate / divisor;
    if (to > 16384)
        return;
    m_periodFrames = from;
    m_phaseOffset.resize(static_cast<size_t>(to));
    m_weights.resize(static_cast<size_t>(to) * 8);
    for (int p = 0; p < to; ++p) {
        m_phaseOffset[static_cast<size_t>(p)] = static_cast<std::int32_t>(p * from / to);
        const float t = static_cast<float>(p * from % to) / static_cast<float>(to);
        // Catmull-Rom weights of y0..y3 at t.
        const float w[4] = {((-0.5f * t + 1.0f) * t - 0.5f) * t, (1.5f * t - 2.5f) * t * t + 1.0f,
                            ((-1.5f * t + 2.0f) * t + 0.5f) * t, (0.5f * t - 0.5f) * t * t};
        // Each weight twice, once per channel, in the order of the frames.
        float *expanded = m_weights.data() + p * 8;
        for (int k = 0; k < 4; ++k)
            expanded[k * 2] = expanded[k * 2 + 1] = w[k];
    }
}

void RateConverter::clear()
{
    m_index = 0;
    m_fraction = 0;
    m_periodStart = 0;
    m_phase = 0;
    m_first = 0;
    m_total = 0;
    m_flushed = false;
    m_frames.clear();
}

void RateConverter::put(const std::int16_t *frames, long count)
{
    const size_t at = m_frames.size();
    m_frames.resize(at + static_cast<size_t>(count) * 2);
    float *out = m_frames.data() + at;
    for (long i = 0; i < count; ++i) {
        const float left = frames[i * m_channels];
        out[i * 2] = left;
        out[i * 2 + 1] = m_channels > 1 ? frames[i * m_channels + 1] : left;
    }
    m_total += count;
}

float RateConverter::sample(std::int64_t frame, int channel) const
{
    // Before the start and behind the end the signal is silent.
    const std::int64_t k = frame - m_first;
    if (frame < 0 || frame >= m_total || k < 0 || static_cast<size_t>(k) * 2 >= m_frames.size())
        return 0.0f;
    return m_frames[static_cast<size_t>(k) * 2 + channel];
}

namespace {

inline float Hermite(float y0, float y1, float y2, float y3, float t)
{
    const float a = -0.5f * y0 + 1.5f * y1 - 1.5f * y2 + 0.5f * y3;
    const float b = y0 - 2.5f * y1 + 2.0f * y2 - 0.5f * y3;
    const float d = -0.5f * y0 + 0.5f * y2;
    return ((a * t + b) * t + d) * t + y1;
}

inline std::int16_t ToSample(float v)
{
    // Nearest, ties to even (the FPU's rounding), then clipped.
    const long n = __builtin_lrintf(v);
    return static_cast<std::int16_t>(n < -32768 ? -32768 : n > 32767 ? 32767 : n);
}

} // namespace

int RateConverter::getByTable(std::int16_t *out, int count)
{
    int done = 0;
    const std::int64_t inBufferEnd = m_first + static_cast<std::int64_t>(m_frames.size() / 2);
    // Positions whose four neighbours are all in the buffer.
    const std::int64_t fastEnd = std::min(inBufferEnd, m_total) - 2;
    const int phases = static_cast<int>(m_phaseOffset.size());
    const float *frames = m_frames.data();
    const float *weights = m_weights.data();
    const std::int32_t *offsets = m_phaseOffset.data();
    std::int64_t periodStart = m_periodStart;
    int phase = m_phase;
    while (done < count) {
        std::int64_t i = periodStart + offsets[phase];
        if (i - 1 >= m_first) {
            // The common case, kept free of anything but the arithmetic.
            while (done < count && i < fastEnd) {
                const float *w = weights + phase * 8;
                const float *p = frames + (i - 1 - m_first) * 2;
#if defined(__SSE2__)
                // Both channels at once; the pack saturates to int16.
                const __m128 sum = _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(p), _mm_loadu_ps(w)),
                                              _mm_mul_ps(_mm_loadu_ps(p + 4), _mm_loadu_ps(w + 4)));
                const __m128 pair = _mm_add_ps(sum, _mm_movehl_ps(sum, sum));
                const __m128i packed = _mm_packs_epi32(_mm_cvtps_epi32(pair), _mm_setzero_si128());
                const std::int32_t both = _mm_cvtsi128_si32(packed);
                std::memcpy(out + done * 2, &both, 4);
#else
                out[done * 2] = ToSample(w[0] * p[0] + w[2] * p[2] + w[4] * p[4] + w[6] * p[6]);
                out[done * 2 + 1] = ToSample(w[1] * p[1] + w[3] * p[3] + w[5] * p[5] + w[7] * p[7]);
#endif
                ++done;
                if (++phase == phases) {
                    phase = 0;
                    periodStart += m_periodFrames;
                }
                i = periodStart + offsets[phase];
            }
            if (done == count)
                break;
        }
        if (m_flushed ? i >= m_total : i + 2 >= m_total)
            break;
        const float *w = weights + phase * 8;
        for (int c = 0; c < 2; ++c)
            out[done * 2 + c] =
                ToSample(w[0] * sample(i - 1, c) + w[2] * sample(i, c) + w[4] * sample(i + 1, c) + w[6] * sample(i + 2, c));
        ++done;
        if (++phase == phases) {
            phase = 0;
            periodStart += m_periodFrames;
        }
    }
    m_periodStart = periodStart;
    m_phase = phase;
    m_index = m_periodStart + m_phaseOffset[static_cast<size_t>(m_phase)];
    return done;
}

int RateConverter::get(std::int16_t *out, int count)
{
    int done = 0;
    if (!m_phaseOffset.empty()) {
        done = getByTable(out, count);
        count = done; // the loop below has nothing left to do
    }
    // Where all four neighbours are in the buffer: straight reads.
    const std::int64_t inBufferEnd = m_first + static_cast<std::int64_t>(m_frames.size() / 2);
    while (done < count) {
        const std::int64_t i = m_index;
        if (m_flushed ? i >= m_total : i + 2 >= m_total)
            break;
        const float t = static_cast<float>(m_fraction);
        if (i - 1 >= m_first && i + 2 < inBufferEnd) {
            const float *p = m_frames.data() + (i - 1 - m_first) * 2;
            out[done * 2] = ToSample(Hermite(p[0], p[2], p[4], p[6], t));
            out[done * 2 + 1] = ToSample(Hermite(p[1], p[3], p[5], p[7], t));
        } else {
            for (int c = 0; c < 2; ++c)
                out[done * 2 + c] =
                    ToSample(Hermite(sample(i - 1, c), sample(i, c), sample(i + 1, c), sample(i + 2, c), t));
        }
        ++done;
        m_index += m_stepWhole;
        m_fraction += m_stepFraction;
        if (m_fraction >= 1.0) {
            m_fraction -= 1.0;
            ++m_index;
        }
    }
    // Frames no longer needed (one before the position stays for the
    // interpolation) are dropped in larger steps.
    const std::int64_t keepFrom = m_index - 1;
    if (keepFrom - m_first >= 4096) {
        m_frames.erase(m_frames.begin(), m_frames.begin() + (keepFrom - m_first) * 2);
        m_first = keepFrom;
    }
    return done;
}

} // namespace lumivox::sound
