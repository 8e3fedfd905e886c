#pragma once

#include "platform/sound/HandleTable.h"
#include "platform/sound/SdlOutput.h"
#include "platform/sound/SoundApi.h"
#include "platform/sound/SoundClock.h"
#include "platform/sound/SoundSong.h"
#include "platform/sound/SoundStream.h"
#include "platform/sound/WavCapture.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lumivox::sound {

// The state of one loaded copy of the library: the output, the channels
// with their streams, the songs and the DSP units, all under one
// (re-entrant, so that callbacks may call back) mutex. Every mix goes
// through mixBlock: on the caller's thread in lvsound_Update for the
// non-realtime output, on the pacing thread for the null output, on SDL's
// audio thread for a device (fed by a decoder thread through per-stream
// rings, so that the audio thread never touches a file).
class Engine {
public:
    static Engine &instance();
    ~Engine();

    int setOutput(int output);
    int setMixer(int mixer);
    int setBufferSize(int milliseconds);
    int getNumDrivers();
    int setDriver(int driver);
    int getMixer();
    int init(int mixRate, int channels, unsigned flags);
    void close();
    void update();

    int stopSound(int channel);
    int setVolume(int channel, int volume);
    int setPaused(int channel, int paused);
    int isPlaying(int channel);
    int getPaused(int channel);

    int sampleSetMode(LvSoundHandle sample, unsigned mode);
    LvSoundHandle streamOpen(const char *fileName, unsigned mode);
    LvSoundHandle streamCreate(LvSoundStreamCallback callback, int lengthBytes, unsigned mode, int rate, void *user);
    int streamPlay(int channel, LvSoundHandle stream);
    int streamStop(LvSoundHandle stream);
    int streamClose(LvSoundHandle stream);
    int streamSetTime(LvSoundHandle stream, int milliseconds);
    int streamGetTime(LvSoundHandle stream);
    int streamGetLengthMs(LvSoundHandle stream);

    LvSoundHandle dspCreate(LvSoundDSPCallback callback, int priority, void *user);
    void dspFree(LvSoundHandle unit);
    void dspSetActive(LvSoundHandle unit, int active);
    int dspGetActive(LvSoundHandle unit);
    int dspGetBufferLength();

    LvSoundHandle songLoad(const char *fileName);
    int songFree(LvSoundHandle song);
    int songPlay(LvSoundHandle song);
    int songStop(LvSoundHandle song);
    void songStopAll();
    int songSetPaused(LvSoundHandle song, int paused);
    int songGetPaused(LvSoundHandle song);
    int songIsPlaying(LvSoundHandle song);
    int songSetMasterVolume(LvSoundHandle song, int volume);
    int songGetTime(LvSoundHandle song);

    void testSetManualClock(bool manual);
    void testAdvanceClock(int milliseconds);
    void testSetCaptureFile(const char *fileName);
    void testSetSoundFont(const char *fileName);

private:
    Engine() = default;

    struct Gain {
        std::int32_t current = 65536; // Q16
        std::int32_t target = 65536;
        std::int32_t step = 0;
        void set(int volume, bool immediately);
        // Adds the frames to the accumulator, or (overwrite) stores them
        // and clears the rest of a block of `frames`.
        void apply(const std::int16_t *in, std::int32_t *accumulator, int count, bool overwrite = false,
                   int frames = 0);
        // Scales the frames where they are (a gain of at most 1 keeps them
        // in range).
        void scale(std::int16_t *frames, int count);
    };
    struct Channel {
        std::uint32_t generation = 0;
        std::shared_ptr<Stream> stream;
        bool paused = false;
        int volume = 255;
        Gain gain;
        // False until the mixer has taken frames from the channel: a volume
        // set before then applies from the first frame, without a ramp.
        bool sounded = false;
    };
    struct DspUnit {
        LvSoundDSPCallback callback;
        int priority;
        void *user;
        std::uint64_t order;
        bool active = false;
    };
    struct SongState {
        std::unique_ptr<Song> song;
        bool playing = false;
        bool ended = false;
        bool paused = false;
        int volume = 255;
        Gain gain;
        std::int64_t frames = 0;
    };

    bool realtimeDevice() const { return m_output == LVSOUND_OUTPUT_AUTO || m_output == 1 || m_output == 2; }
    Channel *channelOf(int handle);
    int channelHandle(int index) const;
    void releaseChannel(Channel &channel);
    void mixBlock(std::int16_t *out, int frames);
    // Up to `frames` frames of the channel's stream (from its ring in real
    // time); a stream that ends leaves its channel.
    int takeFrames(Channel &channel, std::int16_t *into, int frames);
    void mixSources(std::int16_t *out, int frames);
    void runDspChain(std::int16_t *out, int frames);
    static void fillFromDevice(void *context, std::int16_t *frames, int count);
    void pacingLoop();
    void decoderLoop();
    void stopThreads();
    int blockFor(int mixRate) const;

    std::recursive_mutex m_mutex;
    int m_output = LVSOUND_OUTPUT_AUTO;
    int m_mixer = LVSOUND_MIXER_STEREO16;
    int m_bufferMs = 200;
    int m_driver = -1;
    bool m_initialized = false;
    std::uint64_t m_session = 0; // bumped by every init and close
    int m_mixRate = 44100;
    int m_block = 1024;
    std::vector<Channel> m_channels;
    HandleTable<Stream> m_streams{1};
    HandleTable<DspUnit> m_dsps{2};
    HandleTable<SongState> m_songs{3};
    std::uint64_t m_dspOrder = 0;
    std::vector<std::int32_t> m_accumulator;
    std::vector<std::int16_t> m_scratch;
    std::vector<std::int16_t> m_updateBlock;
    std::vector<std::shared_ptr<DspUnit>> m_chain;

    SdlOutput m_sdl;
    bool m_manualClock = false;
    std::unique_ptr<SoundClock> m_clock;
    std::thread m_pacer;
    std::thread m_decoder;
    bool m_running = false;
    std::condition_variable_any m_progress; // null output: blocks mixed; decoder: work to do
    std::int64_t m_blocksMixed = 0;
    std::string m_captureFile;
    WavCapture m_capture;
    std::string m_soundFont;
};

} // namespace lumivox::sound
