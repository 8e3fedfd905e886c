// A show played end to end by the test player over the real sound library
// in non-realtime mode: placeholders with a fade action and a play list of
// two generated WAV files. A DSP unit captures the mix block by block; the
// envelope must follow the schedule: the fade-in slope, silence in the
// pauses, the music fade of the action, and the end fade to zero.

#include "slideshow/PlayerTestSupport.h"

#include "core/base/FileTools.h"

#include "slideshow/document/SlideShowProperties.h"
#include "slideshow/music/MusicPlayList.h"
#include "slideshow/music/MusicPlayListItem.h"
#include "slideshow/music/MusicProperties.h"
#include "slideshow/playable/DummySlideShowObject.h"
#include "slideshow/playable/FadeSoundAction.h"
#include "slideshow/playable/FadeSoundProperties.h"
#include "slideshow/sound/FMODBinder.h"
#include "slideshow/sound/FMODSound.h"
#include "slideshow/sound/RubberbandSound.h"
#include "slideshow/sound/SoundSystem.h"
#include "support/NamedPipe.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace lumivox;
using namespace lumivox::test;

namespace {

constexpr std::int32_t MixRate = 8000;
constexpr std::int16_t Amplitude = 8000;

// A mono 16-bit WAV of a 1 kHz square wave at MixRate.
bool writeSquareWave(const QString &path, std::int32_t ms)
{
    const std::uint32_t frames = std::uint32_t(std::int64_t(MixRate) * ms / 1000), bytes = frames * 2;
    QByteArray data;
    auto put = [&data](const void *p, int n) { data.append(static_cast<const char *>(p), n); };
    auto put32 = [&](std::uint32_t v) { put(&v, 4); };
    auto put16 = [&](std::uint16_t v) { put(&v, 2); };
    put("RIFF", 4);
    put32(36 + bytes);
    put("WAVEfmt ", 8);
    put32(16);
    put16(1);
    put16(1);
    put32(MixRate);
    put32(MixRate * 2);
    put16(2);
    put16(16);
    put("data", 4);
    put32(bytes);
    for (std::uint32_t i = 0; i < frames; ++i) put16(std::uint16_t((i / 4) % 2 ? Amplitude : -Amplitude));
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// The peak of each mixed block and the time at its end.
struct Envelope {
    std::vector<std::pair<double, int>> Blocks; // (ms at the block's end, peak)
    std::int64_t Frames = 0;
    double MixedMs() const { return double(Frames) * 1000.0 / MixRate; }

    static void *Capture(void *source, void *destination, int frames, void *user)
    {
        auto *self = static_cast<Envelope *>(user);
        const auto *samples = static_cast<const std::int16_t *>(destination ? destination : source);
        int peak = 0;
        if (samples)
            for (int i = 0; i < frames * 2; ++i) peak = std::max(peak, std::abs(int(samples[i])));
        self->Frames += frames;
        self->Blocks.emplace_back(self->MixedMs(), peak);
        return destination;
    }
    // The peaks of the blocks that lie wholly within [from, to) ms.
    std::vector<int> Between(double from, double to, double blockMs) const
    {
        std::vector<int> out;
        for (const auto &[end, peak] : Blocks)
            if (end - blockMs >= from && end <= to) out.push_back(peak);
        return out;
    }
};

class MusicRealSoundFixture : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        Plugins()->Register(TDummySlideShowObject::staticClass());
        Plugins()->Register(TFadeSoundAction::staticClass());
        SetSoundProgramFolder(QFileInfo(QStringLiteral(LUMIVOX_SOUND_LIBRARY)).absolutePath());
        AcquireSharedSoundSystem(false, false, LVSOUND_OUTPUT_NONREALTIME, true, false, MixRate, QString(), 32);
        system = SharedSoundSystem();
        ASSERT_TRUE(system && system->IsActive() && !system->IsSilent());
        player->SoundSystem = system;
        ASSERT_TRUE(files.isValid());
    }
    void TearDown() override
    {
        player->SoundSystem = nullptr;
        player.reset();
        Plugins()->Unregister(TFadeSoundAction::staticClass());
        Plugins()->Unregister(TDummySlideShowObject::staticClass());
        PlayerFixture::TearDown();
        ReleaseSharedSoundSystem(true);
        SetSoundProgramFolder(GetProgramFolder());
    }
    TDummySlideShowObject *placeholder(std::int32_t duration)
    {
        auto *obj = create<TDummySlideShowObject>();
        obj->SetDuration(duration);
        top()->Add(obj);
        return obj;
    }
    TMusicPlayListItem *item(const char *name, std::int32_t ms)
    {
        const QString path = files.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(writeSquareWave(path, ms));
        auto *it = create<TMusicPlayListItem>();
        it->FileName = path;
        show->MusicProperties->PlayList->Add(it);
        return it;
    }

    TSoundSystem *system = nullptr;
    QTemporaryDir files;
};

} // namespace

TEST_F(MusicRealSoundFixture, TheCapturedMixFollowsTheSchedule)
{
    // Objects: 0-2000, 2000-4000 (halves the music over 500 ms when it
    // starts), then the end fade 4000-5000. Music, following the show: a
    // 0-1000 (fade-in 400), pause, b 1500-3000; the list repeats: a
    // 3000-4000 (fading in at half), pause, b from 4500 into the end fade.
    placeholder(2000);
    TDummySlideShowObject *second = placeholder(2000);
    auto *action = create<TFadeSoundAction>();
    action->FadeSettings()->Volume = 128;
    action->FadeSettings()->FadeDuration = 500;
    action->FadeSettings()->FadeTarget = FadeTarget::Music;
    auto *started = create<TSlideShowObjectEventObjectStarted>();
    started->CreateActions()->Add(action);
    second->CreateEvents()->Add(started);
    show->Properties->EndAction = 1; // close at the end, no restart
    TMusicProperties *music = show->MusicProperties;
    music->MusicFollowsShow = true;
    music->EndFadeDuration = 1000;
    TMusicPlayListItem *a = item("a.wav", 1000);
    a->FadeIn = 400;
    a->PauseAfter = 500;
    item("b.wav", 1500);

    Envelope envelope;
    OwnedPtr<TFMODSound> capture(create<TFMODSound>());
    capture->FMOD = system->FMOD;
    ASSERT_TRUE(capture->OpenDSP(&Envelope::Capture, 1000, &envelope));
    capture->Play();

    player->OpenWindow();
    player->Run(1, nullptr);
    EXPECT_EQ(player->EndTime, 5000);
    auto update = system->FMOD->FSOUND_Update;
    ASSERT_TRUE(update);
    // Frames of 10 ms; the library mixes up to the show clock after each.
    for (std::int32_t t = 0; t <= 5300; t += 10) {
        player->ShowClock = player->MusicClock = player->RealTimeClock = t;
        player->Tick();
        while (envelope.MixedMs() < t) update();
    }
    player->Stop();
    capture.reset();

    const double block = 256.0 * 1000.0 / MixRate;
    if (qEnvironmentVariableIsSet("LV_DUMP_ENVELOPE"))
        for (const auto &[end, peak] : envelope.Blocks) std::printf("%8.1f %6d\n", end, peak);
    const std::vector<int> full = envelope.Between(600, 1000, block);
    ASSERT_FALSE(full.empty());
    const int level = *std::min_element(full.begin(), full.end());
    ASSERT_GT(level, 2000) << "the first item plays at its volume";
    auto all = [](const std::vector<int> &v, auto pred) {
        return !v.empty() && std::all_of(v.begin(), v.end(), pred);
    };
    auto below = [&](double fraction) { return [=](int p) { return p <= level * fraction; }; };
    auto near = [&](double fraction) { return [=](int p) { return std::abs(p - level * fraction) <= level * 0.12; }; };

    // The fade-in rises from near silence to the item's volume, from the
    // first block on: a channel takes the volume set at its start at once.
    const std::vector<int> fadeIn = envelope.Between(0, 400, block);
    ASSERT_GE(fadeIn.size(), 8u);
    EXPECT_LT(fadeIn.front(), level * 0.3);
    EXPECT_TRUE(std::is_sorted(fadeIn.begin(), fadeIn.end()));
    EXPECT_GT(fadeIn.back(), level * 0.7);
    // Silence in the pause; the second item at full volume, then halved by
    // the action of the second placeholder.
    EXPECT_TRUE(all(envelope.Between(1060, 1480, block), below(0.02)));
    EXPECT_TRUE(all(envelope.Between(1560, 2000, block), near(1.0)));
    const std::vector<int> halving = envelope.Between(2040, 2500, block);
    EXPECT_TRUE(std::is_sorted(halving.rbegin(), halving.rend()));
    EXPECT_TRUE(all(envelope.Between(2560, 3000, block), near(128.0 / 255)));
    // The repeated first item fades in at half; then the pause.
    const std::vector<int> again = envelope.Between(3000, 3400, block);
    EXPECT_TRUE(std::is_sorted(again.begin(), again.end()));
    EXPECT_LT(again.front(), level * 0.2);
    EXPECT_TRUE(all(envelope.Between(3460, 4000, block), near(128.0 / 255)));
    EXPECT_TRUE(all(envelope.Between(4060, 4480, block), below(0.02)));
    // The end fade: what plays from 4500 on falls to silence at the show's end.
    const std::vector<int> ending = envelope.Between(4500 + 2 * block, 5000, block);
    EXPECT_TRUE(all(ending, below(0.3)));
    EXPECT_TRUE(std::is_sorted(ending.rbegin(), ending.rend()));
    EXPECT_TRUE(all(envelope.Between(5040, 5300, block), below(0.02)));
}

// A play-list item whose file is a named pipe nobody writes to opens no
// sound, at once: the player's music goes on without it. The pipe's
// watchdog frees a reader that waited, so a regression fails instead of
// hanging.
TEST_F(MusicRealSoundFixture, AnItemOnANamedPipeOpensNoSoundAndDoesNotWait)
{
    const QString path = files.filePath(QStringLiteral("musik.mp3"));
    NamedPipe pipe(path);
    ASSERT_TRUE(pipe.made());
    auto *it = create<TMusicPlayListItem>();
    show->MusicProperties->PlayList->Add(it);
    it->OpenSound(path, false);
    ASSERT_NE(it->Sound, nullptr);
    EXPECT_FALSE(it->Sound->IsOpen());
    EXPECT_EQ(it->GetLength(), -1);
    EXPECT_FALSE(pipe.freedAReader()) << "the sound waited in the pipe until the watchdog wrote to it";
}
