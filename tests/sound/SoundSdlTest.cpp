// The real-time output through SDL2 (its dummy driver in tests).

#include "SoundTestSupport.h"
#include "support/WaitUntil.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cstdlib>
#include <thread>

using namespace lumivox::test;

namespace {

// Plays in real time, so the tone is 30 seconds long and does not run out while a test waits. Its
// 48000 Hz differ from the mixer's 44100, which makes every stream here go through a rate
// conversion.
class SoundSdl : public ::testing::Test {
protected:
    // Runs once, before the first fixture is built, because SDL reads the variable when its audio
    // starts. The last argument replaces a value already set in the environment.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void SetUp() override
    {
        ASSERT_TRUE(lib.loaded());
        file = (dir.path() + QStringLiteral("/tone.wav")).toStdString();
        SineSpec spec;
        spec.seconds = 30.0;
        spec.rate = 48000;
        ASSERT_TRUE(WriteSine(file, spec, SF_FORMAT_WAV | SF_FORMAT_PCM_16));
        // Output and driver are chosen before Init. A failed ASSERT in SetUp keeps the test body
        // from running, so the tests can rely on an open device.
        ASSERT_EQ(lib.FSOUND_SetOutput(LVSOUND_OUTPUT_AUTO), 1);
        ASSERT_GT(lib.FSOUND_GetNumDrivers(), 0);
        ASSERT_EQ(lib.FSOUND_SetDriver(0), 1);
        ASSERT_EQ(lib.FSOUND_Init(44100, 32, 0), 1);
    }

    SoundLibrary lib;
    QTemporaryDir dir;
    std::string file;
};

} // namespace

TEST_F(SoundSdl, OpenPlayPauseStop)
{
    const LvSoundHandle stream = lib.FSOUND_Stream_Open(file.c_str(), 305, 0, 0);
    ASSERT_NE(stream, 0u);
    EXPECT_EQ(lib.FSOUND_Stream_GetLengthMs(stream), 30000);
    const int channel = lib.FSOUND_Stream_Play(LVSOUND_FREE_CHANNEL, stream);
    ASSERT_GE(channel, 0);
    // This test never calls FSOUND_Update: the position has to move by the output's own running.
    // Waiting on a condition avoids guessing how soon the device starts.
    EXPECT_TRUE(waitUntil([&] { return lib.FSOUND_Stream_GetTime(stream) > 100; }));
    EXPECT_TRUE(lib.FSOUND_IsPlaying(channel));

    EXPECT_EQ(lib.FSOUND_SetPaused(channel, 1), 1);
    // Read after the pause and compared exactly 100 ms later, so the pause must have taken full
    // effect when SetPaused returns.
    const int held = lib.FSOUND_Stream_GetTime(stream);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(lib.FSOUND_Stream_GetTime(stream), held);
    EXPECT_EQ(lib.FSOUND_SetPaused(channel, 0), 1);
    EXPECT_TRUE(waitUntil([&] { return lib.FSOUND_Stream_GetTime(stream) > held; }));

    // A seek while playing goes on from the new place.
    EXPECT_EQ(lib.FSOUND_Stream_SetTime(stream, 20000), 1);
    EXPECT_TRUE(waitUntil([&] { return lib.FSOUND_Stream_GetTime(stream) > 20000; }));
    // Tells a seek to 20 seconds from a jump to the end at 30, and still leaves a slow machine
    // almost nine seconds.
    EXPECT_LT(lib.FSOUND_Stream_GetTime(stream), 29000);

    EXPECT_EQ(lib.FSOUND_Stream_Stop(stream), 1);
    EXPECT_FALSE(lib.FSOUND_IsPlaying(channel));
    EXPECT_EQ(lib.FSOUND_Stream_GetTime(stream), 0);
}

TEST_F(SoundSdl, CallsFromTwoThreadsWhilePlaying)
{
    std::vector<LvSoundHandle> streams;
    for (int i = 0; i < 4; ++i)
        streams.push_back(lib.FSOUND_Stream_Open(file.c_str(), 305, 0, 0));
    // Both threads go on until each has done its share of rounds.
    SharedRounds rounds({{"first thread", 200}, {"second thread", 200}});
    // Both threads go round the same four streams, starting one apart, and so keep meeting on
    // them. Results are ignored, as the other thread may have stopped or restarted the stream
    // between any two calls.
    auto worker = [&](std::size_t side) {
        int n = int(side);
        while (rounds.keepGoing()) {
            // The increment comes first for all later uses of n. When n becomes 15, the stream is
            // number 2, its channel is paused, the seek goes to 555 ms and the stream is stopped.
            const LvSoundHandle s = streams[static_cast<size_t>(n++ % 4)];
            const int channel = lib.FSOUND_Stream_Play(LVSOUND_FREE_CHANNEL, s);
            lib.FSOUND_SetVolume(channel, n % 256);
            lib.FSOUND_SetPaused(channel, n % 3 == 0);
            // The modulus keeps each target well inside the 30-second tone.
            lib.FSOUND_Stream_SetTime(s, (n * 37) % 25000);
            lib.FSOUND_Stream_GetTime(s);
            lib.FSOUND_IsPlaying(channel);
            if (n % 5 == 0)
                lib.FSOUND_Stream_Stop(s);
            if (n % 7 == 0)
                lib.FSOUND_StopSound(channel);
            rounds.count(side);
        }
    };
    std::thread a(worker, 0);
    std::thread b(worker, 1);
    a.join();
    b.join();
    EXPECT_TRUE(rounds.allDone()) << rounds.report();
    // After all the stops and restarts the four handles must still be valid. An Open that failed
    // above would also show here, since closing handle 0 gives 0.
    for (LvSoundHandle s : streams)
        EXPECT_EQ(lib.FSOUND_Stream_Close(s), 1);
}
