#pragma once

#include "platform/sound/SoundApi.h"

#include <cstdint>
#include <memory>
#include <string>

namespace lumivox::sound {

// The source of a stream: interleaved int16 frames at the source's own
// rate and channel count (1 or 2).
class Decoder {
public:
    virtual ~Decoder() = default;
    virtual int rate() const = 0;
    virtual int channels() const = 0;
    // Frames in the whole source; -1 when unknown.
    virtual std::int64_t frames() const = 0;
    // Reads up to count frames; 0 at the end or on a decoding error.
    virtual long read(std::int16_t *buffer, long count) = 0;
    virtual bool seek(std::int64_t frame) = 0;
    // The stream's own handle, for sources that call back with it.
    virtual void setHandle(LvSoundHandle) {}
};

// A sound file: MP3 through mpg123, anything else libsndfile reads (WAV,
// AIFF, FLAC, Ogg Vorbis, Opus, ...). The content decides, not the name.
// accurate: scan an MP3 for its exact length and sample-exact seeking.
// Null when the file is no sound the library can decode.
std::unique_ptr<Decoder> OpenFileDecoder(const std::string &fileName, bool accurate);

// A user stream: the callback fills blocks of lengthBytes in the format
// the mode bits give (8 or 16 bits, mono or stereo).
std::unique_ptr<Decoder> MakeUserDecoder(LvSoundStreamCallback callback, int lengthBytes, unsigned mode,
                                         int sampleRate, void *user);

} // namespace lumivox::sound
