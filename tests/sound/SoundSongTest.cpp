// Songs: tracker modules through libxmp, MIDI through FluidSynth.

#include "SoundTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lumivox::test;

namespace {

// Nothing is mixed until a test calls FSOUND_Update, so a count of updates is an exact amount of
// rendered time. The active capture unit collects that mix in capture.frames, where tests measure
// or compare it.
class SoundSong : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(lib.loaded());
        ASSERT_TRUE(lib.initNonRealtime());
        // The library is given the address of capture and writes through it on each mixed block,
        // so the object must stay in place while updates run.
        lib.FSOUND_DSP_SetActive(lib.FSOUND_DSP_Create(&CaptureUnit::callback, 300, &capture), 1);
    }
    std::string write(const char *name, const std::string &bytes)
    {
        // The path is returned even when writing fails. The check is an EXPECT because ASSERT can
        // only be used in functions that return void.
        const std::string file = (dir.path() + QLatin1Char('/')).toStdString() + name;
        EXPECT_TRUE(WriteBytes(file, bytes));
        return file;
    }

    SoundLibrary lib;
    QTemporaryDir dir;
    CaptureUnit capture;
};

} // namespace

TEST_F(SoundSong, ModuleAndMidiPlayAndAdvance)
{
    struct Case {
        const char *name;
        std::string bytes;
    };
    // The third case has MIDI bytes under a neutral name, so the type must be found from the
    // content and not from the ending.
    const Case cases[] = {{"tune.mod", TinyModule()}, {"tune.mid", TinyMidi()}, {"tune.bin", TinyMidi()}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = write(c.name, c.bytes);
        EXPECT_EQ(lib.FSOUND_Stream_Open(file.c_str(), 305, 0, 0), 0u) << "no stream";
        const LvSoundHandle song = lib.FMUSIC_LoadSong(file.c_str());
        ASSERT_NE(song, 0u);
        EXPECT_EQ(lib.FSOUND_Stream_GetLengthMs(song), -1) << "songs have no length";
        EXPECT_EQ(lib.FMUSIC_IsPlaying(song), 0);
        // Drops what earlier cases left, so that the peak below belongs to this song alone.
        capture.frames.clear();
        ASSERT_EQ(lib.FMUSIC_PlaySong(song), 1);
        EXPECT_EQ(lib.FMUSIC_SetMasterVolume(song, 255), 1);
        for (int i = 0; i < 20; ++i)
            lib.FSOUND_Update();
        EXPECT_EQ(lib.FMUSIC_IsPlaying(song), 1);
        const int time = lib.FMUSIC_GetTime(song);
        // Twenty blocks turned into milliseconds: blocks of 1024 frames would give 20480 * 1000 /
        // 44100 = 464. The 1 ms of slack covers rounding.
        EXPECT_NEAR(time, 20 * lib.FSOUND_DSP_GetBufferLength() * 1000 / 44100, 1);
        EXPECT_GT(Peak(capture.frames), 1000) << "audible";

        // Paused, the time holds.
        EXPECT_EQ(lib.FMUSIC_SetPaused(song, 1), 1);
        EXPECT_EQ(lib.FMUSIC_GetPaused(song), 1);
        lib.FSOUND_Update();
        EXPECT_EQ(lib.FMUSIC_GetTime(song), time);
        lib.FMUSIC_SetPaused(song, 0);

        // Songs end: played once, not looped.
        int blocks = 0;
        // The limit turns a song that loops for ever into a failed check instead of a test that
        // hangs.
        while (lib.FMUSIC_IsPlaying(song) && blocks < 3000) {
            lib.FSOUND_Update();
            ++blocks;
        }
        EXPECT_LT(blocks, 3000);
        lib.FMUSIC_StopAllSongs();
        EXPECT_EQ(lib.FMUSIC_IsPlaying(song), 0);
        EXPECT_EQ(lib.FMUSIC_FreeSong(song), 1);
        // The first call ended the handle, so freeing it again is refused.
        EXPECT_EQ(lib.FMUSIC_FreeSong(song), 0);
    }
}

TEST_F(SoundSong, WhatCannotPlayAnswersZero)
{
    const std::string midi = write("tune.mid", TinyMidi());
    struct Case {
        const char *name;
        std::string file;
        const char *soundFont;
    };
    // The first two cases offer a valid MIDI file and vary the soundfont; the others keep the
    // default soundfont and vary the file. The WAV header is built with an explicit length because
    // it contains zero bytes, at which a plain C string would end.
    const Case cases[] = {
        {"MIDI without a soundfont", midi, "/nonexistent/none.sf2"},
        {"MIDI with a soundfont that is none", midi, LUMIVOX_SOUND_NOT_A_SOUNDFONT},
        {"garbage named .mid", write("garbage.mid", std::string(500, '\x5a')), nullptr},
        {"a WAV", write("tone.mid", std::string("RIFF\x24\0\0\0WAVE", 12)), nullptr},
        {"empty", write("empty.mod", {}), nullptr},
        {"a folder", dir.path().toStdString(), nullptr},
        {"missing", "/nonexistent/tune.mod", nullptr},
        {"internet", "http://127.0.0.1:1/tune.mid", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Set in every round, so the bad soundfonts of the first two cases do not carry over and
        // cause the later refusals.
        lib.SetSoundFont(c.soundFont);
        EXPECT_EQ(lib.FMUSIC_LoadSong(c.file.c_str()), 0u);
    }
    // The file refused twice above now loads, which shows that the soundfont was the reason and
    // that a failed load leaves no lasting damage. This needs a soundfont installed on the system.
    lib.SetSoundFont(nullptr);
    EXPECT_NE(lib.FMUSIC_LoadSong(midi.c_str()), 0u) << "with the system's soundfont";
}

TEST_F(SoundSong, VolumeAndStopAffectOnlyTheirSong)
{
    const LvSoundHandle song = lib.FMUSIC_LoadSong(write("a.mod", TinyModule()).c_str());
    ASSERT_NE(song, 0u);
    // Set before playing, so that not even the first block is audible and the peak can be exactly
    // 0.
    EXPECT_EQ(lib.FMUSIC_SetMasterVolume(song, 0), 1);
    lib.FMUSIC_PlaySong(song);
    for (int i = 0; i < 10; ++i)
        lib.FSOUND_Update();
    EXPECT_EQ(Peak(capture.frames), 0);
    EXPECT_EQ(lib.FMUSIC_StopSong(song), 1);
    EXPECT_EQ(lib.FMUSIC_IsPlaying(song), 0);
    // Played again, it starts from the beginning.
    lib.FMUSIC_PlaySong(song);
    // Read before any update: the ten blocks played earlier must not count.
    EXPECT_EQ(lib.FMUSIC_GetTime(song), 0);
}

// MIDI songs share one loaded soundfont, each with a synthesizer of its own:
// a song renders exactly as the first one did, nothing of
// the last song's notes or controllers left over.
TEST_F(SoundSong, MidiSongsOneAfterAnotherRenderTheSame)
{
    const std::string file = write("tune.mid", TinyMidi());
    std::vector<decltype(capture.frames)> renders;
    for (int round = 0; round < 3; ++round) {
        const LvSoundHandle song = lib.FMUSIC_LoadSong(file.c_str());
        ASSERT_NE(song, 0u);
        // Each render starts from an empty capture. The first two cover at most 20 blocks, the
        // third runs until the song ends or 3000 blocks have passed.
        capture.frames.clear();
        ASSERT_EQ(lib.FMUSIC_PlaySong(song), 1);
        // Freed while notes still sound the first two times.
        for (int i = 0; i < (round == 2 ? 3000 : 20) && lib.FMUSIC_IsPlaying(song); ++i)
            lib.FSOUND_Update();
        renders.push_back(capture.frames);
        EXPECT_EQ(lib.FMUSIC_FreeSong(song), 1);
    }
    ASSERT_GT(renders[0].size(), 0u);
    EXPECT_GT(Peak(renders[0]), 1000);
    EXPECT_EQ(renders[1], renders[0]);
    // The third render is longer, so only its beginning is compared. The size check must come
    // first, because std::equal reads as many samples from it as renders[0] holds.
    ASSERT_GE(renders[2].size(), renders[0].size());
    EXPECT_TRUE(std::equal(renders[0].begin(), renders[0].end(), renders[2].begin()));
}
