#pragma once

#include <cstdint>
#include <string>

typedef struct sf_private_tag SNDFILE;

namespace lumivox::sound {

// Writes every mixed block to a 16-bit stereo WAV file (tests, lvshow).
class WavCapture {
public:
    WavCapture() = default;
    ~WavCapture() { close(); }
    WavCapture(const WavCapture &) = delete;
    WavCapture &operator=(const WavCapture &) = delete;

    bool open(const std::string &fileName, int rate);
    void write(const std::int16_t *frames, int count);
    void close();

private:
    SNDFILE *m_file = nullptr;
};

} // namespace lumivox::sound
