#pragma once

#include <cstdint>
#include <vector>

namespace lumivox::sound {

// How much of each source channel goes to the left and the right side.
struct DownMixWeights {
    float left = 0;
    float right = 0;
};

// The stereo weights of a channel layout: fronts to their side, centres to
// both sides at -3 dB, surrounds and sides to their side at -3 dB, rear
// centre to both at -6 dB, LFE dropped. positions holds libsndfile's
// SF_CHANNEL_MAP_* per channel; empty when the file names none, and the
// usual order of the container is taken (vorbisOrder: Ogg's, else WAV's).
std::vector<DownMixWeights> DownMixFor(int channels, const std::vector<int> &positions, bool vorbisOrder);

// Float samples (full scale ±1) to int16, rounded to nearest, saturated: a
// sample beyond full scale stays at the limit instead of wrapping (NaN
// becomes silence). Written to vectorise: the rounding adds and takes away
// 1.5 × 2^23, which leaves the nearest integer (ties to even).
inline std::int16_t SaturateToInt16(float v)
{
    float scaled = v * 32768.0f;
    scaled = scaled == scaled ? scaled : 0.0f;
    scaled = scaled > 32767.0f ? 32767.0f : scaled;
    scaled = scaled < -32768.0f ? -32768.0f : scaled;
    constexpr float kRound = 12582912.0f;
    return static_cast<std::int16_t>(static_cast<int>((scaled + kRound) - kRound));
}

void SaturateToInt16(const float *in, long count, std::int16_t *out);

// Interleaved float frames of `channels` to stereo int16 by the weights.
void DownMixToStereo(const float *in, long frames, int channels, const DownMixWeights *weights, std::int16_t *out);

} // namespace lumivox::sound
