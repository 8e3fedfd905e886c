#pragma once

#include <cstdint>

namespace lumivox {

// The value (1 - X)·A + X·B, computed in extended precision and truncated
// toward zero.
std::int32_t LinearInterpolateInt(std::int32_t a, std::int32_t b, float x);

// BezierValue of the four values (as single) truncated toward zero.
std::int32_t BezierInterpolateInt(std::int32_t prev, std::int32_t cur, std::int32_t next, std::int32_t afterNext,
                                  float curFactor, float nextFactor, float t);

// The cubic Bézier from Cur to Next at T (0..1) whose control points follow
// the direction from Prev through Cur and from AfterNext back through Next,
// each averaged with the segment's midpoint. Every intermediate result is
// rounded to single precision.
float BezierValue(float t, float nextFactor, float curFactor, float afterNext, float next, float cur, float prev);

// Conversions to a 32-bit integer that stay defined for any input: NaN
// gives 0, values beyond the range give its limits.
std::int32_t TruncToInt32(long double value);
// Rounded to nearest, halves to even.
std::int32_t RoundToInt32(long double value);
// A 64-bit sum of times held to the 32-bit range.
std::int32_t ClampToInt32(std::int64_t value);

} // namespace lumivox
