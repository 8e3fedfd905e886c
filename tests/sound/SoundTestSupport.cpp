/*
 * Loads the sound library for the tests, makes their input files and measures what comes out. A
 * test writes a file with WriteSine, WriteBytes or the tiny song builders, plays it through a
 * SoundLibrary, and takes the result from a CaptureUnit or, for a capture file, from
 * ReadWavFrames. Frames hold interleaved 16-bit samples, so an index counts samples and not
 * frames. The SoundLibrary constructor reports no error, so tests check loaded() before they call
 * anything.
 */
#include "SoundTestSupport.h"

#include <QFile>
#include <QUuid>

#include <dlfcn.h>
#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace lumivox::test {

// Loads a copy under a unique name, because dlopen gives back the same instance for a file already
// loaded. With copies, two SoundLibrary objects can be in use at once, each with its own globals.
// If copying or loading fails, the entry points are left unbound.
SoundLibrary::SoundLibrary(const char *path)
{
    const QString copy = m_dir.path() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces) +
                         QStringLiteral(".so");
    if (!QFile::copy(QString::fromUtf8(path), copy))
        return;
    // RTLD_NOW makes an unresolved symbol fail here and not in the middle of a test; RTLD_LOCAL
    // keeps the names of one copy from serving another.
    m_handle = dlopen(copy.toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle)
        return;
// Expanded for each pair in LVSOUND_ENTRY_POINTS: the exported name becomes the string to look up,
// and decltype supplies the slot's function type.
#define LV_SOUND_BIND(slot, exported) slot = reinterpret_cast<decltype(slot)>(symbol(#exported));
    LVSOUND_ENTRY_POINTS(LV_SOUND_BIND)
#undef LV_SOUND_BIND
    SetManualClock = reinterpret_cast<decltype(SetManualClock)>(symbol("lvsound_Test_SetManualClock"));
    AdvanceClock = reinterpret_cast<decltype(AdvanceClock)>(symbol("lvsound_Test_AdvanceClock"));
    SetCaptureFile = reinterpret_cast<decltype(SetCaptureFile)>(symbol("lvsound_Test_SetCaptureFile"));
    SetSoundFont = reinterpret_cast<decltype(SetSoundFont)>(symbol("lvsound_Test_SetSoundFont"));
}

SoundLibrary::~SoundLibrary()
{
    if (!m_handle)
        return;
    // Must come before dlclose, while the library's code is still mapped. Without a handle the
    // slot was never bound, hence the check above.
    FSOUND_Close();
    dlclose(m_handle);
}

void *SoundLibrary::symbol(const char *name) const { return m_handle ? dlsym(m_handle, name) : nullptr; }

bool SoundLibrary::initNonRealtime(int rate)
{
    // Output, mixer and buffer size are set before Init, and the first refusal ends the chain with
    // false.
    return FSOUND_SetOutput(LVSOUND_OUTPUT_NONREALTIME) && FSOUND_SetMixer(6) && FSOUND_SetBufferSize(1) &&
           FSOUND_Init(rate, 32, 128);
}

// count is in stereo frames, so twice as many values are copied: 100 frames add 200. The mix is
// handed back unchanged. user must point to a live CaptureUnit, as it is used unchecked.
void *CaptureUnit::callback(void *, void *destination, int count, void *user)
{
    auto *unit = static_cast<CaptureUnit *>(user);
    const auto *samples = static_cast<const std::int16_t *>(destination);
    unit->frames.insert(unit->frames.end(), samples, samples + count * 2);
    ++unit->blocks;
    return destination;
}

Frames SineFrames(const SineSpec &spec)
{
    const size_t count = static_cast<size_t>(spec.rate * spec.seconds);
    Frames frames(count * spec.channels);
    for (size_t i = 0; i < count; ++i) {
        // The amplitude is a share of full scale and must not exceed 1, or the 16-bit cast below
        // no longer fits. Every channel gets the same value.
        const double v = spec.amplitude * std::sin(2 * M_PI * spec.frequency * static_cast<double>(i) / spec.rate);
        for (int c = 0; c < spec.channels; ++c)
            frames[i * spec.channels + c] = static_cast<std::int16_t>(std::lround(v * 32767));
    }
    return frames;
}

bool WriteSine(const std::string &fileName, const SineSpec &spec, int format, bool vbr)
{
    SF_INFO info{};
    info.samplerate = spec.rate;
    info.channels = spec.channels;
    info.format = format;
    SNDFILE *file = sf_open(fileName.c_str(), SFM_WRITE, &info);
    if (!file)
        return false;
    // The bitrate mode has to be set before the first samples are written.
    if ((format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG) {
        int mode = vbr ? SF_BITRATE_MODE_VARIABLE : SF_BITRATE_MODE_CONSTANT;
        sf_command(file, SFC_SET_BITRATE_MODE, &mode, sizeof mode);
    }
    const Frames frames = SineFrames(spec);
    // sf_writef_short counts frames, not samples, so the size is divided by the channels here and
    // in the check for a short write.
    const sf_count_t written = sf_writef_short(file, frames.data(), static_cast<sf_count_t>(frames.size() / spec.channels));
    sf_close(file);
    return written == static_cast<sf_count_t>(frames.size() / spec.channels);
}

bool WriteBytes(const std::string &fileName, const std::string &bytes)
{
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return out.good();
}

std::string ReadBytes(const std::string &fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Builds the parts in file order: a 1084-byte header, one pattern of 1024 bytes and 128 bytes of
// sample data, 2236 in all.
std::string TinyModule()
{
    std::string mod(1084, '\0');
    std::memcpy(mod.data(), "lumivox test", 12);
    // Sample 1: 64 words (128 bytes) of a square wave, full volume, looped.
    const size_t header = 20;
    // Two-byte fields have their high byte first, so 0 and 64 mean 64 words.
    mod[header + 22] = 0;
    mod[header + 23] = 64;            // length in words
    mod[header + 25] = 64;            // volume
    mod[header + 26] = 0;
    mod[header + 27] = 0;             // loop start
    mod[header + 28] = 0;
    mod[header + 29] = 64;            // loop length in words
    for (int s = 1; s < 31; ++s)
        mod[header + s * 30 + 29] = 1; // empty samples: loop length 1
    mod[950] = 1;                      // one position
    mod[951] = 127;
    mod[952] = 0;                      // pattern 0
    std::memcpy(mod.data() + 1080, "M.K.", 4);
    std::string pattern(1024, '\0');
    for (int row = 0; row < 64; row += 8) {
        // Channel 0: sample 1, period 428 (C-2).
        const size_t at = static_cast<size_t>(row) * 16;
        // 428 is 0x1AC: the high part 0x01 goes here, 0xAC in the next byte. A row takes 16 bytes,
        // four for each of four channels.
        pattern[at] = static_cast<char>(0x00 | (428 >> 8));
        pattern[at + 1] = static_cast<char>(428 & 0xFF);
        pattern[at + 2] = static_cast<char>(0x10);
    }
    std::string sample(128, '\0');
    for (int i = 0; i < 128; ++i)
        sample[static_cast<size_t>(i)] = static_cast<char>(i % 32 < 16 ? 100 : -100);
    return mod + pattern + sample;
}

std::string TinyMidi()
{
    std::string track;
    auto event = [&track](std::initializer_list<int> bytes) {
        for (int b : bytes)
            track.push_back(static_cast<char>(b));
    };
    event({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}); // 500000 us per quarter
    event({0x00, 0xC0, 0x00});                         // piano
    // The notes follow one another, each lasting 96 of 192 ticks at 500 ms a quarter, so 250 ms;
    // the four take one second.
    for (int note : {60, 64, 67, 72}) {
        event({0x00, 0x90, note, 100});
        event({0x60, 0x80, note, 0}); // 96 ticks = half a quarter at 192 ppq
    }
    event({0x00, 0xFF, 0x2F, 0x00});
    // The explicit length keeps the zero bytes. The header says format 0, one track and 0x00C0 =
    // 192 ticks per quarter.
    std::string midi = std::string("MThd\0\0\0\x06\0\0\0\x01\0\xC0", 14);
    const auto length = static_cast<std::uint32_t>(track.size());
    midi += "MTrk";
    // The length goes ahead of the track, high byte first, so the track is built beforehand. Its
    // 46 bytes give 0, 0, 0, 46.
    midi.push_back(static_cast<char>(length >> 24));
    midi.push_back(static_cast<char>(length >> 16));
    midi.push_back(static_cast<char>(length >> 8));
    midi.push_back(static_cast<char>(length));
    return midi + track;
}

Frames ReadWavFrames(const std::string &fileName)
{
    SF_INFO info{};
    SNDFILE *file = sf_open(fileName.c_str(), SFM_READ, &info);
    if (!file)
        return {};
    Frames frames(static_cast<size_t>(info.frames) * info.channels);
    sf_readf_short(file, frames.data(), info.frames);
    sf_close(file);
    return frames;
}

// from and to are sample indexes, and to is cut to the size. Widening to int lets -32768 count as
// 32768. No samples give 0.
int Peak(const Frames &frames, size_t from, size_t to)
{
    int peak = 0;
    for (size_t i = from; i < std::min(to, frames.size()); ++i)
        peak = std::max(peak, std::abs(static_cast<int>(frames[i])));
    return peak;
}

// A result below maxBlocks means that the channel stopped by itself; a channel that is not playing
// gives 0.
int UpdateWhilePlaying(SoundLibrary &lib, int channel, int maxBlocks)
{
    int blocks = 0;
    while (blocks < maxBlocks && lib.FSOUND_IsPlaying(channel)) {
        lib.FSOUND_Update();
        ++blocks;
    }
    return blocks;
}

} // namespace lumivox::test
