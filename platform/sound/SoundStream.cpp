/*
 * Turns a decoder's output into stereo int16 frames at the mixing rate and keeps a ring of such
 * frames. The constructor marks the stream valid only once the source format is accepted and a
 * converter, where one is needed, is ready. produce first carries out a seek left by beginSeek,
 * then reads from the decoder directly or through the converter. The ring methods never touch the
 * decoder: whoever calls produce has to push its frames.
 */
#include "platform/sound/SoundStream.h"

#include <algorithm>
#include <cstring>

namespace lumivox::sound {

namespace {
constexpr int kSourceChunk = 1024;
}

Stream::Stream(std::unique_ptr<Decoder> decoder, int mixRate_) : mixRate(mixRate_), m_decoder(std::move(decoder))
{
    if (!m_decoder)
        return;
    const int rate = m_decoder->rate();
    const int channels = m_decoder->channels();
    // Stereo at the mixing rate needs no conversion: frames pass through.
    if (rate <= 0 || channels < 1 || channels > 2)
        return;
    if (rate != mixRate || channels != 2) {
        m_converter = std::make_unique<RateConverter>(rate, channels, mixRate);
        if (!m_converter->valid())
            return;
    }
    m_source.resize(static_cast<size_t>(kSourceChunk) * channels);
    m_valid = true;
}

Stream::~Stream() = default;

int Stream::lengthMs() const
{
    const std::int64_t frames = m_decoder ? m_decoder->frames() : -1;
    if (frames < 0)
        return -1;
    return static_cast<int>(std::min<std::int64_t>(frames * 1000 / m_decoder->rate(), INT32_MAX));
}

bool Stream::seekable() const { return m_decoder && m_decoder->frames() >= 0; }

void Stream::applySeek()
{
    const int ms = m_seekMs;
    m_seekMs = -1;
    // A position of 1500 ms at 44100 Hz becomes source frame 66150. A failed seek ends the stream,
    // a successful one revives a stream that had ended.
    m_decoderEnded = !m_decoder->seek(static_cast<std::int64_t>(ms) * m_decoder->rate() / 1000);
    // Frames still in the converter belong to the old position and would be heard after the jump.
    if (m_converter)
        m_converter->clear();
}

int Stream::produce(std::int16_t *out, int count)
{
    if (m_seekMs >= 0)
        applySeek();
    int done = 0;
    if (!m_converter) {
        while (done < count && !m_decoderEnded) {
            const long got = m_decoder->read(out + done * 2, count - done);
            if (got <= 0)
                m_decoderEnded = true;
            else
                done += static_cast<int>(got);
        }
        return done;
    }
    while (done < count) {
        done += m_converter->get(out + done * 2, count - done);
        if (done == count || m_decoderEnded)
            break;
        const long got = m_decoder->read(m_source.data(), kSourceChunk);
        if (got <= 0) {
            m_decoderEnded = true;
            // The flush is followed by another round, so that get can fetch the converter's tail
            // before the loop ends.
            m_converter->flush();
        } else {
            m_converter->put(m_source.data(), got);
        }
    }
    return done;
}

void Stream::ringReset(int capacityFrames)
{
    m_ring.assign(static_cast<size_t>(capacityFrames) * 2, 0);
    m_ringHead = 0;
    m_ringCount = 0;
}

void Stream::ringPush(const std::int16_t *frames, int count)
{
    const size_t capacity = m_ring.size() / 2;
    // Frames beyond the free space are dropped, so ringSpace has to be checked first.
    for (int i = 0; i < count && m_ringCount < capacity; ++i) {
        const size_t at = (m_ringHead + m_ringCount) % capacity;
        m_ring[at * 2] = frames[i * 2];
        m_ring[at * 2 + 1] = frames[i * 2 + 1];
        ++m_ringCount;
    }
}

int Stream::ringPop(std::int16_t *out, int count)
{
    const size_t capacity = m_ring.size() / 2;
    int done = 0;
    while (done < count && m_ringCount > 0) {
        // A run stops at the end of the storage: with capacity 8, head 6 and 5 frames wanted and
        // held, 2 are copied, then 3 from index 0.
        const size_t run = std::min<size_t>({static_cast<size_t>(count - done), m_ringCount, capacity - m_ringHead});
        std::memcpy(out + done * 2, m_ring.data() + m_ringHead * 2, run * 4);
        m_ringHead = (m_ringHead + run) % capacity;
        m_ringCount -= run;
        done += static_cast<int>(run);
    }
    return done;
}

} // namespace lumivox::sound
