// The rate converter on its own: any block sizes give the same frames, the
// count follows the rates, the same rate passes the input through and a
// tone in the pass band comes out as the same tone at the new rate.

#include "platform/sound/RateConverter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

using lumivox::sound::RateConverter;

namespace {

// Interleaved input of `channels`, a loud sine plus noise.
std::vector<std::int16_t> Signal(int frames, int channels, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(-2000, 2000);
    std::vector<std::int16_t> out(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            out[static_cast<size_t>(i * channels + c)] = static_cast<std::int16_t>(
                std::lround(28000 * std::sin(0.05 * i + c)) + noise(random));
    return out;
}

std::vector<std::int16_t> Convert(const std::vector<std::int16_t> &in, int from, int channels, int to,
                                  unsigned blockSeed)
{
    RateConverter converter(from, channels, to);
    std::mt19937 random(blockSeed);
    std::uniform_int_distribution<int> putSize(1, 3000), getSize(1, 2500);
    const long frames = static_cast<long>(in.size()) / channels;
    std::vector<std::int16_t> out;
    std::vector<std::int16_t> block;
    long at = 0;
    for (;;) {
        if (at < frames) {
            const long n = blockSeed == 0 ? frames : std::min<long>(putSize(random), frames - at);
            converter.put(in.data() + at * channels, n);
            at += n;
            if (at == frames)
                converter.flush();
        }
        const int want = blockSeed == 0 ? static_cast<int>(frames * 2) : getSize(random);
        block.resize(static_cast<size_t>(want) * 2);
        const int got = converter.get(block.data(), want);
        out.insert(out.end(), block.begin(), block.begin() + got * 2);
        if (got == 0 && at == frames)
            return out;
    }
}

} // namespace

TEST(RateConverter, BlockSizesDoNotChangeTheFramesAndToneComesOutInTime)
{
    struct Case {
        int from, channels, to;
    };
    const Case cases[] = {{48000, 2, 44100}, {44100, 1, 48000}, {22050, 1, 44100},
                          {8000, 2, 44100},  {44100, 1, 44100}, {32000, 2, 44100}};
    const int frames = 20011;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << ", channels " << c.channels);
        const auto in = Signal(frames, c.channels, 7);
        const auto whole = Convert(in, c.from, c.channels, c.to, 0);
        const double expected = static_cast<double>(frames) * c.to / c.from;
        EXPECT_LE(std::abs(static_cast<double>(whole.size() / 2) - expected), 1.0);
        for (unsigned seed : {1u, 2u, 3u})
            ASSERT_EQ(Convert(in, c.from, c.channels, c.to, seed), whole) << "block seed " << seed;

        if (c.from == c.to) {
            // Same rate: the input as it is (mono to both sides).
            for (size_t j = 0; j < whole.size() / 2; ++j)
                for (int ch = 0; ch < 2; ++ch)
                    ASSERT_EQ(whole[j * 2 + ch], in[j * c.channels + (c.channels > 1 ? ch : 0)]) << "frame " << j;
            continue;
        }
        // A clean sine well inside the pass band comes out as the same sine
        // at the new rate, in time with the input (the filter's delay is
        // taken out); the edges, where the input starts and stops, aside.
        std::vector<std::int16_t> sine(static_cast<size_t>(frames) * c.channels);
        const double step = 2 * M_PI * 441.0 / c.from;
        for (int i = 0; i < frames; ++i)
            for (int ch = 0; ch < c.channels; ++ch)
                sine[static_cast<size_t>(i * c.channels + ch)] =
                    static_cast<std::int16_t>(std::lround(20000 * std::sin(step * i + ch)));
        const auto converted = Convert(sine, c.from, c.channels, c.to, 1);
        const size_t edge = static_cast<size_t>(c.to / 50);
        int worst = 0;
        for (size_t j = edge; j + edge < converted.size() / 2; ++j) {
            const double at = static_cast<double>(j) * c.from / c.to;
            for (int ch = 0; ch < 2; ++ch) {
                const double v = 20000 * std::sin(step * at + (c.channels > 1 ? ch : 0));
                worst = std::max(worst, static_cast<int>(std::lround(std::abs(v - converted[j * 2 + ch]))));
            }
        }
        EXPECT_LE(worst, 4);
    }
}
