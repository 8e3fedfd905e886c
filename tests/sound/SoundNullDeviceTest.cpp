// The null output on a manual clock: real-time behaviour, deterministic.

#include "SoundTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sndfile.h>

using namespace lumivox::test;

namespace {

// Each test gets its own loaded library and a two-second 16-bit WAV in a temporary folder. The
// library is not initialised here: a test calls initNull itself, so it can name a capture file
// first.
class SoundNullDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(lib.loaded());
        file = (dir.path() + QStringLiteral("/tone.wav")).toStdString();
        SineSpec spec;
        spec.seconds = 2.0;
        ASSERT_TRUE(WriteSine(file, spec, SF_FORMAT_WAV | SF_FORMAT_PCM_16));
    }
    // The clock and the capture file are set before Init. An empty name is passed on as nullptr,
    // not as an empty string. The && chain stops at the first call that fails, so false can mean
    // that Init was never reached.
    bool initNull(const std::string &capture = {})
    {
        lib.SetManualClock(1);
        lib.SetCaptureFile(capture.empty() ? nullptr : capture.c_str());
        return lib.FSOUND_SetOutput(LVSOUND_OUTPUT_NULL) && lib.FSOUND_GetNumDrivers() > 0 &&
               lib.FSOUND_SetDriver(0) && lib.FSOUND_Init(44100, 32, 0);
    }

    SoundLibrary lib;
    QTemporaryDir dir;
    std::string file;
};

} // namespace

TEST_F(SoundNullDevice, PlaysForItsLengthOnTheClock)
{
    ASSERT_TRUE(initNull());
    const LvSoundHandle stream = lib.FSOUND_Stream_Open(file.c_str(), 305, 0, 0);
    const int channel = lib.FSOUND_Stream_Play(LVSOUND_FREE_CHANNEL, stream);
    ASSERT_GE(channel, 0);
    // No update needed, and nothing moves while the clock stands.
    lib.FSOUND_Update();
    EXPECT_EQ(lib.FSOUND_Stream_GetTime(stream), 0);
    lib.AdvanceClock(1000);
    EXPECT_TRUE(lib.FSOUND_IsPlaying(channel));
    EXPECT_NEAR(lib.FSOUND_Stream_GetTime(stream), 1000, 25);

    // Paused, the position holds while the clock runs.
    lib.FSOUND_SetPaused(channel, 1);
    const int held = lib.FSOUND_Stream_GetTime(stream);
    lib.AdvanceClock(500);
    EXPECT_EQ(lib.FSOUND_Stream_GetTime(stream), held);
    lib.FSOUND_SetPaused(channel, 0);

    // The paused 500 ms do not count: 1000 + 900 = 1900 ms have played, still short of the tone's
    // 2000. The next 200 ms would make 2100 and so cross the end.
    lib.AdvanceClock(900);
    EXPECT_TRUE(lib.FSOUND_IsPlaying(channel));
    lib.AdvanceClock(200);
    EXPECT_FALSE(lib.FSOUND_IsPlaying(channel));
    // Past the end, the position stays at the tone's length and does not follow the clock to 2100.
    EXPECT_NEAR(lib.FSOUND_Stream_GetTime(stream), 2000, 1);
}

TEST_F(SoundNullDevice, CaptureEqualsTheNonRealtimeMix)
{
    const std::string nullCapture = (dir.path() + QStringLiteral("/null.wav")).toStdString();
    const std::string offlineCapture = (dir.path() + QStringLiteral("/offline.wav")).toStdString();
    ASSERT_TRUE(initNull(nullCapture));
    const LvSoundHandle stream = lib.FSOUND_Stream_Open(file.c_str(), 305, 0, 0);
    const int channel = lib.FSOUND_Stream_Play(LVSOUND_FREE_CHANNEL, stream);
    lib.FSOUND_SetVolume(channel, 200);
    // This is half a second more than the tone lasts, so the comparison also covers its end and
    // what follows.
    lib.AdvanceClock(2500);
    lib.FSOUND_Close();

    SoundLibrary offline;
    offline.SetCaptureFile(offlineCapture.c_str());
    ASSERT_TRUE(offline.initNonRealtime());
    const LvSoundHandle other = offline.FSOUND_Stream_Open(file.c_str(), 305, 0, 0);
    offline.FSOUND_SetVolume(offline.FSOUND_Stream_Play(LVSOUND_FREE_CHANNEL, other), 200);
    // The same 2500 ms in whole blocks, rounded down: 110250 frames in blocks of 1024, for
    // example, would be 107 updates. The sizes are compared exactly below, so both outputs have to
    // render the same number of blocks.
    const int blocks = 2500 * 44100 / 1000 / offline.FSOUND_DSP_GetBufferLength();
    for (int i = 0; i < blocks; ++i)
        offline.FSOUND_Update();
    offline.FSOUND_Close();

    const Frames realtime = ReadWavFrames(nullCapture);
    const Frames nonRealtime = ReadWavFrames(offlineCapture);
    // ReadWavFrames gives an empty result for a file it cannot open, and two empty captures would
    // compare equal.
    ASSERT_FALSE(nonRealtime.empty());
    ASSERT_EQ(realtime.size(), nonRealtime.size());
    EXPECT_TRUE(realtime == nonRealtime);
    // Rules out two captures that agree only because both are silent.
    EXPECT_GT(Peak(realtime), 10000);
}
