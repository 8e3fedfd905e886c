/*
 * Computes a smooth curve through timed points, one cubic per segment. Evaluate first compares the
 * caller's points with the cached copy and recomputes the slopes only if they differ, then finds
 * the segment and evaluates its cubic from the cache. Points must come in ascending time order, as
 * the search relies on it.
 */
#include "slideshow/curves/MathBase.h"

#include "slideshow/curves/MathTools.h"

namespace lumivox {

void ComputeMonotoneSlopes(TArrayOfBasicValues &p)
{
    const std::size_t n = p.size();
    if (n == 0) return;
    for (std::size_t k = 0; k + 1 < n; ++k) {
        long double h = static_cast<long double>(p[k + 1].PointTime) - static_cast<long double>(p[k].PointTime);
        // Equal times: a tiny segment instead of a division by zero.
        if (!(h > 1e-10L)) h = 1e-10L;
        p[k].SegmentLength = h;
        p[k].Secant = (p[k + 1].PointValue - p[k].PointValue) / h;
    }
    p[n - 1].SegmentLength = 0;
    p[n - 1].Secant = 0;
    for (std::size_t k = 1; k + 1 < n; ++k) {
        const long double d0 = p[k - 1].Secant;
        const long double d1 = p[k].Secant;
        // Only secants of the same sign are averaged, which also keeps zero out of the divisions.
        // Secants 1 and 3 over lengths of 10 give w1 = w2 = 30 and the slope 60 / (30 + 10) = 1.5.
        if (d0 * d1 > 0) {
            const long double h0 = p[k - 1].SegmentLength;
            const long double h1 = p[k].SegmentLength;
            const long double w1 = 2 * h1 + h0;
            const long double w2 = h1 + 2 * h0;
            p[k].Slope = (w1 + w2) / (w1 / d0 + w2 / d1);
        } else {
            p[k].Slope = 0;
        }
    }
    p[0].Slope = 0;
    p[n - 1].Slope = 0;
}

void TInterpolation::SetKind(std::uint8_t kind)
{
    if (kind == kind_) return;
    kind_ = kind;
    cache_.clear();
    ++generation_;
}

void TInterpolation::Update(const TArrayOfBasicValues &values)
{
    bool same = values.size() == cache_.size();
    for (std::size_t i = 0; same && i < values.size(); ++i) {
        const TBasicValue &a = values[i];
        const TBasicValue &b = cache_[i];
        // Compares just the fields the caller fills; the computed ones differ between the caller's
        // points and the cache.
        same = a.PointTime == b.PointTime && a.PointValue == b.PointValue && a.Linear == b.Linear;
    }
    if (same) return;
    cache_ = values;
    ++generation_;
    if (kind_ == MonotoneCubic) ComputeMonotoneSlopes(cache_);
}

long double TInterpolation::Evaluate(const TArrayOfBasicValues &values, std::int32_t time)
{
    Update(values);
    return EvaluateCached(time);
}

std::int32_t TInterpolation::EvaluateRounded(const TArrayOfBasicValues &values, std::int32_t time)
{
    return RoundToInt32(Evaluate(values, time));
}

long double TInterpolation::EvaluateCached(std::int32_t time) const
{
    const TArrayOfBasicValues &p = cache_;
    const std::size_t n = p.size();
    if (n == 0) return 0;
    if (n == 1) return p[0].PointValue;
    if (time < p[0].PointTime) time = p[0].PointTime;
    if (time > p[n - 1].PointTime) time = p[n - 1].PointTime;
    // The segment by bisection; a time equal to the last time falls in the
    // last segment.
    std::size_t lo = 0;
    std::size_t hi = n - 1;
    // Keeps the time at or after point lo. At an inner time shared by two points the later one
    // wins, so the curve can jump there.
    while (hi - lo > 1) {
        const std::size_t mid = (lo + hi) / 2;
        if (time >= p[mid].PointTime)
            lo = mid;
        else
            hi = mid;
    }
    const std::size_t k = lo;
    const long double s = static_cast<long double>(time) - static_cast<long double>(p[k].PointTime);
    const long double h = p[k].SegmentLength;
    const long double d = p[k].Secant;
    const long double m1 = p[k].Linear ? d : p[k].Slope;
    const long double m2 = p[k + 1].Linear ? d : p[k + 1].Slope;
    // With m1 = m2 = d, both points Linear, c2 and c3 become 0 and the segment is a straight line.
    const long double c2 = (3 * d - 2 * m1 - m2) / h;
    const long double c3 = (m1 - 2 * d + m2) / (h * h);
    return p[k].PointValue + s * (m1 + s * (c2 + s * c3));
}

} // namespace lumivox
