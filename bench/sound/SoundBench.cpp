// The sound library against floors that do the same work by hand.
//
//   lumivox_sound_bench [SECONDS]   (60 by default)
//
// 1. Mixing 32 decoded streams for SECONDS of sound, non-realtime, against
//    a loop that sums 32 int16 buffers with clipping: the streams are user
//    streams that copy from memory, so both sides start from the same
//    decoded bytes, at the mixing rate (target ≤ 2×). Mixing from 48 kHz
//    is compared with a loop that resamples through libsoxr as well, in
//    lumivox_sound_decode_bench.
// 2. Decoding a FLAC and an MP3 file of SECONDS through the library
//    (non-realtime, at the file's rate) against libsndfile and mpg123
//    decoding in the library's block size (target ≤ 1.2×; the paired
//    benchmark lumivox_sound_decode_bench holds the finer targets).
// Each pair runs alternately five times; the medians and their ratio are
// printed.
#include "platform/sound/SoundApi.h"
#include "platform/sound/SoundEntryPoints.h"
#include "DecodeFloors.h"
#include "MemorySource.h"
#include "SoundLibrary.h"

#include <mpg123.h>
#include <sndfile.h>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kStreams = 32;
constexpr int kRuns = 5;
// The library's block at 44.1 kHz (a power of two of about 20 ms).
constexpr int kDecodeBlock = 1024;

using lumivox::bench::DecodeWithMpg123;
using lumivox::bench::DecodeWithSndfile;
using lumivox::bench::Library;
using lumivox::bench::MemorySource;
using lumivox::bench::PlayThroughLibrary;

double Seconds(const std::function<void()> &f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Compare(const char *name, double target, const std::function<double()> &library,
             const std::function<double()> &floor)
{
    std::vector<double> a, b;
    for (int i = 0; i < kRuns; ++i) {
        a.push_back(library());
        b.push_back(floor());
    }
    const double ratio = Median(a) / Median(b);
    std::printf("%-44s library %8.3f s  floor %8.3f s  ratio %5.2f  (target <= %.1f: %s)\n", name, Median(a),
                Median(b), ratio, target, ratio <= target ? "met" : "MISSED");
}

std::vector<std::int16_t> Sine(int rate, double seconds, double frequency)
{
    const size_t frames = static_cast<size_t>(rate * seconds);
    std::vector<std::int16_t> out(frames * 2);
    for (size_t i = 0; i < frames; ++i)
        out[i * 2] = out[i * 2 + 1] =
            static_cast<std::int16_t>(std::lround(3000 * std::sin(2 * M_PI * frequency * static_cast<double>(i) / rate)));
    return out;
}

double MixThroughLibrary(const std::string &libraryFile, const std::vector<std::int16_t> &decoded, int rate,
                         double seconds)
{
    Library lib;
    if (!lib.load(libraryFile))
        std::exit(1);
    lib.FSOUND_SetOutput(LVSOUND_OUTPUT_NONREALTIME);
    lib.FSOUND_Init(44100, kStreams, 128);
    std::vector<MemorySource> sources(kStreams, MemorySource{&decoded});
    for (auto &source : sources) {
        const LvSoundHandle s = lib.FSOUND_Stream_Create(&MemorySource::fill, 16384,
            LVSOUND_MODE_16BITS | LVSOUND_MODE_STEREO | LVSOUND_MODE_SIGNED, rate, &source);
        lib.FSOUND_SetVolume(lib.FSOUND_Stream_Play(LVSOUND_FREE_CHANNEL, s), 255);
    }
    const long blocks = static_cast<long>(seconds * 44100 / lib.FSOUND_DSP_GetBufferLength());
    return Seconds([&] {
        for (long i = 0; i < blocks; ++i)
            lib.FSOUND_Update();
    });
}

double MixFloor(const std::vector<std::int16_t> &decoded, double seconds)
{
    const int block = 1024;
    const long blocks = static_cast<long>(seconds * 44100 / block);
    std::vector<std::int32_t> accumulator(block * 2);
    std::vector<std::int16_t> out(block * 2);
    volatile std::int16_t sink = 0;
    return Seconds([&] {
        for (long b = 0; b < blocks; ++b) {
            std::fill(accumulator.begin(), accumulator.end(), 0);
            for (int s = 0; s < kStreams; ++s) {
                const std::int16_t *in = decoded.data() + (static_cast<size_t>(b) * block * 2) % (decoded.size() - block * 2);
                for (int i = 0; i < block * 2; ++i)
                    accumulator[i] += in[i];
            }
            for (int i = 0; i < block * 2; ++i)
                out[i] = static_cast<std::int16_t>(std::clamp(accumulator[i], -32768, 32767));
            sink = out[b % (block * 2)];
        }
    });
}

double DecodeThroughLibrary(const std::string &libraryFile, const std::string &file)
{
    Library lib;
    if (!lib.load(libraryFile))
        std::exit(1);
    lib.FSOUND_SetOutput(LVSOUND_OUTPUT_NONREALTIME);
    lib.FSOUND_Init(44100, 32, 128);
    return Seconds([&] { PlayThroughLibrary(lib, file); });
}

// The floors read in the library's block size (about 20 ms), not the whole
// file into one vector.
double DecodeSndfile(const std::string &file)
{
    return Seconds([&] { DecodeWithSndfile(file, kDecodeBlock); });
}

double DecodeMpg123(const std::string &file)
{
    return Seconds([&] { DecodeWithMpg123(file, kDecodeBlock); });
}

bool WriteFile(const std::string &file, const std::vector<std::int16_t> &frames, int rate, int format)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = format;
    SNDFILE *f = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!f)
        return false;
    sf_writef_short(f, frames.data(), static_cast<sf_count_t>(frames.size() / 2));
    sf_close(f);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
    char dir[] = "/tmp/lumivox-sound-bench-XXXXXX";
    if (!mkdtemp(dir))
        return 1;
    const std::string copy = std::string(dir) + "/liblumivox_sound.so";
    if (std::system(("cp " LUMIVOX_SOUND_LIBRARY " " + copy).c_str()) != 0)
        return 1;
    mpg123_init();

    const auto at44 = Sine(44100, seconds, 441);
    Compare("mix 32 streams, 44.1 kHz (no conversion)", 2.0,
            [&] { return MixThroughLibrary(copy, at44, 44100, seconds); }, [&] { return MixFloor(at44, seconds); });

    const std::string flac = std::string(dir) + "/tone.flac";
    const std::string mp3 = std::string(dir) + "/tone.mp3";
    if (!WriteFile(flac, at44, 44100, SF_FORMAT_FLAC | SF_FORMAT_PCM_16) ||
        !WriteFile(mp3, at44, 44100, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III))
        return 1;
    Compare("decode FLAC through the library", 1.2, [&] { return DecodeThroughLibrary(copy, flac); },
            [&] { return DecodeSndfile(flac); });
    Compare("decode MP3 through the library", 1.2, [&] { return DecodeThroughLibrary(copy, mp3); },
            [&] { return DecodeMpg123(mp3); });

    unlink(flac.c_str());
    unlink(mp3.c_str());
    unlink(copy.c_str());
    rmdir(dir);
    return 0;
}
