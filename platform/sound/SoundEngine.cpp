/*
 * Plays streams and songs through one mixer: the entry points change the tables of channels,
 * streams, songs and DSP units under one mutex, and mixBlock turns them into stereo int16 blocks.
 * The output decides who calls mixBlock: the pacing thread for the null output, SDL's audio thread
 * for a device, update for the non-realtime one. With a device, a decoder thread fills the
 * streams' rings ahead and the mixer empties them; the other outputs decode while they mix. init
 * must succeed before streams or songs can be made, and it begins by closing whatever ran before.
 */
#include "platform/sound/SoundEngine.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lumivox::sound {

namespace {

// Volume changes reach their target over this many frames, so that a step
// does not click.
constexpr int kRampFrames = 64;
// A channel handle keeps the index in its low 12 bits, hence 4096 channels, and the generation in
// the next 19, hence 0x7FFFF. Together they take 31 bits, so a handle stays a non-negative int.
// Another limit means new shifts and masks in channelHandle, channelOf and streamPlay.
constexpr int kMaxChannels = 4096;
constexpr std::uint32_t kChannelGenerations = 0x7FFFF;

// Volume as a fixed-point factor with 16 fraction bits: 255 gives 65536, exactly 1, and 128 gives
// 32896. The clamp keeps every gain at 1 or below, which the 32-bit products rely on.
std::int32_t GainOf(int volume) { return std::clamp(volume, 0, 255) * 65536 / 255; }

std::int16_t Clip(std::int32_t v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); }

// The accumulator to the output, saturated.
void ClipToInt16(const std::int32_t *in, int count, std::int16_t *out)
{
    int i = 0;
#if defined(__SSE2__)
    // Eight values a turn. _mm_packs_epi32 saturates just as Clip does, so a sum of 40000 becomes
    // 32767 on either path; the loop below takes the remainder.
    for (; i + 8 <= count; i += 8) {
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + i + 4));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_packs_epi32(low, high));
    }
#endif
    for (; i < count; ++i)
        out[i] = Clip(in[i]);
}

} // namespace

Engine &Engine::instance()
{
    // Made on first use; its destructor closes the system at process exit, since a std::thread
    // destroyed while still joinable would terminate the process.
    static Engine engine;
    return engine;
}

Engine::~Engine() { close(); }

void Engine::Gain::set(int volume, bool immediately)
{
    target = GainOf(volume);
    if (immediately)
        current = target;
    const std::int32_t distance = target - current;
    // From 255 to 254 the target is 65278 and the distance -258, so step is -4: 64 frames cover
    // 256 and a 65th is held at the target. A change in mid-ramp can leave a distance below 64,
    // where the division gives 0; without the step of 1 that ramp would not end.
    step = distance / kRampFrames;
    if (step == 0 && distance != 0)
        step = distance > 0 ? 1 : -1;
}

namespace {

// Ramps first, with one step per frame and the same gain for both sides, then runs the rest at the
// steady gain. current belongs to the caller's Gain, so a ramp longer than the block goes on in
// the next one.
template <bool Overwrite>
void ApplyGain(std::int32_t &current, std::int32_t target, std::int32_t step, const std::int16_t *in,
               std::int32_t *accumulator, int count)
{
    const auto put = [accumulator](int k, std::int32_t v) {
        if constexpr (Overwrite)
            accumulator[k] = v;
        else
            accumulator[k] += v;
    };
    int i = 0;
    for (; i < count && current != target; ++i) {
        current += step;
        if ((step > 0 && current > target) || (step < 0 && current < target))
            current = target;
        put(i * 2, (in[i * 2] * current) >> 16);
        put(i * 2 + 1, (in[i * 2 + 1] * current) >> 16);
    }
    // Steady gain: loops the compiler vectorises. A sample times a gain of
    // at most 65536 fits 32 bits.
    const std::int32_t gain = current;
    if (gain == 65536) {
        for (int k = i * 2; k < count * 2; ++k)
            put(k, in[k]);
    } else if (gain != 0) {
        for (int k = i * 2; k < count * 2; ++k)
            put(k, (in[k] * gain) >> 16);
    } else if (Overwrite) {
        // A silent first source still has to store zeros, because the accumulator holds the sums
        // of the previous block. When adding, silence needs no work.
        std::fill(accumulator + i * 2, accumulator + count * 2, 0);
    }
}

} // namespace

void Engine::Gain::apply(const std::int16_t *in, std::int32_t *accumulator, int count, bool overwrite, int frames)
{
    if (!overwrite) {
        ApplyGain<false>(current, target, step, in, accumulator, count);
        return;
    }
    ApplyGain<true>(current, target, step, in, accumulator, count);
    // mixSources clips the whole block, so the places a short first source did not reach are
    // zeroed. When adding, they already hold what earlier sources stored.
    if (frames > count)
        std::fill(accumulator + count * 2, accumulator + frames * 2, 0);
}

// The ramp of ApplyGain done in place with the same rounding, so a source sounds the same when
// others join or leave in mid-ramp.
void Engine::Gain::scale(std::int16_t *frames, int count)
{
    int i = 0;
    for (; i < count && current != target; ++i) {
        current += step;
        if ((step > 0 && current > target) || (step < 0 && current < target))
            current = target;
        frames[i * 2] = static_cast<std::int16_t>((frames[i * 2] * current) >> 16);
        frames[i * 2 + 1] = static_cast<std::int16_t>((frames[i * 2 + 1] * current) >> 16);
    }
    const std::int32_t gain = current;
    if (gain == 65536)
        return;
    for (int k = i * 2; k < count * 2; ++k)
        frames[k] = static_cast<std::int16_t>((frames[k] * gain) >> 16);
}

// --- system -----------------------------------------------------------------

int Engine::setOutput(int output)
{
    std::lock_guard lock(m_mutex);
    if (m_initialized)
        return 0;
    if (output != LVSOUND_OUTPUT_AUTO && output != LVSOUND_OUTPUT_NULL && output != LVSOUND_OUTPUT_ALSA &&
        output != LVSOUND_OUTPUT_PULSE && output != LVSOUND_OUTPUT_NONREALTIME)
        return 0;
    // A driver brought up for the previous kind, by getNumDrivers for instance, is given up so
    // that the next acquire starts the new one.
    if (output != m_output)
        m_sdl.release();
    m_output = output;
    m_driver = -1;
    return 1;
}

int Engine::setMixer(int mixer)
{
    std::lock_guard lock(m_mutex);
    // Every mix is stereo int16 (4-byte frames); kinds that say so are kept
    // as asked, any other is reported as the one there is.
    switch (mixer) {
    case 1: case 2: case 3: case 6: case 7:
        m_mixer = mixer;
        break;
    default:
        m_mixer = LVSOUND_MIXER_STEREO16;
    }
    return 1;
}

int Engine::setBufferSize(int milliseconds)
{
    std::lock_guard lock(m_mutex);
    if (m_initialized || milliseconds < 1 || milliseconds > 2000)
        return 0;
    m_bufferMs = milliseconds;
    return 1;
}

int Engine::getNumDrivers()
{
    std::lock_guard lock(m_mutex);
    if (!realtimeDevice())
        return 1;
    // Counting needs a running driver, so it is brought up here and stays acquired; init then uses
    // it without acquiring again. Zero means that it did not start.
    if (!m_sdl.acquired() && !m_sdl.acquire(m_output))
        return 0;
    return m_sdl.deviceCount();
}

int Engine::setDriver(int driver)
{
    std::lock_guard lock(m_mutex);
    if (m_initialized)
        return 0;
    // getNumDrivers locks m_mutex again on this thread, so the mutex has to be a recursive one.
    // With three drivers, -1 to 2 are accepted.
    const int count = getNumDrivers();
    if (count <= 0 || driver >= count || driver < -1)
        return 0;
    m_driver = driver;
    return 1;
}

int Engine::getMixer()
{
    std::lock_guard lock(m_mutex);
    return m_mixer;
}

int Engine::blockFor(int mixRate) const
{
    // A power of two of about 20 ms.
    int block = 64;
    // 44100 / 50 is 882, which gives 1024 frames (23.2 ms); 8000 / 50 is 160, which gives 256 (32
    // ms).
    while (block < mixRate / 50)
        block *= 2;
    return block;
}

int Engine::init(int mixRate, int channels, unsigned)
{
    // Called before the mutex is taken, because close joins threads that need it. Arguments
    // refused below therefore still end a system that was running.
    close();
    std::unique_lock lock(m_mutex);
    if (mixRate < 4000 || mixRate > 192000 || channels < 1 || channels > kMaxChannels)
        return 0;
    m_mixRate = mixRate;
    m_block = blockFor(mixRate);
    m_channels.assign(static_cast<size_t>(channels), Channel{});
    m_accumulator.assign(static_cast<size_t>(m_block) * 2, 0);
    m_scratch.assign(static_cast<size_t>(m_block) * 2, 0);
    m_blocksMixed = 0;
    if (!m_captureFile.empty() && (m_output == LVSOUND_OUTPUT_NULL || m_output == LVSOUND_OUTPUT_NONREALTIME))
        m_capture.open(m_captureFile, mixRate);
    if (m_output == LVSOUND_OUTPUT_NULL) {
        m_clock = std::make_unique<SoundClock>(m_manualClock);
        m_clock->start();
        // Set before the thread exists, since its loop ends when this is false. The thread then
        // waits for the mutex until init is done.
        m_running = true;
        m_pacer = std::thread([this] { pacingLoop(); });
    } else if (realtimeDevice()) {
        if (!m_sdl.acquired() && !m_sdl.acquire(m_output))
            return 0;
        // The device is opened before the decoder thread starts, so a failure here leaves no
        // thread to join.
        if (!m_sdl.open(mixRate, m_block, &Engine::fillFromDevice, this))
            return 0;
        m_running = true;
        m_decoder = std::thread([this] { decoderLoop(); });
    }
    m_initialized = true;
    // Changes with each successful init and each close of a running system. streamOpen and
    // songLoad compare it to notice a close or restart while they were reading a file.
    ++m_session;
    if (realtimeDevice()) {
        // SDL's audio thread holds the device's lock while it mixes (and
        // takes our mutex); unpausing takes that lock too, so not with ours.
        lock.unlock();
        m_sdl.start();
    }
    return 1;
}

void Engine::stopThreads()
{
    {
        std::lock_guard lock(m_mutex);
        // Goes false before anything is woken, so a thread that wakes sees it. The notification
        // reaches the decoder thread and a testAdvanceClock still waiting for blocks; the pacer
        // may be asleep in the clock instead and needs its own wake.
        m_running = false;
        m_progress.notify_all();
    }
    if (m_clock)
        m_clock->wake();
    // Outside the mutex: the threads (and SDL's audio thread) take it.
    if (m_pacer.joinable())
        m_pacer.join();
    m_sdl.close();
    if (m_decoder.joinable())
        m_decoder.join();
}

void Engine::close()
{
    // The threads must be gone before the tables they read are cleared. Nothing here needs a
    // running system, so init and the destructor can call it at any point.
    stopThreads();
    std::lock_guard lock(m_mutex);
    m_clock.reset();
    m_channels.clear();
    m_streams.clear();
    m_dsps.clear();
    m_songs.clear();
    ReleaseSharedSoundFont();
    m_chain.clear();
    m_capture.close();
    m_sdl.release();
    if (m_initialized)
        ++m_session;
    m_initialized = false;
}

void Engine::update()
{
    std::lock_guard lock(m_mutex);
    // The caller's calls are the clock here: one call mixes one block at once, however much time
    // has passed. The block reaches the DSP units and the capture file and goes no further.
    if (!m_initialized || m_output != LVSOUND_OUTPUT_NONREALTIME)
        return;
    m_updateBlock.resize(static_cast<size_t>(m_block) * 2);
    mixBlock(m_updateBlock.data(), m_block);
}

// --- channels ---------------------------------------------------------------

int Engine::channelHandle(int index) const
{
    // Generation 1 on index 3 gives 4096 + 3 = 4099. streamPlay hands out generations from 1 up,
    // so a bare index is not a valid handle.
    return static_cast<int>((m_channels[static_cast<size_t>(index)].generation << 12) | static_cast<std::uint32_t>(index));
}

Engine::Channel *Engine::channelOf(int handle)
{
    if (handle < 0)
        return nullptr;
    const size_t index = static_cast<std::uint32_t>(handle) & 0xFFF;
    if (index >= m_channels.size())
        return nullptr;
    Channel &channel = m_channels[index];
    // A channel keeps its generation after its stream has left, so the generation alone would
    // still match the handle of a sound that has ended.
    if (!channel.stream || channel.generation != (static_cast<std::uint32_t>(handle) >> 12))
        return nullptr;
    return &channel;
}

// Cuts both links, channel to stream and stream to channel, which have to agree. The stream stays
// in m_streams with its position and ring, so after stopSound the next streamPlay goes on from
// where it was.
void Engine::releaseChannel(Channel &channel)
{
    if (channel.stream)
        channel.stream->channel = -1;
    channel.stream.reset();
    channel.paused = false;
}

int Engine::stopSound(int channel)
{
    std::lock_guard lock(m_mutex);
    if (channel == LVSOUND_ALL_CHANNELS) {
        for (Channel &c : m_channels)
            releaseChannel(c);
        return 1;
    }
    Channel *c = channelOf(channel);
    if (!c)
        return 0;
    releaseChannel(*c);
    return 1;
}

int Engine::setVolume(int channel, int volume)
{
    std::lock_guard lock(m_mutex);
    const int value = std::clamp(volume, 0, 255);
    if (channel == LVSOUND_ALL_CHANNELS) {
        for (Channel &c : m_channels)
            if (c.stream) {
                c.volume = value;
                c.gain.set(value, !c.sounded);
            }
        return 1;
    }
    Channel *c = channelOf(channel);
    if (!c)
        return 0;
    c->volume = value;
    // Until the first frame has been mixed the gain jumps, as there is nothing to click; a ramp
    // would begin the sound at full volume and fade it down.
    c->gain.set(value, !c->sounded);
    return 1;
}

int Engine::setPaused(int channel, int paused)
{
    std::lock_guard lock(m_mutex);
    if (channel == LVSOUND_ALL_CHANNELS) {
        for (Channel &c : m_channels)
            if (c.stream)
                c.paused = paused != 0;
        return 1;
    }
    Channel *c = channelOf(channel);
    if (!c)
        return 0;
    c->paused = paused != 0;
    return 1;
}

int Engine::isPlaying(int channel)
{
    std::lock_guard lock(m_mutex);
    // A stream that played to its end has left its channel.
    return channelOf(channel) ? 1 : 0;
}

int Engine::getPaused(int channel)
{
    std::lock_guard lock(m_mutex);
    Channel *c = channelOf(channel);
    return c && c->paused ? 1 : 0;
}

// --- streams ----------------------------------------------------------------

int Engine::sampleSetMode(LvSoundHandle sample, unsigned)
{
    std::lock_guard lock(m_mutex);
    // Streams never loop, whatever the mode: only the handle is checked.
    return m_streams.find(sample) ? 1 : 0;
}

LvSoundHandle Engine::streamOpen(const char *fileName, unsigned mode)
{
    if (!fileName || !*fileName)
        return 0;
    std::uint64_t session;
    int mixRate;
    {
        std::lock_guard lock(m_mutex);
        if (!m_initialized)
            return 0;
        session = m_session;
        mixRate = m_mixRate;
    }
    // Opening reads the file: not while the mixer waits for the mutex.
    auto stream = std::make_shared<Stream>(OpenFileDecoder(fileName, (mode & LVSOUND_MODE_ACCURATE) != 0), mixRate);
    if (!stream->valid())
        return 0;
    std::lock_guard lock(m_mutex);
    // The system may have been closed, or started again at another rate, while the file was read.
    // A stream made for the old mix rate must not enter the new table.
    if (!m_initialized || session != m_session)
        return 0;
    const LvSoundHandle handle = m_streams.add(stream);
    if (handle)
        stream->setHandle(handle);
    return handle;
}

LvSoundHandle Engine::streamCreate(LvSoundStreamCallback callback, int lengthBytes, unsigned mode, int rate, void *user)
{
    std::lock_guard lock(m_mutex);
    if (!m_initialized)
        return 0;
    // MakeUserDecoder only checks its arguments and allocates a block, without calling the
    // callback, so the mutex can stay held. Refused arguments give a null decoder and so an
    // invalid stream.
    auto stream = std::make_shared<Stream>(MakeUserDecoder(callback, lengthBytes, mode, rate, user), m_mixRate);
    if (!stream->valid())
        return 0;
    const LvSoundHandle handle = m_streams.add(stream);
    // The callback is passed this handle, so it is set while the mutex still keeps the stream from
    // being played.
    if (handle)
        stream->setHandle(handle);
    return handle;
}

int Engine::streamPlay(int channel, LvSoundHandle handle)
{
    std::lock_guard lock(m_mutex);
    std::shared_ptr<Stream> stream = m_streams.find(handle);
    if (!stream || !m_initialized)
        return -1;
    int index = -1;
    // A free channel is the lowest index without a stream. Of a given channel just the low 12 bits
    // count, so a bare index or a stale handle will do (4099 means index 3), and whatever plays
    // there is stopped.
    if (channel == LVSOUND_FREE_CHANNEL) {
        for (size_t i = 0; i < m_channels.size(); ++i)
            if (!m_channels[i].stream) {
                index = static_cast<int>(i);
                break;
            }
    } else if (channel >= 0 && static_cast<size_t>(channel & 0xFFF) < m_channels.size()) {
        index = channel & 0xFFF;
        releaseChannel(m_channels[static_cast<size_t>(index)]);
    }
    if (index < 0)
        return -1;
    // A stream plays on one channel at a time: the old handle goes stale.
    if (stream->channel >= 0)
        releaseChannel(m_channels[static_cast<size_t>(stream->channel)]);
    // The stream played to its end, so it starts over. decodedToEnd has to be cleared too, or the
    // decoder thread would pass the stream over and the ring would stay empty.
    if (stream->finished) {
        stream->finished = false;
        stream->decodedToEnd = false;
        stream->positionFrames = 0;
        stream->requestSeek(0);
        stream->ringClear();
    }
    // No frames and no space: the ring has no size yet. It gets the buffer time, but at least four
    // blocks: at 44100 Hz, 200 ms gives 44 * 200 = 8800 frames, while 50 ms gives 2200 and is
    // raised to 4096.
    if (realtimeDevice() && stream->ringFrames() == 0 && stream->ringSpace() == 0)
        stream->ringReset(std::max(m_block * 4, m_mixRate / 1000 * m_bufferMs));
    Channel &c = m_channels[static_cast<size_t>(index)];
    // Runs from 1 to 0x7FFFF and back to 1, leaving out 0. Earlier handles of this channel go
    // stale here.
    c.generation = c.generation % kChannelGenerations + 1;
    c.stream = stream;
    c.paused = false;
    c.volume = 255;
    c.gain.set(255, true);
    c.sounded = false;
    stream->channel = index;
    // Wakes the decoder thread, so the ring starts to fill without waiting out its 5 ms.
    m_progress.notify_all();
    return channelHandle(index);
}

int Engine::streamStop(LvSoundHandle handle)
{
    std::lock_guard lock(m_mutex);
    std::shared_ptr<Stream> stream = m_streams.find(handle);
    if (!stream)
        return 0;
    if (stream->channel >= 0)
        releaseChannel(m_channels[static_cast<size_t>(stream->channel)]);
    // A stopped stream starts again from its beginning.
    stream->finished = false;
    stream->decodedToEnd = false;
    stream->positionFrames = 0;
    stream->requestSeek(0);
    stream->ringClear();
    return 1;
}

int Engine::streamClose(LvSoundHandle handle)
{
    std::lock_guard lock(m_mutex);
    // The handle is dead from here on, but a decoder thread busy with this stream holds its own
    // reference, so the object outlives that work.
    std::shared_ptr<Stream> stream = m_streams.remove(handle);
    if (!stream)
        return 0;
    if (stream->channel >= 0)
        releaseChannel(m_channels[static_cast<size_t>(stream->channel)]);
    return 1;
}

int Engine::streamSetTime(LvSoundHandle handle, int milliseconds)
{
    std::lock_guard lock(m_mutex);
    std::shared_ptr<Stream> stream = m_streams.find(handle);
    if (!stream || !stream->seekable() || milliseconds < 0)
        return 0;
    const int ms = std::min(milliseconds, stream->lengthMs());
    stream->requestSeek(ms);
    // Frames decoded ahead from the old place would otherwise still be heard. The position counts
    // frames at the mix rate: 1500 ms at 44100 Hz is 66150.
    stream->ringClear();
    stream->positionFrames = static_cast<std::int64_t>(ms) * m_mixRate / 1000;
    stream->finished = false;
    stream->decodedToEnd = false;
    return 1;
}

int Engine::streamGetTime(LvSoundHandle handle)
{
    std::lock_guard lock(m_mutex);
    std::shared_ptr<Stream> stream = m_streams.find(handle);
    if (!stream)
        return 0;
    // Counts frames the mixer has taken, so what is decoded ahead in the ring is not included.
    return static_cast<int>(stream->positionFrames * 1000 / m_mixRate);
}

int Engine::streamGetLengthMs(LvSoundHandle handle)
{
    std::lock_guard lock(m_mutex);
    std::shared_ptr<Stream> stream = m_streams.find(handle);
    return stream ? stream->lengthMs() : -1;
}

// --- DSP units --------------------------------------------------------------

LvSoundHandle Engine::dspCreate(LvSoundDSPCallback callback, int priority, void *user)
{
    std::lock_guard lock(m_mutex);
    if (!callback)
        return 0;
    // Units are made inactive; the caller switches them on.
    return m_dsps.add(std::make_shared<DspUnit>(DspUnit{callback, priority, user, m_dspOrder++}));
}

void Engine::dspFree(LvSoundHandle unit)
{
    std::lock_guard lock(m_mutex);
    m_dsps.remove(unit);
}

void Engine::dspSetActive(LvSoundHandle unit, int active)
{
    std::lock_guard lock(m_mutex);
    if (auto dsp = m_dsps.find(unit))
        dsp->active = active != 0;
}

int Engine::dspGetActive(LvSoundHandle unit)
{
    std::lock_guard lock(m_mutex);
    auto dsp = m_dsps.find(unit);
    return dsp && dsp->active ? 1 : 0;
}

int Engine::dspGetBufferLength()
{
    std::lock_guard lock(m_mutex);
    return m_initialized ? m_block : blockFor(m_mixRate);
}

// --- songs ------------------------------------------------------------------

LvSoundHandle Engine::songLoad(const char *fileName)
{
    if (!fileName || !*fileName)
        return 0;
    std::uint64_t session;
    int mixRate;
    std::string soundFont;
    {
        std::lock_guard lock(m_mutex);
        if (!m_initialized)
            return 0;
        session = m_session;
        mixRate = m_mixRate;
        // Copied under the mutex, because testSetSoundFont may replace the string while LoadSong
        // runs without it.
        soundFont = m_soundFont;
    }
    auto state = std::make_shared<SongState>();
    state->song = LoadSong(fileName, mixRate, soundFont);
    if (!state->song)
        return 0;
    std::lock_guard lock(m_mutex);
    if (!m_initialized || session != m_session)
        return 0;
    return m_songs.add(state);
}

int Engine::songFree(LvSoundHandle song)
{
    std::lock_guard lock(m_mutex);
    return m_songs.remove(song) ? 1 : 0;
}

int Engine::songPlay(LvSoundHandle song)
{
    std::lock_guard lock(m_mutex);
    auto state = m_songs.find(song);
    // When start fails, the state below stays as it was. On success the time counts from 0 and the
    // stored volume applies without a ramp.
    if (!state || !state->song->start())
        return 0;
    state->playing = true;
    state->ended = false;
    state->paused = false;
    state->frames = 0;
    state->gain.set(state->volume, true);
    return 1;
}

int Engine::songStop(LvSoundHandle song)
{
    std::lock_guard lock(m_mutex);
    auto state = m_songs.find(song);
    if (!state)
        return 0;
    state->playing = false;
    state->paused = false;
    return 1;
}

void Engine::songStopAll()
{
    std::lock_guard lock(m_mutex);
    m_songs.forEach([](const std::shared_ptr<SongState> &state) {
        state->playing = false;
        state->paused = false;
    });
}

int Engine::songSetPaused(LvSoundHandle song, int paused)
{
    std::lock_guard lock(m_mutex);
    auto state = m_songs.find(song);
    if (!state)
        return 0;
    state->paused = paused != 0;
    return 1;
}

int Engine::songGetPaused(LvSoundHandle song)
{
    std::lock_guard lock(m_mutex);
    auto state = m_songs.find(song);
    return state && state->paused ? 1 : 0;
}

int Engine::songIsPlaying(LvSoundHandle song)
{
    std::lock_guard lock(m_mutex);
    auto state = m_songs.find(song);
    // mixSources marks a song at its end as ended but leaves playing set, so both flags are
    // needed.
    return state && state->playing && !state->ended ? 1 : 0;
}

int Engine::songSetMasterVolume(LvSoundHandle song, int volume)
{
    std::lock_guard lock(m_mutex);
    auto state = m_songs.find(song);
    if (!state)
        return 0;
    state->volume = std::clamp(volume, 0, 255);
    state->gain.set(state->volume, !state->playing);
    return 1;
}

int Engine::songGetTime(LvSoundHandle song)
{
    std::lock_guard lock(m_mutex);
    auto state = m_songs.find(song);
    return state ? static_cast<int>(state->frames * 1000 / m_mixRate) : 0;
}

// --- mixing -----------------------------------------------------------------

int Engine::takeFrames(Channel &channel, std::int16_t *into, int frames)
{
    Stream &stream = *channel.stream;
    int got;
    bool ended;
    if (realtimeDevice()) {
        // A short pop alone is not the end, as the decoder may just be late: 300 frames of 1024
        // play, silence follows and the stream keeps its channel. It ends once the decoder is done
        // and the ring is empty.
        got = stream.ringPop(into, frames);
        ended = got < frames && stream.decodedToEnd && stream.ringFrames() == 0;
    } else {
        // These outputs have no decoder thread, so a requested seek is carried out here, just
        // before decoding, and a short result does mean the end.
        if (stream.pendingSeekMs >= 0) {
            stream.beginSeek(stream.pendingSeekMs);
            stream.pendingSeekMs = -1;
        }
        got = stream.produce(into, frames);
        ended = got < frames;
    }
    channel.sounded = channel.sounded || got > 0;
    stream.positionFrames += got;
    if (ended) {
        // Marked before the release, which drops the channel's reference to the stream; streamPlay
        // reads the mark to start over.
        stream.finished = true;
        releaseChannel(channel);
    }
    return got;
}

void Engine::mixBlock(std::int16_t *out, int frames)
{
    // A caller may ask for more than m_block frames; both buffers grow to fit and keep that size.
    if (static_cast<size_t>(frames) * 2 > m_accumulator.size()) {
        m_accumulator.resize(static_cast<size_t>(frames) * 2);
        m_scratch.resize(static_cast<size_t>(frames) * 2);
    }
    // A lone source (the usual case: one piece of music) goes straight
    // into the output: its frames scaled by a gain of at most 1 stay in
    // range, so the accumulator and the clipping would change nothing.
    Channel *lone = nullptr;
    int sources = 0;
    for (Channel &channel : m_channels) {
        if (channel.stream && !channel.paused) {
            lone = &channel;
            if (++sources > 1)
                break;
        }
    }
    // Two channels already rule out the direct path, so songs are counted just below that. A song
    // playing alone leaves lone null and goes through mixSources.
    if (sources <= 1) {
        m_songs.forEach([&](const std::shared_ptr<SongState> &state) {
            if (state->playing && !state->ended && !state->paused)
                ++sources;
        });
    }
    if (sources == 1 && lone) {
        const int got = takeFrames(*lone, out, frames);
        // takeFrames may have released the channel at the stream's end, but the slot and its gain
        // remain, so the last frames are still scaled.
        lone->gain.scale(out, got);
        std::fill(out + got * 2, out + frames * 2, std::int16_t{0});
    } else {
        mixSources(out, frames);
    }
    runDspChain(out, frames);
    m_capture.write(out, frames);
}

void Engine::mixSources(std::int16_t *out, int frames)
{
    // The first source stores into the accumulator, the others add to it.
    bool empty = true;
    for (Channel &channel : m_channels) {
        // A paused source is passed over whole: neither its position nor its ramp moves.
        if (!channel.stream || channel.paused)
            continue;
        Gain &gain = channel.gain;
        const int got = takeFrames(channel, m_scratch.data(), frames);
        // With overwrite set, a source that delivered nothing still clears the whole accumulator,
        // so empty can go false whatever got is.
        gain.apply(m_scratch.data(), m_accumulator.data(), got, empty, frames);
        empty = false;
    }
    m_songs.forEach([&](const std::shared_ptr<SongState> &state) {
        if (!state->playing || state->ended || state->paused)
            return;
        // Songs have no ring: they are rendered on the mixing thread, with the mutex held, at
        // every output.
        const int got = state->song->render(m_scratch.data(), frames);
        state->gain.apply(m_scratch.data(), m_accumulator.data(), got, empty, frames);
        empty = false;
        state->frames += got;
        if (got < frames)
            state->ended = true;
    });
    if (empty)
        std::fill_n(out, frames * 2, std::int16_t{0});
    else
        ClipToInt16(m_accumulator.data(), frames * 2, out);
}

void Engine::runDspChain(std::int16_t *out, int frames)
{
    // The active units are copied out as shared references, so the loop below does not walk m_dsps
    // while callbacks run, and a unit freed meanwhile lives until the chain is cleared.
    m_chain.clear();
    m_dsps.forEach([&](const std::shared_ptr<DspUnit> &unit) {
        if (unit->active)
            m_chain.push_back(unit);
    });
    std::sort(m_chain.begin(), m_chain.end(), [](const auto &a, const auto &b) {
        return a->priority != b->priority ? a->priority < b->priority : a->order < b->order;
    });
    void *current = out;
    for (const auto &unit : m_chain) {
        // The source stays the mixed block for each unit, while the destination is what the unit
        // before returned; the first unit gets the same buffer as both. The last buffer is copied
        // back to out, at 4 bytes a frame.
        if (void *next = unit->callback(out, current, frames, unit->user))
            current = next;
    }
    if (current != out)
        std::memmove(out, current, static_cast<size_t>(frames) * 4);
    m_chain.clear();
}

void Engine::fillFromDevice(void *context, std::int16_t *frames, int count)
{
    auto *engine = static_cast<Engine *>(context);
    std::lock_guard lock(engine->m_mutex);
    engine->mixBlock(frames, count);
    // The rings have just been emptied a little, so the decoder thread is told to look for space.
    engine->m_progress.notify_all();
}

void Engine::pacingLoop()
{
    std::unique_lock lock(m_mutex);
    while (m_running) {
        // Whole blocks that fit the time so far: at 44100 Hz with 1024 frames, 100 ms gives
        // 4410000 / 1024000, so 4. A late thread catches up by mixing all that are due.
        const std::int64_t due = m_clock->nowMs() * m_mixRate / (1000LL * m_block);
        std::vector<std::int16_t> block(static_cast<size_t>(m_block) * 2);
        while (m_running && m_blocksMixed < due) {
            mixBlock(block.data(), m_block);
            ++m_blocksMixed;
        }
        m_progress.notify_all();
        // The millisecond at which the next block is due, rounded up: after 4 blocks, 5120000 /
        // 44100 is 116.1, so 117. At 116 due would still be 4, and the loop would spin without
        // mixing.
        const std::int64_t next = ((m_blocksMixed + 1) * 1000LL * m_block + m_mixRate - 1) / m_mixRate;
        lock.unlock();
        m_clock->waitUntil(next);
        lock.lock();
    }
}

void Engine::decoderLoop()
{
    std::vector<std::int16_t> buffer;
    std::unique_lock lock(m_mutex);
    while (m_running) {
        struct Work {
            std::shared_ptr<Stream> stream;
            int seekMs;
            std::uint64_t epoch;
            int frames;
        };
        std::vector<Work> work;
        for (const Channel &channel : m_channels) {
            if (!channel.stream || channel.stream->decodedToEnd)
                continue;
            Stream &stream = *channel.stream;
            const int space = stream.ringSpace();
            // Waits for room for a whole block, but a pending seek is taken whatever the space.
            if (space < m_block && stream.pendingSeekMs < 0)
                continue;
            // The reference keeps the stream alive if it is closed during decoding. This thread
            // alone fills the ring, so the space measured now cannot shrink before the push; two
            // blocks at most keep one stream's turn short.
            work.push_back({channel.stream, stream.pendingSeekMs, stream.seekEpoch, std::min(space, m_block * 2)});
            stream.pendingSeekMs = -1;
        }
        if (work.empty()) {
            // The time limit covers changes that do not notify, such as streamSetTime: its seek is
            // picked up within about 5 ms.
            m_progress.wait_for(lock, std::chrono::milliseconds(5));
            continue;
        }
        lock.unlock();
        for (Work &w : work) {
            buffer.resize(static_cast<size_t>(w.frames) * 2);
            int got;
            {
                // Decoding (and file reading) without the engine's mutex.
                std::lock_guard decode(w.stream->decodeMutex);
                if (w.seekMs >= 0)
                    w.stream->beginSeek(w.seekMs);
                got = w.stream->produce(buffer.data(), w.frames);
            }
            // Taken after decodeMutex is let go, so this loop does not hold both. A seek changes
            // seekEpoch, and then neither the frames nor an end reached at the old place may touch
            // the stream.
            std::lock_guard relock(m_mutex);
            if (w.epoch != w.stream->seekEpoch)
                continue; // a seek came in meanwhile: these frames are stale
            w.stream->ringPush(buffer.data(), got);
            if (got < w.frames)
                w.stream->decodedToEnd = true;
        }
        lock.lock();
    }
}

// --- test hooks -------------------------------------------------------------

void Engine::testSetManualClock(bool manual)
{
    std::lock_guard lock(m_mutex);
    m_manualClock = manual;
}

void Engine::testAdvanceClock(int milliseconds)
{
    std::unique_lock lock(m_mutex);
    if (!m_clock || !m_running || !m_clock->manual())
        return;
    m_clock->advance(milliseconds);
    // The same formula as in pacingLoop, so both agree on the number of blocks due. The wait
    // releases m_mutex, which the pacer needs to mix them, and also ends when the system stops.
    const std::int64_t due = m_clock->nowMs() * m_mixRate / (1000LL * m_block);
    m_progress.wait(lock, [&] { return !m_running || m_blocksMixed >= due; });
}

void Engine::testSetCaptureFile(const char *fileName)
{
    std::lock_guard lock(m_mutex);
    m_captureFile = fileName ? fileName : "";
}

void Engine::testSetSoundFont(const char *fileName)
{
    std::lock_guard lock(m_mutex);
    m_soundFont = fileName ? fileName : "";
}

} // namespace lumivox::sound
