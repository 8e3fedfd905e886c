// Every file sounds as its own decoder says: float and lossy formats at
// their real level and saturated, any channel layout down-mixed to stereo,
// other rates converted without aliases or images, absurd rates refused.
// The files are written here with libsndfile and read back through it as
// the reference.

#include "SoundTestSupport.h"

#include "support/NamedPipe.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <functional>
#include <unistd.h>

using namespace lumivox::test;

namespace {

// Interleaved double frames of `channels` written in format; false when
// this libsndfile cannot write it.
bool WriteFrames(const std::string &fileName, int rate, int channels, int format, const std::vector<double> &frames)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    if (!sf_format_check(&info))
        return false;
    SNDFILE *file = sf_open(fileName.c_str(), SFM_WRITE, &info);
    if (!file)
        return false;
    const sf_count_t count = static_cast<sf_count_t>(frames.size()) / channels;
    const sf_count_t written = sf_writef_double(file, frames.data(), count);
    sf_close(file);
    return written == count;
}

// seconds of frames whose channel c is signal(c, t).
std::vector<double> Generate(int rate, int channels, double seconds, const std::function<double(int, double)> &signal)
{
    const auto count = static_cast<size_t>(std::lround(rate * seconds));
    std::vector<double> frames(count * channels);
    for (size_t i = 0; i < count; ++i)
        for (int c = 0; c < channels; ++c)
            frames[i * channels + c] = signal(c, static_cast<double>(i) / rate);
    return frames;
}

// The reference: the whole file through sf_readf_float.
std::vector<float> ReadFloats(const std::string &fileName, int *channels)
{
    SF_INFO info{};
    SNDFILE *file = sf_open(fileName.c_str(), SFM_READ, &info);
    if (!file)
        return {};
    std::vector<float> out;
    std::vector<float> block(4096 * static_cast<size_t>(info.channels));
    sf_count_t got;
    while ((got = sf_readf_float(file, block.data(), 4096)) > 0)
        out.insert(out.end(), block.begin(), block.begin() + got * info.channels);
    sf_close(file);
    *channels = info.channels;
    return out;
}

// Plays the file through a fresh library mixing at rate; the stereo frames
// that came out.
Frames Play(const std::string &fileName, int rate)
{
    SoundLibrary lib;
    EXPECT_TRUE(lib.initNonRealtime(rate));
    CaptureUnit capture;
    const LvSoundHandle stream = lib.FSOUND_Stream_Open(fileName.c_str(), 305, 0, 0);
    EXPECT_NE(stream, 0u);
    if (!stream)
        return {};
    const LvSoundHandle unit = lib.FSOUND_DSP_Create(&CaptureUnit::callback, 300, &capture);
    lib.FSOUND_DSP_SetActive(unit, 1);
    const int channel = lib.FSOUND_Stream_Play(LVSOUND_FREE_CHANNEL, stream);
    EXPECT_GE(channel, 0);
    EXPECT_LT(UpdateWhilePlaying(lib, channel, 20000), 20000);
    lib.FSOUND_DSP_Free(unit);
    lib.FSOUND_Stream_Close(stream);
    return capture.frames;
}

double Db(double ratio) { return 20 * std::log10(ratio + 1e-30); }

// Level of one frequency in one side of frames [from, from + count), in
// dBFS (Goertzel; whole periods in the range, so no window is needed).
double ToneDbfs(const Frames &frames, int side, size_t from, size_t count, double frequency, int rate)
{
    const double coefficient = 2 * std::cos(2 * M_PI * frequency / rate);
    double s1 = 0, s2 = 0;
    for (size_t i = from; i < from + count; ++i) {
        const double s = frames[i * 2 + side] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    const double power = std::max(0.0, s1 * s1 + s2 * s2 - coefficient * s1 * s2);
    return Db(2 * std::sqrt(power) / static_cast<double>(count) / 32768.0);
}

class SoundFormats : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    std::string path(const std::string &name) const { return (dir.path() + QLatin1Char('/')).toStdString() + name; }
    QTemporaryDir dir;
};

} // namespace

TEST_F(SoundFormats, EveryFormatKeepsItsLevel)
{
    struct Case {
        const char *name;
        int format;
        int rate;
    };
    const Case cases[] = {
        {"float32.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100},  {"float64.wav", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 44100},
        {"float.aiff", SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 44100},  {"pcm8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 44100},
        {"pcm24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 44100},   {"pcm32.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 44100},
        {"vorbis.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100}, {"opus.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Left and right at different levels: a swap or a loss shows.
        const auto frames = Generate(c.rate, 2, 1.0, [](int side, double t) {
            return (side == 0 ? 0.5 : 0.2) * std::sin(2 * M_PI * 441 * t);
        });
        ASSERT_TRUE(WriteFrames(path(c.name), c.rate, 2, c.format, frames));
        int channels = 0;
        const std::vector<float> reference = ReadFloats(path(c.name), &channels);
        ASSERT_EQ(channels, 2);
        const size_t count = reference.size() / 2;
        const Frames out = Play(path(c.name), c.rate);
        ASSERT_GE(out.size(), count * 2);
        for (int side = 0; side < 2; ++side) {
            double refPeak = 0, refSquares = 0, outPeak = 0, outSquares = 0;
            for (size_t i = 0; i < count; ++i) {
                const double r = reference[i * 2 + side];
                const double o = out[i * 2 + side] / 32768.0;
                refPeak = std::max(refPeak, std::abs(r));
                outPeak = std::max(outPeak, std::abs(o));
                refSquares += r * r;
                outSquares += o * o;
            }
            EXPECT_NEAR(Db(outPeak / refPeak), 0.0, 0.01) << "side " << side << ", peak " << Db(outPeak) << " dBFS";
            EXPECT_NEAR(Db(std::sqrt(outSquares / refSquares)), 0.0, 0.01) << "side " << side;
        }
    }
}

TEST_F(SoundFormats, LossyOvershootSaturatesInsteadOfWrapping)
{
    // Squares at -0.1 dBFS: the codecs' ringing goes beyond full scale.
    const double amplitude = std::pow(10.0, -0.1 / 20);
    struct Case {
        const char *name;
        int format;
        int rate;
    };
    for (const Case &c : {Case{"square.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100},
                          Case{"square.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000}}) {
        SCOPED_TRACE(c.name);
        const auto frames = Generate(c.rate, 1, 2.0, [&](int, double t) {
            return std::sin(2 * M_PI * 110 * t) >= 0 ? amplitude : -amplitude;
        });
        ASSERT_TRUE(WriteFrames(path(c.name), c.rate, 1, c.format, frames));
        int channels = 0;
        const std::vector<float> reference = ReadFloats(path(c.name), &channels);
        ASSERT_EQ(channels, 1);
        const Frames out = Play(path(c.name), c.rate);
        ASSERT_GE(out.size(), reference.size() * 2);
        int beyond = 0, wrapped = 0, off = 0;
        for (size_t i = 0; i < reference.size(); ++i) {
            const double r = reference[i];
            beyond += std::abs(r) > 1.0;
            if (std::abs(r) > 0.5 && (r > 0) != (out[i * 2] > 0))
                ++wrapped;
            const double expected = std::clamp(r * 32768.0, -32768.0, 32767.0);
            off += std::abs(expected - out[i * 2]) > 1.0;
        }
        EXPECT_GT(beyond, 0) << "the fixture no longer overshoots";
        EXPECT_EQ(wrapped, 0);
        EXPECT_EQ(off, 0);
    }
}

TEST_F(SoundFormats, OtherRatesComeOutWithoutAliasesOrImages)
{
    constexpr int kMixRate = 44100;
    constexpr double kNyquist = kMixRate / 2.0;
    struct Case {
        int rate;
        std::vector<double> aboveNyquist; // tones the output cannot hold
    };
    const Case cases[] = {{8000, {}}, {11025, {}}, {22050, {}}, {44100, {}}, {48000, {23000}}, {96000, {30000, 40000}}};
    const double inBand = 3000;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz");
        const auto frames = Generate(c.rate, 1, 2.0, [&](int, double t) {
            double v = 0.5 * std::sin(2 * M_PI * inBand * t);
            for (double f : c.aboveNyquist)
                v += 0.2 * std::sin(2 * M_PI * f * t);
            return v;
        });
        const std::string file = path("tone" + std::to_string(c.rate) + ".wav");
        ASSERT_TRUE(WriteFrames(file, c.rate, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, frames));
        const Frames out = Play(file, kMixRate);
        ASSERT_GE(out.size(), static_cast<size_t>(kMixRate) * 2 * 2 - 2 * 2);
        // One second from the middle: whole periods of every frequency.
        const size_t from = kMixRate / 2;
        const size_t count = kMixRate;
        EXPECT_NEAR(ToneDbfs(out, 0, from, count, inBand, kMixRate), Db(0.5), 0.05);

        // Where the tones would fold to: images k × rate ± f of the
        // in-band tone up to the output's Nyquist, aliases of the others.
        std::vector<double> unwanted;
        if (c.rate < kMixRate) {
            for (int k = 1; k * c.rate - inBand <= kNyquist; ++k)
                for (double image : {k * c.rate - inBand, k * c.rate + inBand})
                    if (image <= kNyquist)
                        unwanted.push_back(image);
        }
        for (double f : c.aboveNyquist)
            unwanted.push_back(kMixRate - f > 0 ? kMixRate - f : f - kMixRate);
        for (double f : unwanted)
            for (int side = 0; side < 2; ++side)
                EXPECT_LT(ToneDbfs(out, side, from, count, f, kMixRate), -100.0) << f << " Hz, side " << side;
    }
}

TEST_F(SoundFormats, EveryChannelOfFivePointOneIsHeardOnItsSide)
{
    // WAV order: L R C LFE Ls Rs. Centre and surrounds at -3 dB, LFE dropped.
    const double h = std::sqrt(0.5);
    const struct {
        const char *name;
        double left, right;
    } expected[6] = {{"L", 1, 0}, {"R", 0, 1}, {"C", h, h}, {"LFE", 0, 0}, {"Ls", h, 0}, {"Rs", 0, h}};
    for (int only = 0; only < 6; ++only) {
        SCOPED_TRACE(expected[only].name);
        const auto frames = Generate(44100, 6, 1.0, [&](int c, double t) {
            return c == only ? 0.5 * std::sin(2 * M_PI * 441 * t) : 0.0;
        });
        const std::string file = path(std::string("surround-") + expected[only].name + ".wav");
        ASSERT_TRUE(WriteFrames(file, 44100, 6, SF_FORMAT_WAV | SF_FORMAT_PCM_16, frames));
        const Frames out = Play(file, 44100);
        ASSERT_GE(out.size(), 44100u * 2);
        const double gains[2] = {expected[only].left, expected[only].right};
        for (int side = 0; side < 2; ++side) {
            if (gains[side] == 0) {
                int peak = 0;
                for (size_t i = side; i < out.size(); i += 2)
                    peak = std::max(peak, std::abs(static_cast<int>(out[i])));
                EXPECT_EQ(peak, 0) << "side " << side;
            } else {
                EXPECT_NEAR(ToneDbfs(out, side, 0, 44100, 441, 44100), Db(0.5 * gains[side]), 0.01) << "side " << side;
            }
        }
    }
}

TEST_F(SoundFormats, SampleRatesOutsideTheRangeAreRefused)
{
    SoundLibrary lib;
    ASSERT_TRUE(lib.initNonRealtime());
    const struct {
        int rate;
        bool opens;
    } cases[] = {{1, false}, {999, false}, {1000, true}, {768000, true}, {768001, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rate);
        const std::string file = path("rate" + std::to_string(c.rate) + ".wav");
        ASSERT_TRUE(WriteFrames(file, c.rate, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, std::vector<double>(2000, 0.25)));
        const LvSoundHandle stream = lib.FSOUND_Stream_Open(file.c_str(), 305, 0, 0);
        EXPECT_EQ(stream != 0, c.opens);
        if (stream)
            lib.FSOUND_Stream_Close(stream);
    }
}

TEST_F(SoundFormats, HeaderlessFilesAreStillKnownByTheirName)
{
    // Raw VOX ADPCM, u-law and GSM have no header: only the name's
    // extension tells what they are, as libsndfile's own open by name says
    // (raw VOX: 8 kHz mono, two samples a byte).
    SoundLibrary lib;
    ASSERT_TRUE(lib.initNonRealtime());
    const struct {
        const char *name;
        int lengthMs;
    } cases[] = {{"speech.vox", 1000}, {"speech.VOX8", 1000}, {"speech.vox6", 1333},
                 {"speech.au", 500},   {"speech.snd", 500},   {"speech.gsm", 2000}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = path(c.name);
        ASSERT_TRUE(WriteBytes(file, std::string(c.lengthMs == 2000 ? 3300 : 4000, '\0')));
        SF_INFO info{};
        SNDFILE *reference = sf_open(file.c_str(), SFM_READ, &info);
        ASSERT_NE(reference, nullptr);
        sf_close(reference);
        EXPECT_EQ(static_cast<int>(info.frames * 1000 / info.samplerate), c.lengthMs) << "as libsndfile reads it";
        const LvSoundHandle stream = lib.FSOUND_Stream_Open(file.c_str(), 305, 0, 0);
        ASSERT_NE(stream, 0u);
        EXPECT_EQ(lib.FSOUND_Stream_GetLengthMs(stream), c.lengthMs);
        lib.FSOUND_Stream_Close(stream);
    }
}

TEST_F(SoundFormats, PipesAndDevicesAreRefusedWithoutWaiting)
{
    // A named pipe nobody writes to, whatever its name says, and an endless
    // device under the name of a headerless format: neither is a sound file.
    // Refused at once as a stream and as a song; the pipe's watchdog frees
    // an open that waited, so a regression fails instead of hanging.
    SoundLibrary lib;
    ASSERT_TRUE(lib.initNonRealtime());
    for (const char *name : {"p.wav", "p.mp3", "p.ogg", "p.vox", "p.au", "p.mid"}) {
        SCOPED_TRACE(name);
        const std::string file = path(name);
        NamedPipe pipe(QString::fromStdString(file));
        ASSERT_TRUE(pipe.made());
        EXPECT_EQ(lib.FSOUND_Stream_Open(file.c_str(), 305, 0, 0), 0u);
        EXPECT_EQ(lib.FMUSIC_LoadSong(file.c_str()), 0u);
        EXPECT_FALSE(pipe.freedAReader()) << "the open waited in the pipe until the watchdog wrote to it";
    }
    for (const char *name : {"zero.vox", "zero.au"}) {
        SCOPED_TRACE(name);
        const std::string link = path(name);
        ASSERT_EQ(symlink("/dev/zero", link.c_str()), 0);
        EXPECT_EQ(lib.FSOUND_Stream_Open(link.c_str(), 305, 0, 0), 0u);
        EXPECT_EQ(lib.FMUSIC_LoadSong(link.c_str()), 0u);
    }
}
