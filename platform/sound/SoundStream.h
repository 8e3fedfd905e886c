#pragma once

#include "platform/sound/RateConverter.h"
#include "platform/sound/SoundDecoder.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace lumivox::sound {

// One open stream: its decoder, the conversion to the mix format
// (interleaved stereo int16 at the mixing rate) and its play state. The
// engine's mutex guards everything but the decoding side, which belongs to
// whoever produces frames: the mixer itself, or in real time the decoder
// thread, which holds decodeMutex and parks the frames in the ring.
class Stream {
public:
    Stream(std::unique_ptr<Decoder> decoder, int mixRate);
    ~Stream();
    Stream(const Stream &) = delete;
    Stream &operator=(const Stream &) = delete;

    bool valid() const { return m_valid; }
    void setHandle(LvSoundHandle h)
    {
        handle = h;
        m_decoder->setHandle(h);
    }
    // Exact length in milliseconds; -1 when unknown.
    int lengthMs() const;
    bool seekable() const;

    // Decoding side: up to count mix frames; fewer only at the end.
    int produce(std::int16_t *out, int count);

    // Engine side: a position to decode from next; the decoding side takes
    // it over with beginSeek before it produces again.
    void requestSeek(int milliseconds)
    {
        pendingSeekMs = milliseconds;
        ++seekEpoch;
    }
    // Decoding side.
    void beginSeek(int milliseconds) { m_seekMs = milliseconds; }

    // Ring of decoded frames for the real-time output (engine mutex).
    int ringFrames() const { return static_cast<int>(m_ringCount); }
    int ringSpace() const { return static_cast<int>(m_ring.size() / 2 - m_ringCount); }
    void ringPush(const std::int16_t *frames, int count);
    int ringPop(std::int16_t *out, int count);
    void ringReset(int capacityFrames);
    void ringClear()
    {
        m_ringHead = 0;
        m_ringCount = 0;
    }

    LvSoundHandle handle = 0;
    std::mutex decodeMutex;
    // Engine side (engine mutex).
    int mixRate;
    std::int64_t positionFrames = 0; // mix frames from the start
    int channel = -1;                // channel index while on a channel
    bool finished = false;           // played to its end
    bool decodedToEnd = false;       // the decoding side has nothing more
    std::uint64_t seekEpoch = 0;     // bumped by every seek: stale ring fills are dropped
    int pendingSeekMs = -1;

private:
    void applySeek();

    std::unique_ptr<Decoder> m_decoder;
    std::unique_ptr<RateConverter> m_converter;
    bool m_valid = false;
    bool m_decoderEnded = false;
    int m_seekMs = -1;
    std::vector<std::int16_t> m_source;
    std::vector<std::int16_t> m_ring;
    size_t m_ringHead = 0;
    size_t m_ringCount = 0;
};

} // namespace lumivox::sound
