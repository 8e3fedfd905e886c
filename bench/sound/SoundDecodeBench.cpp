// The sound library's decoding, rate conversion and mixing against the
// libraries it is built on, called directly (Google Benchmark, alternated
// pairs, ratio library / direct printed as counters):
//
// - decoding a file through the library (non-realtime, at the file's rate,
//   block by block) against libsndfile or mpg123 reading the same file in
//   the library's block size (target <= 1.05); the library reads files
//   through a buffer of its own (fewer, larger reads), so a second run sets
//   it against the decoders over that same buffered reader: what its own
//   work (conversion to int16, down-mixing, mixing) adds to decoding;
// - mixing 32 streams from 48 kHz into 44.1 kHz against a plain loop that
//   resamples each stream with libsoxr at the library's settings and sums
//   floats (target <= 1.1);
// - the rate converter alone against libsoxr called directly with the
//   same settings and block size (target <= 1.1).
#include "../PairedRatio.h"

#include "platform/sound/RateConverter.h"
#include "platform/sound/SoundApi.h"
#include "platform/sound/SoundEntryPoints.h"
#include "DecodeFloors.h"
#include "MemorySource.h"
#include "SoundLibrary.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <mpg123.h>
#include <sndfile.h>
#include <soxr.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPairs = 11;
constexpr double kSeconds = 20;
constexpr int kStreams = 32;

using lumivox::bench::DecodeWithMpg123;
using lumivox::bench::DecodeWithSndfile;
using lumivox::bench::Library;
using lumivox::bench::MemorySource;
using lumivox::bench::PlayThroughLibrary;

// A folder with a copy of the library and the test files, for the run.
struct Workspace {
    std::string dir;
    std::string library;
    Workspace()
    {
        char name[] = "/tmp/lumivox-decode-bench-XXXXXX";
        if (!mkdtemp(name))
            std::abort();
        dir = name;
        library = dir + "/liblumivox_sound.so";
        if (std::system(("cp " LUMIVOX_SOUND_LIBRARY " " + library).c_str()) != 0)
            std::abort();
        mpg123_init();
    }
    ~Workspace() { [[maybe_unused]] int rc = std::system(("rm -rf " + dir).c_str()); }
};

Workspace &Space()
{
    static Workspace space;
    return space;
}

// A music-like test signal: two tones and a little noise.
std::vector<float> Music(int rate, int channels, double seconds)
{
    const size_t frames = static_cast<size_t>(rate * seconds);
    std::vector<float> out(frames * channels);
    std::uint32_t noise = 1;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        for (int c = 0; c < channels; ++c) {
            noise = noise * 1664525u + 1013904223u;
            out[i * channels + c] = static_cast<float>(0.3 * std::sin(2 * M_PI * (440 + 110 * c) * t) +
                                                       0.2 * std::sin(2 * M_PI * 3520 * t) +
                                                       0.01 * (static_cast<double>(noise >> 8) / (1 << 24) - 0.5));
        }
    }
    return out;
}

std::string Write(const std::string &name, int format, int rate, int channels)
{
    const std::string file = Space().dir + "/" + name;
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE *f = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!f)
        std::abort();
    const auto frames = Music(rate, channels, kSeconds);
    sf_writef_float(f, frames.data(), static_cast<sf_count_t>(frames.size() / channels));
    sf_close(f);
    return file;
}

int BlockFrames(const std::string &libraryFile, int rate)
{
    Library lib(libraryFile);
    lib.FSOUND_SetOutput(LVSOUND_OUTPUT_NONREALTIME);
    lib.FSOUND_Init(rate, kStreams, 128);
    return lib.FSOUND_DSP_GetBufferLength();
}

struct DecodeCase {
    const char *name;
    int format;
    int rate;
    int channels;
    bool floats;
};
const DecodeCase kDecodeCases[] = {
    {"flac16.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, false},
    {"pcm24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 44100, 2, false},
    {"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, 2, true},
    {"vorbis.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 2, true},
    {"opus.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000, 2, true},
    {"surround.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 6, true},
    {"tone.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 2, false},
};

void Decode(benchmark::State &state, bool buffered)
{
    const DecodeCase &c = kDecodeCases[state.range(0)];
    state.SetLabel(c.name);
    const std::string file = Write(c.name, c.format, c.rate, c.channels);
    const int block = BlockFrames(Space().library, c.rate);
    const bool mpeg = (c.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG;
    Library lib(Space().library);
    lib.FSOUND_SetOutput(LVSOUND_OUTPUT_NONREALTIME);
    lib.FSOUND_Init(c.rate, kStreams, 128);
    lumivox::bench::PairedRatio pairs;
    for (auto _ : state) {
        for (int p = 0; p < kPairs; ++p) {
            // The library loaded and started outside the time: from opening
            // the file to its end, mixed block by block.
            const double a = lumivox::bench::PairedRatio::time([&] { PlayThroughLibrary(lib, file); });
            const double b = lumivox::bench::PairedRatio::time([&] {
                if (mpeg)
                    DecodeWithMpg123(file, block, buffered);
                else
                    DecodeWithSndfile(file, block, c.floats, buffered);
            });
            pairs.add(a, b);
        }
    }
    pairs.report(state, "library", std::string(buffered ? "buffered_" : "") + (mpeg ? "mpg123" : "libsndfile"));
    unlink(file.c_str());
}

// Against the decoders as a program calls them (the target).
void BM_Decode(benchmark::State &state) { Decode(state, false); }
BENCHMARK(BM_Decode)->DenseRange(0, static_cast<int>(std::size(kDecodeCases)) - 1)->Iterations(1)->Unit(benchmark::kMillisecond);

// Against the decoders over the library's own buffered reader: the cost of
// the library's own work, for information.
void BM_DecodeOwnWork(benchmark::State &state) { Decode(state, true); }
BENCHMARK(BM_DecodeOwnWork)->DenseRange(0, static_cast<int>(std::size(kDecodeCases)) - 1)->Iterations(1)->Unit(benchmark::kMillisecond);

std::vector<std::int16_t> Int16Music(int rate, double seconds)
{
    const auto floats = Music(rate, 2, seconds);
    std::vector<std::int16_t> out(floats.size());
    for (size_t i = 0; i < floats.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::lrint(floats[i] * 32767));
    return out;
}

soxr_t MakeSoxr(double from, double to, unsigned channels, soxr_datatype_t out)
{
    soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, out);
    io.flags |= SOXR_NO_DITHER;
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    return soxr_create(from, to, channels, nullptr, &io, &quality, &runtime);
}

void BM_Mix32StreamsFrom48kHz(benchmark::State &state)
{
    const auto source = Int16Music(48000, kSeconds);
    const std::string &libraryFile = Space().library;
    const int block = BlockFrames(libraryFile, 44100);
    const long blocks = static_cast<long>(kSeconds * 44100 / block) - 2;
    lumivox::bench::PairedRatio pairs;
    for (auto _ : state) {
        for (int p = 0; p < kPairs; ++p) {
            // The library: 32 user streams at 48 kHz, non-realtime mixing.
            Library lib(libraryFile);
            lib.FSOUND_SetOutput(LVSOUND_OUTPUT_NONREALTIME);
            lib.FSOUND_Init(44100, kStreams, 128);
            std::vector<MemorySource> sources(kStreams, MemorySource{&source});
            for (auto &s : sources) {
                const LvSoundHandle h = lib.FSOUND_Stream_Create(
                    &MemorySource::fill, 16384, LVSOUND_MODE_16BITS | LVSOUND_MODE_STEREO | LVSOUND_MODE_SIGNED,
                    48000, &s);
                lib.FSOUND_Stream_Play(LVSOUND_FREE_CHANNEL, h);
            }
            const double a = lumivox::bench::PairedRatio::time([&] {
                for (long b = 0; b < blocks; ++b)
                    lib.FSOUND_Update();
            });
            // The plain loop: each stream through its own resampler into
            // floats, summed, saturated to int16 once.
            std::vector<soxr_t> resamplers;
            for (int s = 0; s < kStreams; ++s)
                resamplers.push_back(MakeSoxr(48000, 44100, 2, SOXR_FLOAT32_I));
            std::vector<float> converted(static_cast<size_t>(block) * 2), sum(static_cast<size_t>(block) * 2);
            std::vector<std::int16_t> out(static_cast<size_t>(block) * 2);
            std::vector<size_t> read(kStreams, 0);
            const double b = lumivox::bench::PairedRatio::time([&] {
                for (long n = 0; n < blocks; ++n) {
                    std::fill(sum.begin(), sum.end(), 0.0f);
                    for (int s = 0; s < kStreams; ++s) {
                        size_t made = 0;
                        while (made < static_cast<size_t>(block)) {
                            const size_t left = source.size() / 2 - read[s];
                            size_t used = 0, got = 0;
                            soxr_process(resamplers[s], source.data() + read[s] * 2, std::min<size_t>(left, 1024),
                                         &used, converted.data() + made * 2, block - made, &got);
                            read[s] += used;
                            made += got;
                        }
                        for (int i = 0; i < block * 2; ++i)
                            sum[i] += converted[i];
                    }
                    for (int i = 0; i < block * 2; ++i)
                        out[i] = static_cast<std::int16_t>(std::clamp(std::lrint(sum[i] * 32768.0f), -32768L, 32767L));
                    benchmark::DoNotOptimize(out.data());
                }
            });
            for (soxr_t r : resamplers)
                soxr_delete(r);
            pairs.add(a, b);
        }
    }
    pairs.report(state, "library", "soxr_loop");
}
BENCHMARK(BM_Mix32StreamsFrom48kHz)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ResampleAlone(benchmark::State &state)
{
    const int from = static_cast<int>(state.range(0));
    const int to = static_cast<int>(state.range(1));
    state.SetLabel(std::to_string(from) + " -> " + std::to_string(to));
    const auto source = Int16Music(from, kSeconds);
    const size_t frames = source.size() / 2;
    constexpr int kBlock = 1024;
    std::vector<std::int16_t> out(kBlock * 2);
    lumivox::bench::PairedRatio pairs;
    for (auto _ : state) {
        pairs.run(
            kPairs,
            [&] {
                lumivox::sound::RateConverter converter(from, 2, to);
                for (size_t at = 0; at < frames; at += kBlock) {
                    converter.put(source.data() + at * 2, static_cast<long>(std::min<size_t>(kBlock, frames - at)));
                    if (at + kBlock >= frames)
                        converter.flush();
                    while (converter.get(out.data(), kBlock) > 0)
                        benchmark::DoNotOptimize(out.data());
                }
            },
            [&] {
                soxr_t soxr = MakeSoxr(from, to, 2, SOXR_INT16_I);
                for (size_t at = 0; at < frames; at += kBlock) {
                    const size_t n = std::min<size_t>(kBlock, frames - at);
                    size_t used = 0, got = 0;
                    const std::int16_t *in = source.data() + at * 2;
                    size_t left = n;
                    do {
                        soxr_process(soxr, in, left, &used, out.data(), kBlock, &got);
                        in += used * 2;
                        left -= used;
                        benchmark::DoNotOptimize(out.data());
                    } while (left > 0 || got == kBlock);
                }
                size_t got = 0;
                do {
                    soxr_process(soxr, nullptr, 0, nullptr, out.data(), kBlock, &got);
                    benchmark::DoNotOptimize(out.data());
                } while (got > 0);
                soxr_delete(soxr);
            });
    }
    pairs.report(state, "RateConverter", "soxr");
}
BENCHMARK(BM_ResampleAlone)->Args({48000, 44100})->Args({22050, 44100})->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
