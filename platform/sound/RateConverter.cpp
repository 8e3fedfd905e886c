#include "platform/sound/RateConverter.h"

#include <algorithm>
#include <cmath>

namespace lumivox::sound {

RateConverter::RateConverter(int fromRate, int channels, int toRate)
    : m_channels(channels), m_step(static_cast<double>(fromRate) / toRate)
{
}

void RateConverter::clear()
{
    m_position = 0;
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

int RateConverter::get(std::int16_t *out, int count)
{
    int done = 0;
    while (done < count) {
        const auto i = static_cast<std::int64_t>(std::floor(m_position));
        if (m_flushed ? m_position >= static_cast<double>(m_total) : i + 2 >= m_total)
            break;
        const float t = static_cast<float>(m_position - static_cast<double>(i));
        for (int c = 0; c < 2; ++c) {
            const float y0 = sample(i - 1, c), y1 = sample(i, c), y2 = sample(i + 1, c), y3 = sample(i + 2, c);
            const float a = -0.5f * y0 + 1.5f * y1 - 1.5f * y2 + 0.5f * y3;
            const float b = y0 - 2.5f * y1 + 2.0f * y2 - 0.5f * y3;
            const float d = -0.5f * y0 + 0.5f * y2;
            const float v = ((a * t + b) * t + d) * t + y1;
            out[done * 2 + c] = static_cast<std::int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
        }
        ++done;
        m_position += m_step;
    }
    // Frames no longer needed (one before the position stays for the
    // interpolation) are dropped in larger steps.
    const std::int64_t keepFrom = static_cast<std::int64_t>(std::floor(m_position)) - 1;
    if (keepFrom - m_first >= 4096) {
        m_frames.erase(m_frames.begin(), m_frames.begin() + (keepFrom - m_first) * 2);
        m_first = keepFrom;
    }
    return done;
}

} // namespace lumivox::sound
