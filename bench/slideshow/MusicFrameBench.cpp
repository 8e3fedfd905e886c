// One frame's high-priority work with busy music, next to one full-frame
// 1920x1080 pixman composite of the same run: the music scheduler over a
// play list of 100 items, 8 running volume fades of single sounds, and 32
// playing sounds (16 effects, 16 music) whose volumes follow 100-key
// curves, on the real sound library in non-realtime mode. Both sides run
// in turn (A B A B ...) and the ratios A/B are printed (PairedRatio.h).
//
// Target: one frame's high-priority work costs at most 0.1x the composite.
#include "../PairedRatio.h"

#include "core/object/Units.h"
#include "slideshow/EngineUnits.h"
#include "slideshow/curves/TimeToValue.h"
#include "slideshow/document/SlideShow.h"
#include "slideshow/music/MusicPlayList.h"
#include "slideshow/music/MusicPlayListItem.h"
#include "slideshow/music/MusicProperties.h"
#include "slideshow/player/FadeBackgroundMusicHighPriorityEvent.h"
#include "slideshow/player/HighPriorityEvent.h"
#include "slideshow/player/SlideShowPlayer.h"
#include "slideshow/sound/RubberbandSound.h"
#include "slideshow/sound/SoundList.h"
#include "slideshow/sound/SoundSystem.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>
#include <vector>

using namespace lumivox;

namespace {

constexpr int Items = 100;
constexpr int Fades = 8;
constexpr int CurveSounds = 32;
constexpr int CurveKeys = 100;
// Clock units one frame advances: a play-list item with a Length of 1000 spans 25 frames, and a
// curve segment of 500 spans 12.5, so most frames fall between two keys.
constexpr std::int32_t FrameStep = 40;
constexpr int Width = 1920, Height = 1080;

// Both clocks answer the same field, which moves only when the benchmark writes it. The work of a
// frame thus depends on the frame's number and not on how fast the machine runs.
class TBenchMusicPlayer : public TSlideShowPlayer {
    LV_CLASS(TBenchMusicPlayer, TSlideShowPlayer)
public:
    std::int32_t GetShowClock() override { return Clock; }
    std::int32_t GetMusicClock() override { return Clock; }
    std::int32_t Clock = 0;
};

// One second of a quiet 44.1 kHz stereo tone as a 16-bit WAV file.
bool writeWave(const QString &path)
{
    // Two channels of 2 bytes make 4 bytes per frame, so 176400 bytes of samples follow the
    // 44-byte header.
    const std::uint32_t frames = 44100, bytes = frames * 4;
    QByteArray data(int(44 + bytes), '\0');
    char *p = data.data();
    // Both helpers copy in the host's byte order and move p on, so the calls below must follow the
    // order of the header's fields.
    auto put32 = [&p](std::uint32_t v) { std::memcpy(p, &v, 4); p += 4; };
    auto put16 = [&p](std::uint16_t v) { std::memcpy(p, &v, 2); p += 2; };
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the samples.
    std::memcpy(p, "RIFF", 4); p += 4; put32(36 + bytes);
    std::memcpy(p, "WAVEfmt ", 8); p += 8; put32(16); put16(1); put16(2); put32(44100); put32(44100 * 4);
    put16(4); put16(16);
    std::memcpy(p, "data", 4); p += 4; put32(bytes);
    // A sawtooth from 0 to 1980 that repeats every 100 frames, which is 441 Hz, with the same
    // value in both channels.
    for (std::uint32_t i = 0; i < frames; ++i) { const std::int16_t s = std::int16_t((i % 100) * 20); put16(std::uint16_t(s)); put16(std::uint16_t(s)); }
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

void BM_MusicFrameAgainstComposite(benchmark::State &state)
{
    UnitList units;
    units.append(coreUnits());
    units.append(animationUnits());
    units.initialize();
    SetSoundProgramFolder(QFileInfo(QStringLiteral(LUMIVOX_SOUND_LIBRARY)).absolutePath() + QLatin1Char('/'));
    AcquireSharedSoundSystem(false, false, LVSOUND_OUTPUT_NONREALTIME, true, false, 0,
                             QStringLiteral(LUMIVOX_SOUND_LIBRARY), 64);
    TSoundSystem *system = SharedSoundSystem();
    // This early exit must undo the set-up itself, in the same order as the normal end: the sound
    // system first, then the units.
    if (!system || !system->IsActive()) {
        state.SkipWithError("the sound library did not load");
        ReleaseSharedSoundSystem(true);
        units.finalize();
        return;
    }
    QTemporaryDir dir;
    const QString wave = dir.path() + QStringLiteral("/ton.wav");
    writeWave(wave);

    {
        // The inner block makes the show and everything built on it go away before the sound
        // system is released and the units are finalised.
        OwnedPtr<TSlideShow> show(create<TSlideShow>());
        TMusicPlayList *list = show->MusicProperties->PlayList;
        for (int i = 0; i < Items; ++i) {
            auto *item = create<TMusicPlayListItem>();
            item->FileName = wave;
            item->Length = 1000;
            item->PauseAfter = 0;
            item->FadeIn = 300;
            item->FadeOut = 300;
            list->Add(item);
        }
        OwnedPtr<TBenchMusicPlayer> player(create<TBenchMusicPlayer>());
        player->SetSlideShow(show.get(), false);
        player->PrepareBackgroundMusic();
        player->StartBackgroundMusic();

        std::vector<OwnedPtr<TSlideShowSound>> sounds;
        std::vector<OwnedPtr<TTimeToIntegerValue>> curves;
        for (int i = 0; i < CurveSounds; ++i) {
            OwnedPtr<TTimeToIntegerValue> curve(create<TTimeToIntegerValue>());
            // Keys lie at 0, 500, ... 49500. The modulo keeps values within 0 to 255 (for i = 0:
            // 0, 37, 74, ... and 259 becomes 3 at k = 7), and i shifts them so that the sounds'
            // curves differ.
            for (int k = 0; k < CurveKeys; ++k)
                curve->AddKey(TTimeValuePtr(create<TTimeIntegerValue>(k * 500, (k * 37 + i) % 256, 0)));
            OwnedPtr<TSlideShowSound> sound(create<TSlideShowSound>());
            sound->FMOD = system->FMOD;
            sound->Open(wave, true, true);
            // The sound gets a plain pointer, so its curve must outlive it; the vector of curves
            // keeps it alive.
            sound->VolumeCurve = curve.get();
            sound->TimeOffset = 0;
            (i % 2 ? system->MusicList : system->EffectList)->Add(sound.get());
            sound->Play();
            sounds.push_back(std::move(sound));
            curves.push_back(std::move(curve));
        }
        std::vector<OwnedPtr<TFadeBackgroundMusicHighPriorityEvent>> fades;
        auto restartFades = [&] {
            // The fades take the first eight sounds, four from each list. Their byte argument runs
            // from 0 to 210; with ten fades, 270 would wrap to 14.
            for (int i = 0; i < Fades; ++i) {
                fades.emplace_back(create<TFadeBackgroundMusicHighPriorityEvent>(
                    player.get(), FadeKind::Sound, sounds[std::size_t(i)].get(), std::uint8_t(i * 30), 1000000));
                player->HighPriorityEvents->Add(fades.back().get());
            }
        };
        restartFades();

        // Given no bits, pixman allocates the pixels itself and frees them with the image. Equal
        // formats and the SRC operator make the composite a plain copy.
        pixman_image_t *src = pixman_image_create_bits(PIXMAN_a8r8g8b8, Width, Height, nullptr, 0);
        pixman_image_t *dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, Width, Height, nullptr, 0);
        auto frame = [&] {
            player->Clock += FrameStep;
            player->ProcessHighPriorityEvents();
        };
        auto composite = [&] {
            pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, Width, Height);
        };
        // Ten unmeasured rounds first touch the pixels and caches, and bring the clock to 400.
        for (int i = 0; i < 10; ++i) { frame(); composite(); }
        bench::PairedRatio ratio;
        for (auto _ : state) ratio.run(50, frame, composite);
        ratio.report(state, "music_frame", "composite");
        state.counters["items"] = Items;
        // Leaves out one queue entry that is not a fade, so 8 means that all fades are still
        // queued.
        state.counters["active_fades"] = double(player->HighPriorityEvents->Count() - 1);
        pixman_image_unref(src);
        pixman_image_unref(dst);

        {
            // The queue holds plain pointers to the fades, so they leave it under its lock before
            // the vector destroys them.
            std::lock_guard lock(player->HighPriorityEvents->Mutex());
            for (auto &fade : fades) player->HighPriorityEvents->Remove(fade.get());
        }
        fades.clear();
        player->StopBackgroundMusic();
        player->ClearHighPriorityEvents();
        // Sounds go before the curves they point to; by scope alone, the curves, declared later,
        // would go first.
        sounds.clear();
        player.reset();
    }
    ReleaseSharedSoundSystem(true);
    units.finalize();
}
BENCHMARK(BM_MusicFrameAgainstComposite)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace
