// Non-realtime mixing: what comes out of the DSP chain for what goes in.

#include "SoundTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>

using namespace lumivox::test;

namespace {

// Plays files, units and callback streams through a library that mixes one block per update, and
// compares the samples a capture unit collects with those that went in. The capture unit sits in
// the DSP chain at a priority of 300 or more and so sees the mixed output. The fixture supplies a
// loaded library and a temporary directory, but each test initialises the library itself, since
// the mixing rate differs between them.
class SoundMix : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(lib.loaded());
        ASSERT_TRUE(dir.isValid());
    }
    std::string path(const char *name) const { return (dir.path() + QLatin1Char('/') + QLatin1String(name)).toStdString(); }
    // Plays the file with a capture unit at priority 300 until it ends.
    int playCaptured(const std::string &file, CaptureUnit &capture, int volume = 255)
    {
        const LvSoundHandle stream = lib.FSOUND_Stream_Open(file.c_str(), 305, 0, 0);
        EXPECT_NE(stream, 0u);
        const LvSoundHandle unit = lib.FSOUND_DSP_Create(&CaptureUnit::callback, 300, &capture);
        lib.FSOUND_DSP_SetActive(unit, 1);
        const int channel = lib.FSOUND_Stream_Play(LVSOUND_FREE_CHANNEL, stream);
        EXPECT_GE(channel, 0);
        // Set after the start, because the channel number is only known then, but before the first
        // update mixes anything.
        if (volume != 255)
            lib.FSOUND_SetVolume(channel, volume);
        const int blocks = UpdateWhilePlaying(lib, channel, 10000);
        // The unit holds a pointer to the caller's capture, so it goes before the caller can drop
        // that object.
        lib.FSOUND_DSP_Free(unit);
        lib.FSOUND_Stream_Close(stream);
        return blocks;
    }

    SoundLibrary lib;
    QTemporaryDir dir;
};

// Largest difference of two signals where the second may be shifted by up
// to maxLag frames either way (a resampler's filter moves its output a little).
int BestAlignedError(const Frames &expected, const Frames &actual, size_t from, size_t to, int maxLag)
{
    // Starts above any possible difference, so the first lag tried always replaces it.
    int best = INT32_MAX;
    for (int lag = -maxLag; lag <= maxLag; ++lag) {
        int worst = 0;
        for (size_t i = from; i < to; ++i) {
            // from has to be at least maxLag, or the first frames would get a negative index. The
            // caller passes 100 with a lag of 4, so the lowest index is 96.
            const size_t at = static_cast<size_t>(static_cast<long>(i) + lag);
            if (at * 2 + 1 >= actual.size())
                break;
            // Only the left side is compared; the caller has already checked that both sides
            // agree.
            worst = std::max(worst, std::abs(expected[i * 2] - actual[at * 2]));
        }
        // The worst frame counts within one lag, and the best lag counts overall: worst errors of
        // 900, 12 and 700 for three lags give 12.
        best = std::min(best, worst);
    }
    return best;
}

} // namespace

TEST_F(SoundMix, SineComesOutAsItWentIn)
{
    struct Case {
        const char *name;
        int fileRate;
        int channels;
        int format;
        int tolerance; // in int16 steps
    };
    const Case cases[] = {
        {"same rate, stereo WAV: bit for bit", 44100, 2, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0},
        {"mono FLAC: both sides", 44100, 1, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 0},
        {"48 kHz WAV resampled to 44.1 kHz", 48000, 2, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 16},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A library of its own for each case, so that no channel or unit of the previous case adds
        // to the mix.
        SoundLibrary fresh;
        ASSERT_TRUE(fresh.initNonRealtime(44100));
        // All cases share this name, so the extension does not tell WAV from FLAC; the content has
        // to.
        const std::string file = path("sine.snd");
        SineSpec spec;
        spec.rate = c.fileRate;
        spec.channels = c.channels;
        ASSERT_TRUE(WriteSine(file, spec, c.format));

        CaptureUnit capture;
        const LvSoundHandle stream = fresh.FSOUND_Stream_Open(file.c_str(), 305, 0, 0);
        ASSERT_NE(stream, 0u);
        const LvSoundHandle unit = fresh.FSOUND_DSP_Create(&CaptureUnit::callback, 300, &capture);
        fresh.FSOUND_DSP_SetActive(unit, 1);
        const int channel = fresh.FSOUND_Stream_Play(LVSOUND_FREE_CHANNEL, stream);
        ASSERT_GE(channel, 0);
        ASSERT_LT(UpdateWhilePlaying(fresh, channel, 1000), 1000);

        SineSpec expectedSpec = spec;
        // The reference is the same sine computed directly at the mixing rate and in stereo,
        // whatever the file holds. For the 48 kHz case it is therefore what an ideal resampler
        // would give.
        expectedSpec.rate = 44100;
        expectedSpec.channels = 2;
        const Frames expected = SineFrames(expectedSpec);
        // Up to 128 frames may be missing at the end, at two samples a frame.
        ASSERT_GE(capture.frames.size(), expected.size() - 2 * 128);
        // Left and right agree.
        for (size_t i = 0; i + 1 < capture.frames.size(); i += 2)
            ASSERT_EQ(capture.frames[i], capture.frames[i + 1]) << "frame " << i / 2;
        const size_t frames = expected.size() / 2;
        if (c.tolerance == 0) {
            for (size_t i = 0; i < expected.size(); ++i)
                ASSERT_EQ(capture.frames[i], expected[i]) << "sample " << i;
        } else {
            // The first 100 and last 200 frames are left out, where a resampling filter reaches
            // beyond the signal.
            EXPECT_LE(BestAlignedError(expected, capture.frames, 100, frames - 200, 4), c.tolerance);
        }
        // Behind the end: silence, not a second round.
        EXPECT_EQ(Peak(capture.frames, expected.size() + 1024), 0);
    }
}

TEST_F(SoundMix, VolumeScalesTheChannel)
{
    ASSERT_TRUE(lib.initNonRealtime());
    const std::string file = path("sine.wav");
    ASSERT_TRUE(WriteSine(file, {}, SF_FORMAT_WAV | SF_FORMAT_PCM_16));
    // Measured on the generated sine, so the expected peaks follow the default spec.
    const int inputPeak = Peak(SineFrames({}));
    struct Case {
        int volume;
        double ratio;
    };
    for (const Case c : {Case{128, 128.0 / 255}, Case{64, 64.0 / 255}, Case{0, 0.0}}) {
        SCOPED_TRACE(c.volume);
        CaptureUnit capture;
        playCaptured(file, capture, c.volume);
        // Set right after the start, the volume holds from the first frame:
        // no burst at full volume before it.
        const int peak = Peak(capture.frames, 0);
        // The margin is one percent of the input peak plus one step for rounding. With an input
        // peak of 20000, volume 128 would have to give about 10039, within 201.
        EXPECT_NEAR(peak, inputPeak * c.ratio, inputPeak * 0.01 + 1);
        lib.FSOUND_StopSound(LVSOUND_ALL_CHANNELS);
    }
}

namespace {
// Shared by all stamps of a test, so that the order across units can be seen.
struct OrderLog {
    std::vector<int> order;
};
// One unit's identity and what it saw. A non-empty replacement also serves as the switch that
// makes the unit hand on its own buffer instead of writing into the one it got.
struct Stamp {
    OrderLog *log;
    int id;
    std::int16_t value;
    std::vector<std::int16_t> seen;
    std::vector<std::int16_t> replacement;
};
// Logs its turn and the first sample it receives, then passes its value on in one of two ways: a
// whole buffer filled with it, or just the first sample changed in place.
void *StampUnit(void *, void *destination, int frames, void *user)
{
    auto *stamp = static_cast<Stamp *>(user);
    stamp->log->order.push_back(stamp->id);
    auto *samples = static_cast<std::int16_t *>(destination);
    stamp->seen.push_back(samples[0]);
    if (!stamp->replacement.empty()) {
        stamp->replacement.assign(static_cast<size_t>(frames) * 2, stamp->value);
        // The returned buffer is read after this call ends, so it lives in the stamp and not on
        // the stack.
        return stamp->replacement.data();
    }
    samples[0] = stamp->value;
    return destination;
}
} // namespace

TEST_F(SoundMix, UnitsRunByAscendingPriorityAndHandOnTheirBuffer)
{
    ASSERT_TRUE(lib.initNonRealtime());
    OrderLog log;
    Stamp late{&log, 500, 0, {}, {}};
    Stamp early{&log, 100, 1234, {}, {1}}; // hands on a buffer of its own
    Stamp inactive{&log, 50, 0, {}, {}};
    CaptureUnit capture;
    // Created before the earlier unit, so creation order alone would give 500, 100.
    const LvSoundHandle lateUnit = lib.FSOUND_DSP_Create(&StampUnit, 500, &late);
    const LvSoundHandle earlyUnit = lib.FSOUND_DSP_Create(&StampUnit, 100, &early);
    // Never activated; with the lowest priority it would come first in the log if it ran.
    lib.FSOUND_DSP_Create(&StampUnit, 50, &inactive);
    const LvSoundHandle last = lib.FSOUND_DSP_Create(&CaptureUnit::callback, 1000, &capture);
    lib.FSOUND_DSP_SetActive(lateUnit, 1);
    lib.FSOUND_DSP_SetActive(earlyUnit, 1);
    lib.FSOUND_DSP_SetActive(last, 1);
    lib.FSOUND_Update();
    EXPECT_EQ(log.order, (std::vector<int>{100, 500}));
    // The later unit sees what the earlier one handed on.
    EXPECT_EQ(late.seen, std::vector<std::int16_t>{1234});
    // The later unit overwrote sample 0 with its 0, so sample 1 is the one that still shows the
    // earlier unit's buffer.
    EXPECT_EQ(capture.frames.at(1), 1234);
    EXPECT_EQ(lib.FSOUND_DSP_GetActive(lateUnit), 1);
    lib.FSOUND_DSP_Free(lateUnit);
    // A freed handle answers as inactive.
    EXPECT_EQ(lib.FSOUND_DSP_GetActive(lateUnit), 0);
}

TEST_F(SoundMix, EveryUpdateMixesOneBlockEvenWithNothingPlaying)
{
    ASSERT_TRUE(lib.initNonRealtime(4000));
    const int block = lib.FSOUND_DSP_GetBufferLength();
    EXPECT_GT(block, 0);
    // A power of two shares no bit with the number below it: 1024 & 1023 is 0, while 1000 & 999 is
    // 992.
    EXPECT_EQ(block & (block - 1), 0) << "a power of two";
    EXPECT_EQ(lib.FSOUND_GetMixer(), 6);
    CaptureUnit capture;
    lib.FSOUND_DSP_SetActive(lib.FSOUND_DSP_Create(&CaptureUnit::callback, 300, &capture), 1);
    for (int i = 0; i < 5; ++i)
        lib.FSOUND_Update();
    EXPECT_EQ(capture.blocks, 5);
    // Two samples for each frame of the five blocks.
    EXPECT_EQ(capture.frames.size(), static_cast<size_t>(5 * block * 2));
    EXPECT_EQ(Peak(capture.frames), 0);
}

TEST_F(SoundMix, ReportedMixerAlwaysHasFourByteFrames)
{
    for (int asked : {4, 0, 5, 6, 1}) {
        SCOPED_TRACE(asked);
        lib.FSOUND_SetMixer(asked);
        const int mixer = lib.FSOUND_GetMixer();
        // 4, 0 and 5 are asked for but are not accepted as answers, so the library has to report
        // another mixer for them.
        EXPECT_TRUE(mixer == 1 || mixer == 2 || mixer == 3 || mixer == 6 || mixer == 7) << mixer;
    }
}

TEST_F(SoundMix, UserStreamIsMixedFromItsCallback)
{
    ASSERT_TRUE(lib.initNonRealtime());
    struct Source {
        int calls = 0;
        static int fill(LvSoundHandle, void *buffer, int bytes, void *user)
        {
            auto *self = static_cast<Source *>(user);
            auto *samples = static_cast<std::int16_t *>(buffer);
            // The size comes in bytes: 4096 make 2048 samples, or 1024 stereo frames.
            for (int i = 0; i < bytes / 2; ++i)
                samples[i] = 1000;
            // Returns 1 three times and 0 on the fourth call. The block filled by that last call
            // is still heard.
            return ++self->calls < 4; // four blocks, then the end
        }
    } source;
    const LvSoundHandle stream = lib.FSOUND_Stream_Create(&Source::fill, 4096,
        LVSOUND_MODE_16BITS | LVSOUND_MODE_STEREO | LVSOUND_MODE_SIGNED, 44100, &source);
    ASSERT_NE(stream, 0u);
    // A stream fed by a callback has no length known beforehand.
    EXPECT_EQ(lib.FSOUND_Stream_GetLengthMs(stream), -1);
    CaptureUnit capture;
    lib.FSOUND_DSP_SetActive(lib.FSOUND_DSP_Create(&CaptureUnit::callback, 300, &capture), 1);
    const int channel = lib.FSOUND_Stream_Play(LVSOUND_FREE_CHANNEL, stream);
    EXPECT_LT(UpdateWhilePlaying(lib, channel, 100), 100);
    EXPECT_EQ(source.calls, 4);
    EXPECT_EQ(capture.frames.at(0), 1000);
    // Four blocks of 1024 frames came through, then nothing more.
    EXPECT_EQ(Peak(capture.frames, 0, 4 * 1024 * 2), 1000);
    EXPECT_EQ(Peak(capture.frames, 4 * 1024 * 2), 0);
}
