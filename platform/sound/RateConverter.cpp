#include "platform/sound/RateConverter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lumivox::sound {

namespace {

constexpr int kWeightBits = 14;
constexpr std::int32_t kWeightOne = 1 << kWeightBits;
constexpr std::int32_t kWeightHalf = kWeightOne / 2;

inline std::int16_t Clip16(std::int32_t n)
{
    return static_cast<std::int16_t>(n < -32768 ? -32768 : n > 32767 ? 32767 : n);
}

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

RateConverter::RateConverter(int fromRate, int channels, int toRate)
    : m_channels(channels), m_stepWhole(fromRate / toRate),
      m_stepFraction(static_cast<double>(fromRate % toRate) / toRate)
{
    const int divisor = std::gcd(fromRate, toRate);
    std::int64_t from = fromRate / divisor;
    int to = toRate / divisor;
    if (to > 16384)
        return;
    while (to < 4) {
        // Four frames at a time must fit into one period.
        from *= 2;
        to *= 2;
    }
    m_periodFrames = from;
    m_phases = to;
    m_phaseOffset.resize(static_cast<size_t>(to) * 2);
    m_weights.resize(static_cast<size_t>(to) * 2 * 8);
    for (int p = 0; p < to * 2; ++p) {
        const std::int64_t q = p % to;
        m_phaseOffset[static_cast<size_t>(p)] = static_cast<std::int32_t>((p < to ? 0 : from) + q * from / to);
        const float t = static_cast<float>(q * from % to) / static_cast<float>(to);
        // Catmull-Rom weights of y0..y3 at t, in Q14; the middle one takes
        // the rounding so that they add up to one exactly (a constant
        // signal stays as it is).
        const float w[4] = {((-0.5f * t + 1.0f) * t - 0.5f) * t, (1.5f * t - 2.5f) * t * t + 1.0f,
                            ((-1.5f * t + 2.0f) * t + 0.5f) * t, (0.5f * t - 0.5f) * t * t};
        std::int32_t fixed[4];
        for (int k = 0; k < 4; ++k)
            fixed[k] = static_cast<std::int32_t>(std::lrint(w[k] * kWeightOne));
        const bool nearerToY2 = t >= 0.5f;
        fixed[nearerToY2 ? 2 : 1] += kWeightOne - (fixed[0] + fixed[1] + fixed[2] + fixed[3]);
        // Once per channel plane: w0 w1 w2 w3 w0 w1 w2 w3.
        std::int16_t *expanded = m_weights.data() + p * 8;
        for (int k = 0; k < 4; ++k)
            expanded[k] = expanded[k + 4] = static_cast<std::int16_t>(fixed[k]);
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
    m_buffered = 0;
}

void RateConverter::put(const std::int16_t *frames, long count)
{
    const size_t at = m_buffered;
    if (at + static_cast<size_t>(count) > m_left.size()) {
        const size_t size = std::max(m_left.size() * 2, at + static_cast<size_t>(count));
        m_left.resize(size);
        m_right.resize(size);
    }
    std::int16_t *left = m_left.data() + at;
    std::int16_t *right = m_right.data() + at;
    if (m_channels == 1) {
        std::memcpy(left, frames, static_cast<size_t>(count) * 2);
        std::memcpy(right, frames, static_cast<size_t>(count) * 2);
    } else {
        const int channels = m_channels;
        long i = 0;
#if defined(__SSE2__)
        if (channels == 2) {
            // Eight frames at a time: the low halves of the 32-bit frames
            // are the left channel, the high halves the right one.
            for (; i + 8 <= count; i += 8) {
                const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(frames + i * 2));
                const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(frames + i * 2 + 8));
                const __m128i l = _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(a, 16), 16),
                                                  _mm_srai_epi32(_mm_slli_epi32(b, 16), 16));
                const __m128i r = _mm_packs_epi32(_mm_srai_epi32(a, 16), _mm_srai_epi32(b, 16));
                _mm_storeu_si128(reinterpret_cast<__m128i *>(left + i), l);
                _mm_storeu_si128(reinterpret_cast<__m128i *>(right + i), r);
            }
        }
#endif
        for (; i < count; ++i) {
            left[i] = frames[i * channels];
            right[i] = frames[i * channels + 1];
        }
    }
    m_buffered += static_cast<size_t>(count);
    m_total += count;
}

std::int32_t RateConverter::sample(std::int64_t frame, int channel) const
{
    // Before the start and behind the end the signal is silent.
    const std::int64_t k = frame - m_first;
    if (frame < 0 || frame >= m_total || k < 0 || static_cast<size_t>(k) >= m_buffered)
        return 0;
    return (channel == 0 ? m_left : m_right)[static_cast<size_t>(k)];
}

int RateConverter::getByTable(std::int16_t *out, int count)
{
    int done = 0;
    const std::int64_t inBufferEnd = m_first + static_cast<std::int64_t>(m_buffered);
    // Positions whose four neighbours are all in the buffer.
    const std::int64_t fastEnd = std::min(inBufferEnd, m_total) - 2;
    const int phases = m_phases;
    const std::int16_t *weights = m_weights.data();
    const std::int32_t *offsets = m_phaseOffset.data();
    std::int64_t periodStart = m_periodStart;
    int phase = m_phase;
    while (done < count) {
        std::int64_t i = periodStart + offsets[phase];
        if (i - 1 >= m_first) {
            // The common case: four or two frames at a time, nothing but the
            // arithmetic. Offsets grow with the phase, so the second
            // frame's bound covers the first. The members live in locals:
            // the stores below may alias anything.
            const std::int16_t *leftPlane = m_left.data() - 1 - m_first;
            const std::int16_t *rightPlane = m_right.data() - 1 - m_first;
            const std::int64_t periodFrames = m_periodFrames;
            const std::int16_t *left = leftPlane + periodStart;
            const std::int16_t *right = rightPlane + periodStart;
#if defined(__SSE2__)
            // Four frames at a time while they surely stay in the buffer.
            while (count - done >= 4 && periodStart + offsets[phase + 3] < fastEnd) {
                const std::int64_t room = (fastEnd - 1 - periodStart - offsets[phase + 3]) * phases / periodFrames;
                const int quads = static_cast<int>(std::min<std::int64_t>((count - done) / 4, room / 4 + 1));
                std::int16_t *target = out + done * 2;
                for (int n = 0; n < quads; ++n) {
                    const std::int16_t *w = weights + phase * 8;
                    __m128i m[4];
                    for (int f = 0; f < 4; ++f) {
                        const std::int32_t o = offsets[phase + f];
                        m[f] = _mm_madd_epi16(
                            _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(left + o)),
                                               _mm_loadl_epi64(reinterpret_cast<const __m128i *>(right + o))),
                            _mm_loadu_si128(reinterpret_cast<const __m128i *>(w + f * 8)));
                    }
                    const __m128i half = _mm_set1_epi32(kWeightHalf);
                    __m128i sums[2];
                    for (int h = 0; h < 2; ++h) {
                        const __m128 fa = _mm_castsi128_ps(m[h * 2]);
                        const __m128 fb = _mm_castsi128_ps(m[h * 2 + 1]);
                        const __m128i near = _mm_castps_si128(_mm_shuffle_ps(fa, fb, _MM_SHUFFLE(2, 0, 2, 0)));
                        const __m128i far = _mm_castps_si128(_mm_shuffle_ps(fa, fb, _MM_SHUFFLE(3, 1, 3, 1)));
                        sums[h] = _mm_srai_epi32(_mm_add_epi32(_mm_add_epi32(near, far), half), kWeightBits);
                    }
                    _mm_storeu_si128(reinterpret_cast<__m128i *>(target + n * 8), _mm_packs_epi32(sums[0], sums[1]));
                    phase += 4;
                    if (phase >= phases) {
                        phase -= phases;
                        periodStart += periodFrames;
                        left += periodFrames;
                        right += periodFrames;
                    }
                }
                done += quads * 4;
            }
#endif
            while (count - done >= 2 && periodStart + offsets[phase + 1] < fastEnd) {
                // As many pairs as surely stay within the buffer, unchecked.
                const std::int64_t room = (fastEnd - 1 - periodStart - offsets[phase + 1]) * phases / periodFrames;
                const int pairs = static_cast<int>(std::min<std::int64_t>((count - done) / 2, room / 2 + 1));
                std::int16_t *target = out + done * 2;
                for (int n = 0; n < pairs; ++n) {
                    const std::int32_t a = offsets[phase];
                    const std::int32_t b = offsets[phase + 1];
                    const std::int16_t *wa = weights + phase * 8;
                    const std::int16_t *wb = wa + 8;
#if defined(__SSE2__)
                    // Per frame: L(i-1..i+2) R(i-1..i+2) times the weights,
                    // added in pairs; then the pairs of both frames added up.
                    const __m128i ma = _mm_madd_epi16(
                        _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(left + a)),
                                           _mm_loadl_epi64(reinterpret_cast<const __m128i *>(right + a))),
                        _mm_loadu_si128(reinterpret_cast<const __m128i *>(wa)));
                    const __m128i mb = _mm_madd_epi16(
                        _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(left + b)),
                                           _mm_loadl_epi64(reinterpret_cast<const __m128i *>(right + b))),
                        _mm_loadu_si128(reinterpret_cast<const __m128i *>(wb)));
                    const __m128 fa = _mm_castsi128_ps(ma);
                    const __m128 fb = _mm_castsi128_ps(mb);
                    const __m128i near = _mm_castps_si128(_mm_shuffle_ps(fa, fb, _MM_SHUFFLE(2, 0, 2, 0)));
                    const __m128i far = _mm_castps_si128(_mm_shuffle_ps(fa, fb, _MM_SHUFFLE(3, 1, 3, 1)));
                    const __m128i sum = _mm_srai_epi32(
                        _mm_add_epi32(_mm_add_epi32(near, far), _mm_set1_epi32(kWeightHalf)), kWeightBits);
                    // The pack saturates to int16.
                    _mm_storel_epi64(reinterpret_cast<__m128i *>(target + n * 4), _mm_packs_epi32(sum, sum));
#else
                    const std::int32_t o[2] = {a, b};
                    const std::int16_t *w[2] = {wa, wb};
                    for (int f = 0; f < 2; ++f) {
                        const std::int16_t *l = left + o[f];
                        const std::int16_t *r = right + o[f];
                        const std::int16_t *k = w[f];
                        target[n * 4 + f * 2] = Clip16(
                            (k[0] * l[0] + k[1] * l[1] + k[2] * l[2] + k[3] * l[3] + kWeightHalf) >> kWeightBits);
                        target[n * 4 + f * 2 + 1] = Clip16(
                            (k[0] * r[0] + k[1] * r[1] + k[2] * r[2] + k[3] * r[3] + kWeightHalf) >> kWeightBits);
                    }
#endif
                    phase += 2;
                    if (phase >= phases) {
                        phase -= phases;
                        periodStart += periodFrames;
                        left += periodFrames;
                        right += periodFrames;
                    }
                }
                done += pairs * 2;
            }
            if (done == count)
                break;
            i = periodStart + offsets[phase];
        }
        if (m_flushed ? i >= m_total : i + 2 >= m_total)
            break;
        // One frame at the edges of the buffer (or the last of an odd count).
        const std::int16_t *w = weights + phase * 8;
        for (int c = 0; c < 2; ++c)
            out[done * 2 + c] = Clip16((w[0] * sample(i - 1, c) + w[1] * sample(i, c) + w[2] * sample(i + 1, c) +
                                        w[3] * sample(i + 2, c) + kWeightHalf) >>
                                       kWeightBits);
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
    while (done < count) {
        const std::int64_t i = m_index;
        if (m_flushed ? i >= m_total : i + 2 >= m_total)
            break;
        const float t = static_cast<float>(m_fraction);
        for (int c = 0; c < 2; ++c)
            out[done * 2 + c] = ToSample(Hermite(static_cast<float>(sample(i - 1, c)), static_cast<float>(sample(i, c)),
                                                 static_cast<float>(sample(i + 1, c)),
                                                 static_cast<float>(sample(i + 2, c)), t));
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
        const auto drop = static_cast<size_t>(keepFrom - m_first);
        const size_t keep = m_buffered > drop ? m_buffered - drop : 0;
        std::memmove(m_left.data(), m_left.data() + drop, keep * 2);
        std::memmove(m_right.data(), m_right.data() + drop, keep * 2);
        m_buffered = keep;
        m_first = keepFrom;
    }
    return done;
}

} // namespace lumivox::sound
