/*
 * Queues int16 frames and hands them out as stereo at the target rate, through libsoxr or, at
 * equal rates, by plain copying. put() appends to a pending buffer, get() takes from its front and
 * advances a start index, and flush() lets get() draw out the resampler's tail once the queue is
 * empty. Mono is resampled as one channel and doubled afterwards. clear() must come before the
 * object is used for a new stream.
 */
#include "platform/sound/RateConverter.h"

#include <soxr.h>

#include <algorithm>
#include <cstring>

namespace lumivox::sound {

// Any channel count other than 1 is treated as 2, so input with more channels has to be mixed down
// first.
RateConverter::RateConverter(int fromRate, int channels, int toRate)
    : m_channels(channels == 1 ? 1 : 2), m_passThrough(fromRate == toRate)
{
    // Differing rates of which one is zero or negative leave m_soxr null, so valid() reports false
    // and get() gives nothing.
    if (m_passThrough || fromRate <= 0 || toRate <= 0)
        return;
    soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_INT16_I);
    // Dither would make the output differ from run to run.
    io.flags |= SOXR_NO_DITHER;
    // 20-bit precision: the stop band lies about 120 dB down.
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    soxr_error_t error = nullptr;
    m_soxr = soxr_create(fromRate, toRate, static_cast<unsigned>(m_channels), &error, &io, &quality, &runtime);
    if (error) {
        soxr_delete(m_soxr);
        m_soxr = nullptr;
    }
}

RateConverter::~RateConverter() { soxr_delete(m_soxr); }

void RateConverter::clear()
{
    if (m_soxr)
        soxr_clear(m_soxr);
    m_flushed = false;
    m_drained = false;
    m_pending.clear();
    m_pendingStart = 0;
}

void RateConverter::put(const std::int16_t *frames, long count)
{
    if (count <= 0)
        return;
    // Erasing only once at least half the buffer is used up keeps the moving cheap: the samples
    // moved never outnumber those dropped.
    if (m_pendingStart > 0 && m_pendingStart * 2 >= m_pending.size()) {
        // Drop what the resampler took before the buffer grows.
        m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(m_pendingStart));
        m_pendingStart = 0;
    }
    m_pending.insert(m_pending.end(), frames, frames + static_cast<size_t>(count) * m_channels);
}

int RateConverter::get(std::int16_t *out, int count)
{
    if (count <= 0)
        return 0;
    int done = 0;
    if (m_passThrough) {
        const size_t available = (m_pending.size() - m_pendingStart) / m_channels;
        done = static_cast<int>(std::min<size_t>(available, static_cast<size_t>(count)));
        const std::int16_t *from = m_pending.data() + m_pendingStart;
        if (m_channels == 2) {
            // A stereo frame is two int16 samples, 4 bytes.
            std::memcpy(out, from, static_cast<size_t>(done) * 4);
        } else {
            for (int i = 0; i < done; ++i)
                out[i * 2] = out[i * 2 + 1] = from[i];
        }
        m_pendingStart += static_cast<size_t>(done) * m_channels;
    } else if (m_soxr) {
        if (m_channels == 1 && m_mono.size() < static_cast<size_t>(count))
            m_mono.resize(static_cast<size_t>(count));
        // Mono goes to a side buffer first, since out must receive each sample twice.
        std::int16_t *target = m_channels == 1 ? m_mono.data() : out;
        while (done < count && !m_drained) {
            static const std::int16_t kNothing = 0;
            const size_t pending = (m_pending.size() - m_pendingStart) / m_channels;
            size_t used = 0;
            size_t made = 0;
            // Without new input the resampler still hands out what it holds;
            // no input left after the flush: it empties its filter.
            const std::int16_t *in = pending > 0 ? m_pending.data() + m_pendingStart
                                     : m_flushed ? nullptr
                                                 : &kNothing;
            if (soxr_process(m_soxr, in, pending, &used, target + static_cast<size_t>(done) * m_channels,
                             static_cast<size_t>(count - done), &made) != nullptr) {
                // After an error further calls give nothing until clear().
                m_drained = true;
                break;
            }
            m_pendingStart += used * m_channels;
            done += static_cast<int>(made);
            // No progress ends the loop, which would otherwise spin. After a flush with no input
            // left it means the filter is empty; before that, only that more input is needed.
            if (made == 0 && used == 0) {
                if (!in)
                    m_drained = true;
                break;
            }
        }
        if (m_channels == 1)
            for (int i = 0; i < done; ++i)
                out[i * 2] = out[i * 2 + 1] = m_mono[static_cast<size_t>(i)];
    }
    // With all input taken, both are reset together, so put() starts again at the front.
    if (m_pendingStart == m_pending.size()) {
        m_pending.clear();
        m_pendingStart = 0;
    }
    return done;
}

} // namespace lumivox::sound
