/*
 * Writes stereo 16-bit frames to a WAV file through libsndfile; open starts a new file after
 * closing the previous one, and without an open file write and close do nothing.
 */
#include "platform/sound/WavCapture.h"

#include <sndfile.h>

namespace lumivox::sound {

bool WavCapture::open(const std::string &fileName, int rate)
{
    close();
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    m_file = sf_open(fileName.c_str(), SFM_WRITE, &info);
    return m_file != nullptr;
}

void WavCapture::write(const std::int16_t *frames, int count)
{
    if (m_file)
        sf_writef_short(m_file, frames, count);
}

void WavCapture::close()
{
    if (m_file)
        sf_close(m_file);
    m_file = nullptr;
}

} // namespace lumivox::sound
