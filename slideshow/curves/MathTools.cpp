/*
 * Blends integer values along a line or a cubic Bézier and turns floating-point results into
 * 32-bit integers. Both blends end in the truncating conversion, and truncating and rounding share
 * one clamp, so NaN or an overflow never reaches the cast.
 */
#include "slideshow/curves/MathTools.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumivox {

namespace {
// Expects a value already without fraction. NaN is tested first because it fails both range
// comparisons and would reach the cast, which is undefined for it.
std::int32_t clampToInt32(long double integral)
{
    if (std::isnan(integral)) return 0;
    if (integral >= static_cast<long double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (integral <= static_cast<long double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(integral);
}
} // namespace

std::int32_t TruncToInt32(long double value)
{
    return clampToInt32(std::trunc(value));
}

std::int32_t ClampToInt32(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::int32_t RoundToInt32(long double value)
{
    // The default rounding mode rounds halves to even.
    return clampToInt32(std::nearbyint(value));
}

std::int32_t LinearInterpolateInt(std::int32_t a, std::int32_t b, float x)
{
    const long double lx = x;
    // From 10 to 20 at 0.25 the sum is 12.5 and the result 12; from -10 to -20 it is -12.
    return TruncToInt32((1.0L - lx) * static_cast<long double>(a) + lx * static_cast<long double>(b));
}

std::int32_t BezierInterpolateInt(std::int32_t prev, std::int32_t cur, std::int32_t next, std::int32_t afterNext,
                                  float curFactor, float nextFactor, float t)
{
    // BezierValue takes the points in reverse, from afterNext back to prev, and nextFactor before
    // curFactor.
    const float v = BezierValue(t, nextFactor, curFactor, static_cast<float>(afterNext), static_cast<float>(next),
                                static_cast<float>(cur), static_cast<float>(prev));
    return TruncToInt32(v);
}

float BezierValue(float t, float nextFactor, float curFactor, float afterNext, float next, float cur, float prev)
{
    // The library is built without contraction, so every operation below
    // rounds to single as the stored curves expect.
    const float m = (cur + next) * 0.5f;
    // For prev 0, cur 10, next 20 and factor 1, m is 15 and p1 is (10 + 10 + 15) / 2 = 17.5.
    const float p1 = ((cur - prev) * curFactor + cur + m) * 0.5f;
    const float p2 = ((next - afterNext) * nextFactor + next + m) * 0.5f;
    const float u = 1.0f - t;
    const float u2 = u * u;
    const float u3 = u2 * u;
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float b1 = 3.0f * t * u2;
    const float b2 = 3.0f * t2 * u;
    return cur * u3 + p1 * b1 + p2 * b2 + next * t3;
}

} // namespace lumivox
