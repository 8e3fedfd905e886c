// The waveform overview and the private sound system it runs on.
//
//   lumivox_wave_bench [benchmark options]
//
// 1. Analyse of a generated 5-minute FLAC file (44.1 kHz stereo) against
//    decoding the same file with libsndfile in the library's block size:
//    both sides read and decode the same bytes from the same file.
//    Target: ratio ≤ 2.
// 2. The private library copy per call: a private system (copy of the
//    library, load, init, release, delete the copy) against the same system
//    made on the library itself. The ratio and the difference in
//    milliseconds are reported.
// Each pair runs alternately (A B A B …); the medians and the ratios are
// printed as counters.
#include "../PairedRatio.h"
#include "DecodeFloors.h"

#include "slideshow/sound/FMODBinder.h"
#include "slideshow/sound/SoundSystem.h"
#include "slideshow/sound/SoundWaveData.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace lumivox;
using lumivox::bench::PairedRatio;

namespace {

constexpr int kRate = 44100;
constexpr int kSeconds = 300;

// A FLAC file of a chord with a slow tremolo and a little noise, so that
// the encoder has real work and the peaks change.
class FlacFile {
public:
    FlacFile()
    {
        path_ = dir_.filePath(QStringLiteral("five-minutes.flac"));
        SF_INFO info{};
        info.samplerate = kRate;
        info.channels = 2;
        info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
        SNDFILE *file = sf_open(path_.toLocal8Bit().constData(), SFM_WRITE, &info);
        if (!file) std::abort();
        std::vector<std::int16_t> block(std::size_t(kRate) * 2);
        std::uint32_t noise = 1;
        for (int second = 0; second < kSeconds; ++second) {
            for (int i = 0; i < kRate; ++i) {
                const double t = second + double(i) / kRate;
                const double tremolo = 0.5 + 0.5 * std::sin(2 * M_PI * 0.25 * t);
                noise = noise * 1664525u + 1013904223u;
                const double v = tremolo * (0.4 * std::sin(2 * M_PI * 220 * t) + 0.3 * std::sin(2 * M_PI * 277.2 * t))
                                 + 0.02 * (double(noise >> 16) / 32768.0 - 1.0);
                block[std::size_t(i) * 2] = std::int16_t(std::lround(v * 32767));
                block[std::size_t(i) * 2 + 1] = std::int16_t(std::lround(v * 0.8 * 32767));
            }
            sf_writef_short(file, block.data(), kRate);
        }
        sf_close(file);
    }
    const QString &path() const { return path_; }

private:
    QTemporaryDir dir_;
    QString path_;
};

const FlacFile &Flac()
{
    static const FlacFile file;
    return file;
}

void UseTheBuiltLibrary()
{
    QLoggingCategory::setFilterRules(QStringLiteral("lumivox.*=false"));
    SetSoundProgramFolder(QFileInfo(QStringLiteral(LUMIVOX_SOUND_LIBRARY)).absolutePath());
}

void BM_AnalyseFiveMinuteFlac_vs_SndfileDecode(benchmark::State &state)
{
    UseTheBuiltLibrary();
    const QString path = Flac().path();
    PairedRatio pairs;
    for (auto _ : state) {
        bool ok = false;
        std::int64_t frames = 0;
        pairs.run(
            5,
            [&] {
                TSoundWaveData wave;
                ok = wave.Analyse(path, false, -1);
                benchmark::DoNotOptimize(wave.Data);
            },
            [&] {
                // The pieces the library's streams take from their decoder.
                frames = lumivox::bench::DecodeWithSndfile(path.toStdString(), 1024);
            });
        if (!ok || frames != std::int64_t(kRate) * kSeconds) state.SkipWithError("analysis or decoding failed");
    }
    pairs.report(state, "analyse", "sndfile");
}
BENCHMARK(BM_AnalyseFiveMinuteFlac_vs_SndfileDecode)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PrivateLibraryCopy(benchmark::State &state)
{
    UseTheBuiltLibrary();
    const QString library = QStringLiteral(LUMIVOX_SOUND_LIBRARY);
    PairedRatio pairs;
    for (auto _ : state) {
        bool ok = true;
        pairs.run(
            20,
            [&] {
                TSoundSystem *system = AcquireSoundSystem(false, false, LVSOUND_OUTPUT_NONREALTIME, true, true, false,
                                                          TSoundWaveData::AnalysisMixRate, library, 32);
                ok = ok && system && system->IsActive();
                ReleaseSoundSystem(system, false);
            },
            [&] {
                TSoundSystem *system = CreateSoundSystem(false, false, LVSOUND_OUTPUT_NONREALTIME, true, false,
                                                         TSoundWaveData::AnalysisMixRate, library, 32);
                ok = ok && system->IsActive();
                ReleaseSoundSystem(system, false);
            });
        if (!ok) state.SkipWithError("a system did not start");
    }
    pairs.report(state, "private_copy", "in_place");
}
BENCHMARK(BM_PrivateLibraryCopy)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
