#pragma once

#include "platform/sound/SoundApi.h"
#include "platform/sound/SoundEntryPoints.h"

#include <QTemporaryDir>

#include <cstdint>
#include <string>
#include <vector>

namespace lumivox::test {

// A copy of the sound library (or its fake) under a unique name, loaded
// and bound by name as the sound system does: every copy keeps a state of
// its own, so every test starts with a fresh library.
class SoundLibrary {
public:
    explicit SoundLibrary(const char *path = LUMIVOX_SOUND_LIBRARY);
    ~SoundLibrary();
    SoundLibrary(const SoundLibrary &) = delete;
    SoundLibrary &operator=(const SoundLibrary &) = delete;

    bool loaded() const { return m_handle != nullptr; }
    void *symbol(const char *name) const;

#define LV_SOUND_SLOT(slot, exported) decltype(&::exported) slot = nullptr;
    LVSOUND_ENTRY_POINTS(LV_SOUND_SLOT)
#undef LV_SOUND_SLOT
    decltype(&::lvsound_Test_SetManualClock) SetManualClock = nullptr;
    decltype(&::lvsound_Test_AdvanceClock) AdvanceClock = nullptr;
    decltype(&::lvsound_Test_SetCaptureFile) SetCaptureFile = nullptr;
    decltype(&::lvsound_Test_SetSoundFont) SetSoundFont = nullptr;

    // Output 13 at rate with 32 channels.
    bool initNonRealtime(int rate = 44100);

private:
    QTemporaryDir m_dir;
    void *m_handle = nullptr;
};

// Interleaved stereo int16 frames.
using Frames = std::vector<std::int16_t>;

// A DSP unit that keeps a copy of every block it sees.
struct CaptureUnit {
    Frames frames;
    int blocks = 0;
    static void *callback(void *source, void *destination, int count, void *user);
};

// Sound files written by the tests (libsndfile; MP3 through its LAME encoder).
struct SineSpec {
    int rate = 44100;
    int channels = 2;
    double seconds = 1.0;
    double frequency = 441.0;
    double amplitude = 0.5;
};
Frames SineFrames(const SineSpec &spec); // interleaved in spec.channels
// format: SF_FORMAT_* major|minor; for MP3 vbr chooses the bit-rate mode.
bool WriteSine(const std::string &fileName, const SineSpec &spec, int format, bool vbr = false);
bool WriteBytes(const std::string &fileName, const std::string &bytes);
std::string ReadBytes(const std::string &fileName);
// A ProTracker module of one pattern: a square-wave note on every 8th row.
std::string TinyModule();
// A type-0 MIDI file: a few notes of a piano over about a second.
std::string TinyMidi();
// The 16-bit frames of a WAV file (stereo).
Frames ReadWavFrames(const std::string &fileName);
// Largest absolute sample value.
int Peak(const Frames &frames, size_t from = 0, size_t to = SIZE_MAX);

// Runs lvsound_Update until the channel stops playing, at most maxBlocks
// times; the number of blocks run.
int UpdateWhilePlaying(SoundLibrary &lib, int channel, int maxBlocks);

} // namespace lumivox::test
