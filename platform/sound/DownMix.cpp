/*
 * Mixes interleaved float frames of several channels down to stereo int16. DownMixFor turns the
 * channel positions into one pair of weights per channel; DownMixToStereo sums short runs of
 * frames with those weights and passes each run to SaturateToInt16. The weights are not scaled to
 * a total of 1, so a loud frame can sum beyond full scale and relies on that last step to be
 * clamped.
 */
#include "platform/sound/DownMix.h"

#include <sndfile.h>

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lumivox::sound {

namespace {

// One over the square root of two: a channel sent to both sides at this factor keeps its power, as
// 0.7071² + 0.7071² is about 1.
constexpr float kMinus3dB = 0.70710678f;
constexpr float kMinus6dB = 0.5f;

DownMixWeights WeightsOf(int position)
{
    switch (position) {
    case SF_CHANNEL_MAP_LEFT:
    case SF_CHANNEL_MAP_FRONT_LEFT:
    case SF_CHANNEL_MAP_FRONT_LEFT_OF_CENTER:
        return {1, 0};
    case SF_CHANNEL_MAP_RIGHT:
    case SF_CHANNEL_MAP_FRONT_RIGHT:
    case SF_CHANNEL_MAP_FRONT_RIGHT_OF_CENTER:
        return {0, 1};
    case SF_CHANNEL_MAP_REAR_LEFT:
    case SF_CHANNEL_MAP_SIDE_LEFT:
    case SF_CHANNEL_MAP_TOP_FRONT_LEFT:
    case SF_CHANNEL_MAP_TOP_REAR_LEFT:
        return {kMinus3dB, 0};
    case SF_CHANNEL_MAP_REAR_RIGHT:
    case SF_CHANNEL_MAP_SIDE_RIGHT:
    case SF_CHANNEL_MAP_TOP_FRONT_RIGHT:
    case SF_CHANNEL_MAP_TOP_REAR_RIGHT:
        return {0, kMinus3dB};
    case SF_CHANNEL_MAP_REAR_CENTER:
    case SF_CHANNEL_MAP_TOP_CENTER:
    case SF_CHANNEL_MAP_TOP_REAR_CENTER:
        return {kMinus6dB, kMinus6dB};
    case SF_CHANNEL_MAP_LFE:
    // The directional parts of B-format are dropped; the omni part falls to the default case and
    // carries the sound alone.
    case SF_CHANNEL_MAP_AMBISONIC_B_X:
    case SF_CHANNEL_MAP_AMBISONIC_B_Y:
    case SF_CHANNEL_MAP_AMBISONIC_B_Z:
        return {0, 0};
    default:
        // Centres, mono, the omni part of B-format and anything unnamed:
        // both sides at -3 dB, so that nothing is lost.
        return {kMinus3dB, kMinus3dB};
    }
}

// The usual orders without a channel map: WAVE_FORMAT_EXTENSIBLE's (also
// FLAC's) and Vorbis's, for up to 7.1.
std::vector<int> DefaultPositions(int channels, bool vorbisOrder)
{
    enum : int {
        L = SF_CHANNEL_MAP_FRONT_LEFT,
        R = SF_CHANNEL_MAP_FRONT_RIGHT,
        C = SF_CHANNEL_MAP_FRONT_CENTER,
        LFE = SF_CHANNEL_MAP_LFE,
        RL = SF_CHANNEL_MAP_REAR_LEFT,
        RR = SF_CHANNEL_MAP_REAR_RIGHT,
        RC = SF_CHANNEL_MAP_REAR_CENTER,
        SL = SF_CHANNEL_MAP_SIDE_LEFT,
        SR = SF_CHANNEL_MAP_SIDE_RIGHT,
    };
    // Indexed by the channel count itself, hence the empty entry for 0 channels.
    static const std::vector<int> wav[] = {{},
                                           {C},
                                           {L, R},
                                           {L, R, C},
                                           {L, R, RL, RR},
                                           {L, R, C, RL, RR},
                                           {L, R, C, LFE, RL, RR},
                                           {L, R, C, LFE, RC, SL, SR},
                                           {L, R, C, LFE, RL, RR, SL, SR}};
    static const std::vector<int> vorbis[] = {{},
                                              {C},
                                              {L, R},
                                              {L, C, R},
                                              {L, R, RL, RR},
                                              {L, C, R, RL, RR},
                                              {L, C, R, RL, RR, LFE},
                                              {L, C, R, SL, SR, RC, LFE},
                                              {L, C, R, SL, SR, RL, RR, LFE}};
    // Above eight channels the WAV order of 7.1 is taken even with vorbisOrder, and the extra
    // channels become INVALID, which WeightsOf sends to both sides. With 10 channels, the first
    // eight get their named places and the last two go to both sides at -3 dB.
    std::vector<int> positions = channels <= 8 ? (vorbisOrder ? vorbis : wav)[channels] : wav[8];
    positions.resize(static_cast<size_t>(channels), SF_CHANNEL_MAP_INVALID);
    return positions;
}

} // namespace

std::vector<DownMixWeights> DownMixFor(int channels, const std::vector<int> &positions, bool vorbisOrder)
{
    // A map whose size differs from the channel count is ignored as a whole, so the result has one
    // entry per channel either way.
    const std::vector<int> used = static_cast<int>(positions.size()) == channels
                                      ? positions
                                      : DefaultPositions(channels, vorbisOrder);
    std::vector<DownMixWeights> weights;
    weights.reserve(used.size());
    for (int position : used)
        weights.push_back(WeightsOf(position));
    return weights;
}

void SaturateToInt16(const float *in, long count, std::int16_t *out)
{
    long i = 0;
#if defined(__SSE2__)
    // Eight samples at a time, the same result as the scalar form: NaN to
    // 0, clamped, rounded to nearest even (the default rounding mode).
    const __m128 scale = _mm_set1_ps(32768.0f);
    // Full scale is not symmetric in int16: a sample of 1.0 scales to 32768 and is held at 32767,
    // while -1.0 reaches -32768 exactly.
    const __m128 high = _mm_set1_ps(32767.0f);
    const __m128 low = _mm_set1_ps(-32768.0f);
    const auto convert = [&](const float *from) {
        __m128 v = _mm_mul_ps(_mm_loadu_ps(from), scale);
        // The comparison gives all ones for a number and all zeros for NaN, so the AND clears NaN
        // lanes only. It must come before the clamp: _mm_min_ps returns its second operand for a
        // NaN, which would turn it into 32767 instead of silence.
        v = _mm_and_ps(v, _mm_cmpord_ps(v, v));
        v = _mm_max_ps(_mm_min_ps(v, high), low);
        return _mm_cvtps_epi32(v);
    };
    // Unaligned loads and stores are used, so the buffers need no alignment. With 20 samples this
    // loop converts 16 and the scalar loop below the last 4.
    for (; i + 8 <= count; i += 8) {
        const __m128i packed = _mm_packs_epi32(convert(in + i), convert(in + i + 4));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), packed);
    }
#endif
    for (; i < count; ++i)
        out[i] = SaturateToInt16(in[i]);
}

namespace {

// One run of frames summed into stereo floats; Channels > 0 fixes the
// count at compile time so that the channel loop unrolls.
template <int Channels>
void SumRun(const float *in, long run, int channels, const DownMixWeights *weights, float *stereo)
{
    // For Channels 0 the count comes from the argument at run time.
    const int count = Channels > 0 ? Channels : channels;
    for (long i = 0; i < run; ++i) {
        const float *frame = in + i * count;
        float left = 0;
        float right = 0;
        for (int c = 0; c < count; ++c) {
            // For 5.1 in WAV order with left and centre at 0.5 and the rest silent, left is 0.5 +
            // 0.5 × 0.7071, about 0.854, and right about 0.354. With left, centre and rear left
            // all at 1, left reaches about 2.41 and is clamped later.
            left += frame[c] * weights[c].left;
            right += frame[c] * weights[c].right;
        }
        stereo[i * 2] = left;
        stereo[i * 2 + 1] = right;
    }
}

} // namespace

void DownMixToStereo(const float *in, long frames, int channels, const DownMixWeights *weights, std::int16_t *out)
{
    // Summed into floats a run at a time, then saturated in one vector pass.
    constexpr long kRun = 256;
    // A fixed stack buffer, so mixing allocates nothing however many frames come in.
    float stereo[kRun * 2];
    for (long at = 0; at < frames; at += kRun) {
        // The last run may be shorter: 600 frames go through as 256, 256 and 88.
        const long run = std::min(kRun, frames - at);
        const float *from = in + at * channels;
        // 5.1 and 7.1 get a loop with a fixed channel count; the other counts share the general
        // one, with the same arithmetic.
        switch (channels) {
        case 6:
            SumRun<6>(from, run, channels, weights, stereo);
            break;
        case 8:
            SumRun<8>(from, run, channels, weights, stereo);
            break;
        default:
            SumRun<0>(from, run, channels, weights, stereo);
            break;
        }
        // Counts here are samples, not frames: each frame gives two, so both the length and the
        // output offset are doubled.
        SaturateToInt16(stereo, run * 2, out + at * 2);
    }
}

} // namespace lumivox::sound
