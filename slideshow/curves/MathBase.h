#pragma once

#include <cstdint>
#include <vector>

namespace lumivox {

// One point of a spline: the caller fills time, value and Linear; the
// interpolation computes the rest.
struct TBasicValue {
    std::int32_t PointTime = 0;
    long double PointValue = 0;
    // Length and slope of the segment that starts at this point.
    long double SegmentLength = 0;
    long double Secant = 0;
    // The curve's slope at this point.
    long double Slope = 0;
    bool Linear = false;
};

// A growable array of spline points.
using TArrayOfBasicValues = std::vector<TBasicValue>;

// Fills SegmentLength, Secant and Slope of a monotone piecewise cubic
// Hermite interpolation (Fritsch and Butland): slopes are weighted harmonic
// means of the neighbouring secants, and 0 at local extrema, on flat
// stretches and at both ends, so the curve never overshoots its points.
void ComputeMonotoneSlopes(TArrayOfBasicValues &points);

// A spline through all points with a cache of its slopes, recomputed only
// when the points change.
class TInterpolation {
public:
    static constexpr std::uint8_t MonotoneCubic = 1;

    TInterpolation() = default;

    std::uint8_t InterpolationKind() const { return kind_; }
    // A different kind empties the cache.
    void SetKind(std::uint8_t kind);

    // The spline's value at time (clamped to the points' time range), in
    // extended precision; 0 without points.
    long double Evaluate(const TArrayOfBasicValues &values, std::int32_t time);
    // Evaluate rounded to nearest, halves to even.
    std::int32_t EvaluateRounded(const TArrayOfBasicValues &values, std::int32_t time);

    // Evaluation on the cache as it stands, for callers that know the
    // points did not change since the last Evaluate.
    long double EvaluateCached(std::int32_t time) const;
    const TArrayOfBasicValues &Cache() const { return cache_; }
    // Moves whenever the cache is recomputed or emptied.
    std::uint64_t Generation() const { return generation_; }

private:
    void Update(const TArrayOfBasicValues &values);

    std::uint8_t kind_ = MonotoneCubic;
    TArrayOfBasicValues cache_;
    std::uint64_t generation_ = 0;
};

} // namespace lumivox
