// Stream lengths, positions, seeking, ends and handles.

#include "SoundTestSupport.h"

#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sndfile.h>

using namespace lumivox::test;

namespace {

// Time moves only through FSOUND_Update, one block per call, so tests turn counts of updates into
// expected positions. block and blockMs are read after Init, when the buffer length is settled.
class SoundStream : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(lib.loaded());
        ASSERT_TRUE(lib.initNonRealtime());
        block = lib.FSOUND_DSP_GetBufferLength();
        // One block in milliseconds, rounded up for use as a tolerance: 1024 frames are 23.2 ms,
        // which gives 23 + 1 = 24.
        blockMs = block * 1000 / 44100 + 1;
    }
    std::string path(const std::string &name) const
    {
        return (dir.path() + QLatin1Char('/')).toStdString() + name;
    }

    SoundLibrary lib;
    QTemporaryDir dir;
    int block = 0;
    int blockMs = 0;
};

// How to write one test file, the mode to open it with, and how far its reported length may be
// off. vbr matters only for MP3, since WriteSine ignores it for other formats.
struct FileCase {
    const char *name;
    int format;
    bool vbr;
    unsigned mode;
    int rate;
    int lengthTolerance; // ms
};

// The rates differ on purpose: 48000 and 22050 have to give the same times as the mixer's own
// 44100. The lossless formats must report their length to the millisecond.
const FileCase kFiles[] = {
    {"wav.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, false, 305, 44100, 0},
    {"flac.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, false, 305, 48000, 0},
    {"ogg.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, false, 305, 44100, 1},
    {"aiff.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, false, 305, 22050, 0},
    {"cbr.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, false, 131377, 44100, 30},
    {"vbr.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, true, 131377, 44100, 30},
};

} // namespace

TEST_F(SoundStream, LengthPositionAndEndPerFormat)
{
    for (const FileCase &c : kFiles) {
        SCOPED_TRACE(c.name);
        const std::string file = path(c.name);
        SineSpec spec;
        spec.rate = c.rate;
        spec.seconds = 3.0;
        // The file is complete and closed before the library opens it.
        ASSERT_TRUE(WriteSine(file, spec, c.format, c.vbr));
        const LvSoundHandle stream = lib.FSOUND_Stream_Open(file.c_str(), c.mode, 0, 0);
        ASSERT_NE(stream, 0u);
        EXPECT_EQ(lib.FSOUND_Sample_SetMode(stream, 1), 1);
        EXPECT_NEAR(lib.FSOUND_Stream_GetLengthMs(stream), 3000, c.lengthTolerance);

        const int channel = lib.FSOUND_Stream_Play(LVSOUND_FREE_CHANNEL, stream);
        ASSERT_GE(channel, 0);
        for (int i = 0; i < 20; ++i)
            lib.FSOUND_Update();
        // For blocks of 1024 frames the expected position is 464 ms, give or take 24.
        EXPECT_NEAR(lib.FSOUND_Stream_GetTime(stream), 20 * block * 1000 / 44100, blockMs);

        // Seeking: the position is where it was set, and playing goes on from there.
        EXPECT_EQ(lib.FSOUND_Stream_SetTime(stream, 2000), 1);
        // Exact, because no block has been mixed since the seek.
        EXPECT_EQ(lib.FSOUND_Stream_GetTime(stream), 2000);
        lib.FSOUND_Update();
        EXPECT_NEAR(lib.FSOUND_Stream_GetTime(stream), 2000 + block * 1000 / 44100, blockMs);

        // To the end, and never round again.
        const int blocks = UpdateWhilePlaying(lib, channel, 1000);
        EXPECT_LT(blocks, 1000);
        EXPECT_FALSE(lib.FSOUND_IsPlaying(channel));
        EXPECT_NEAR(lib.FSOUND_Stream_GetTime(stream), 3000, c.lengthTolerance + blockMs);
        // The position at the end must be final: ten more updates may neither move it nor start
        // the stream over.
        const int end = lib.FSOUND_Stream_GetTime(stream);
        for (int i = 0; i < 10; ++i)
            lib.FSOUND_Update();
        EXPECT_EQ(lib.FSOUND_Stream_GetTime(stream), end);
        EXPECT_EQ(lib.FSOUND_Stream_Close(stream), 1);
    }
}

// A variable bitrate means that file size alone does not give the length, so the 30 ms allowed
// over ten seconds ask for more than an estimate.
TEST_F(SoundStream, AccurateModeGivesExactVbrLength)
{
    const std::string file = path("long-vbr.mp3");
    SineSpec spec;
    spec.seconds = 10.0;
    spec.frequency = 1234.5;
    ASSERT_TRUE(WriteSine(file, spec, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, true));
    const LvSoundHandle stream = lib.FSOUND_Stream_Open(file.c_str(), 131377, 0, 0);
    ASSERT_NE(stream, 0u);
    EXPECT_NEAR(lib.FSOUND_Stream_GetLengthMs(stream), 10000, 30);
    // Sample-exact seeking near the end lands where asked.
    EXPECT_EQ(lib.FSOUND_Stream_SetTime(stream, 9500), 1);
    const int channel = lib.FSOUND_Stream_Play(LVSOUND_FREE_CHANNEL, stream);
    const int blocks = UpdateWhilePlaying(lib, channel, 1000);
    // The time played after the seek must be what was left, 500 ms. The count is in whole blocks:
    // 22050 frames in blocks of 1024 take 22 updates, or 510 ms, which is why blockMs is added to
    // the tolerance.
    EXPECT_NEAR(blocks * block * 1000 / 44100, 500, 30 + blockMs);
}

TEST_F(SoundStream, SeeksForwardAndBackPlayTheFramesThatPlayingThroughPlays)
{
    // Files are read through a buffer of their own: seeks far ahead, back
    // behind what is buffered and a little way within it must all land on
    // the frames a play from the start gives at that time.
    struct SeekCase {
        const char *name;
        int format;
        unsigned mode;
        int tolerance; // per sample
    };
    // WAV and FLAC must match sample for sample. MP3 may differ by 2, as its decoded samples need
    // not be identical after a seek.
    const SeekCase cases[] = {
        {"seek.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 305, 0},
        {"seek.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 305, 0},
        {"seek.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 131377, 2},
    };
    for (const SeekCase &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = path(c.name);
        SineSpec spec;
        spec.seconds = 3.0;
        spec.frequency = 1234.5; // repeats only every 29 400 frames
        ASSERT_TRUE(WriteSine(file, spec, c.format));
        const LvSoundHandle stream = lib.FSOUND_Stream_Open(file.c_str(), c.mode, 0, 0);
        ASSERT_NE(stream, 0u);
        CaptureUnit capture;
        const LvSoundHandle unit = lib.FSOUND_DSP_Create(&CaptureUnit::callback, 300, &capture);
        lib.FSOUND_DSP_SetActive(unit, 1);
        const int channel = lib.FSOUND_Stream_Play(LVSOUND_FREE_CHANNEL, stream);
        // The reference has to be the whole tone. A play cut off by the limit would leave later
        // seeks with nothing to compare to.
        ASSERT_LT(UpdateWhilePlaying(lib, channel, 1000), 1000);
        const Frames whole = capture.frames;

        // Played a second time, so the seeks below happen on a running stream that starts again
        // from the beginning.
        ASSERT_GE(lib.FSOUND_Stream_Play(LVSOUND_FREE_CHANNEL, stream), 0);
        // In turn: far ahead, far back, a short hop, almost to the start, and close to the end.
        for (const int ms : {2500, 1200, 1210, 100, 2900}) {
            SCOPED_TRACE(ms);
            ASSERT_EQ(lib.FSOUND_Stream_SetTime(stream, ms), 1);
            capture.frames.clear();
            lib.FSOUND_Update();
            // Index of the first sample at that time, two per frame: 2500 ms are 110250 frames, so
            // index 220500. Each time is a multiple of 10 ms, which is exactly 441 frames, so
            // nothing is rounded.
            const size_t from = static_cast<size_t>(ms) * 44100 / 1000 * 2;
            // Near the end the reference may hold less than a full block; only what both have is
            // compared.
            const size_t count = std::min(capture.frames.size(), whole.size() - from);
            int worst = 0;
            for (size_t i = 0; i < count; ++i)
                worst = std::max(worst, std::abs(capture.frames[i] - whole[from + i]));
            EXPECT_LE(worst, c.tolerance);
        }
        // The unit points to capture, which lives only for this round of the loop, so it has to go
        // before the next update.
        lib.FSOUND_DSP_Free(unit);
        lib.FSOUND_Stream_Close(stream);
    }
}

TEST_F(SoundStream, StopRefusesTheOldChannelAndRewinds)
{
    const std::string file = path("stop.wav");
    ASSERT_TRUE(WriteSine(file, {}, SF_FORMAT_WAV | SF_FORMAT_PCM_16));
    const LvSoundHandle stream = lib.FSOUND_Stream_Open(file.c_str(), 305, 0, 0);
    const int channel = lib.FSOUND_Stream_Play(LVSOUND_FREE_CHANNEL, stream);
    lib.FSOUND_Update();
    EXPECT_EQ(lib.FSOUND_SetPaused(channel, 1), 1);
    EXPECT_EQ(lib.FSOUND_GetPaused(channel), 1);
    EXPECT_EQ(lib.FSOUND_Stream_Stop(stream), 1);
    // From here the channel number is dead: each call with it answers 0, even StopSound. The pause
    // set above went with it, so GetPaused gives 0 too.
    EXPECT_EQ(lib.FSOUND_IsPlaying(channel), 0);
    EXPECT_EQ(lib.FSOUND_SetVolume(channel, 100), 0);
    EXPECT_EQ(lib.FSOUND_SetPaused(channel, 0), 0);
    EXPECT_EQ(lib.FSOUND_GetPaused(channel), 0);
    EXPECT_EQ(lib.FSOUND_StopSound(channel), 0);
    EXPECT_EQ(lib.FSOUND_Stream_GetTime(stream), 0);
    // Playing again gets a new channel, unpaused; the old handle stays refused
    // even where the same slot is reused.
    const int again = lib.FSOUND_Stream_Play(LVSOUND_FREE_CHANNEL, stream);
    ASSERT_GE(again, 0);
    EXPECT_NE(again, channel);
    EXPECT_EQ(lib.FSOUND_GetPaused(again), 0);
    EXPECT_EQ(lib.FSOUND_IsPlaying(again), 1);
    EXPECT_EQ(lib.FSOUND_IsPlaying(channel), 0);
}

TEST_F(SoundStream, StaleAndForeignHandlesFailHarmlessly)
{
    const std::string file = path("handles.wav");
    ASSERT_TRUE(WriteSine(file, {}, SF_FORMAT_WAV | SF_FORMAT_PCM_16));
    const LvSoundHandle stream = lib.FSOUND_Stream_Open(file.c_str(), 305, 0, 0);
    ASSERT_NE(stream, 0u);
    // The callback would write through the null user pointer. That is fine only because this unit
    // is never activated and so never called.
    const LvSoundHandle unit = lib.FSOUND_DSP_Create(&CaptureUnit::callback, 300, nullptr);
    ASSERT_NE(unit, 0u);
    EXPECT_EQ(lib.FSOUND_Stream_Close(stream), 1);
    // The freed slot is taken again: the old id must not reach the new stream.
    const LvSoundHandle next = lib.FSOUND_Stream_Open(file.c_str(), 305, 0, 0);
    ASSERT_NE(next, 0u);
    EXPECT_NE(next, stream);
    // In turn: zero, a closed stream, a live handle of another kind, all bits set, and the number
    // after a live one.
    const LvSoundHandle bad[] = {0u, stream, unit, 0xFFFFFFFFu, next + 1};
    // Refusals differ by call: length and Play answer -1, where 0 could be a real value, and the
    // rest answer 0.
    for (LvSoundHandle h : bad) {
        SCOPED_TRACE(h);
        EXPECT_EQ(lib.FSOUND_Stream_GetLengthMs(h), -1);
        EXPECT_EQ(lib.FSOUND_Stream_Play(LVSOUND_FREE_CHANNEL, h), -1);
        EXPECT_EQ(lib.FSOUND_Stream_SetTime(h, 10), 0);
        EXPECT_EQ(lib.FSOUND_Stream_Stop(h), 0);
        EXPECT_EQ(lib.FSOUND_Stream_Close(h), 0);
        EXPECT_EQ(lib.FSOUND_Sample_SetMode(h, 1), 0);
        EXPECT_EQ(lib.FMUSIC_PlaySong(h), 0);
        EXPECT_EQ(lib.FMUSIC_GetTime(h), 0);
    }
    lib.FSOUND_DSP_Free(next); // a stream id is no unit
    // The length of the default SineSpec tone, which proves that the stream survived the DSP_Free
    // with its id.
    EXPECT_EQ(lib.FSOUND_Stream_GetLengthMs(next), 1000);
    // Every Play in this test was refused, so no channel number can be playing, however plausible
    // it looks.
    for (int channel : {-1, 0, 5, 4096, 123456789})
        EXPECT_EQ(lib.FSOUND_IsPlaying(channel), 0) << channel;
    // Close drops every handle.
    lib.FSOUND_Close();
    EXPECT_EQ(lib.FSOUND_Stream_GetLengthMs(next), -1);
    EXPECT_EQ(lib.FSOUND_DSP_GetActive(unit), 0);
    EXPECT_EQ(lib.FSOUND_Stream_Open(file.c_str(), 305, 0, 0), 0u) << "not open before Init";
}
