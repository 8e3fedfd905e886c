/*
 * Scales a source rectangle of 32-bit pixels to a destination size and computes just the visible
 * part. Kernels turn distances into weights, the taps functions turn these into one fixed-point
 * table per axis, cachedTaps keeps recent tables per thread, and SeparableFilter applies an x and
 * a y table to the source. Nearest scaling, and enlarging by the draft and linear resamplers, go
 * through pixman instead while all sides are small enough for it. Resample fills a block whose
 * Premultiplied flag tells the pixel form, while ResampleInto writes straight pixels to the
 * caller's memory or returns false before writing.
 */
#include "graphics/Resamplers.h"

#include "graphics/Blend.h"
#include "graphics/SeparableFilter.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>


namespace lumivox {

// --- kernels (Filter takes the distance in source pixels at scale 1) ---

double TBoxKernel::Filter(double value) const
{
    // Both ends count, so a source pixel exactly on the border of two boxes goes to both.
    // Shrinking 3 to 2, the centres are 0.75 and 2.25 and the middle pixel lies 0.75 / 1.5 = 0.5
    // from each, so the taps are pixels 0, 1 and 1, 2 with half the weight each.
    return std::abs(value) <= 0.5 ? 1.0 : 0.0;
}

double TLinearKernel::Filter(double value) const
{
    return std::max(0.0, 1.0 - std::abs(value));
}

double TCosineKernel::Filter(double value) const
{
    const double x = std::abs(value);
    // A raised cosine: 1 at distance 0, 0.5 at 0.5 and 0 at 1. The weights at x and 1 - x add up
    // to 1, as with the triangle.
    return x < 1 ? (std::cos(x * std::numbers::pi) + 1) / 2 : 0.0;
}

double TSplineKernel::Filter(double value) const
{
    const double x = std::abs(value);
    // The two pieces meet at distance 1, both giving 1/6. With 2/3 at the centre, a pixel keeps
    // only two thirds of its own value even at unchanged size, which is where the softness comes
    // from.
    if (x < 1) return 2.0 / 3.0 - x * x + x * x * x / 2;
    if (x < 2) {
        const double t = 2 - x;
        return t * t * t / 6;
    }
    return 0;
}

double TLanczosKernel::Filter(double value) const
{
    const double x = std::abs(value);
    // The formula below would be 0 / 0 at the centre; its limit there is 1.
    if (x < 1e-9) return 1;
    if (x >= 3) return 0;
    const double px = std::numbers::pi * x;
    // This is sinc(x) * sinc(x / 3) with the divisions gathered. At distances 1 and 2 the sine is
    // zero only up to rounding, which is why kernelTaps drops tiny values.
    return 3 * std::sin(px) * std::sin(px / 3) / (px * px);
}

double TMitchellKernel::Filter(double value) const
{
    constexpr double B = 1.0 / 3.0;
    constexpr double C = 1.0 / 3.0;
    const double x = std::abs(value);
    const double x2 = x * x;
    const double x3 = x2 * x;
    // The pieces join at distance 1 with 1/18 each; the centre gives 8/9. The outer piece dips
    // below zero, about -0.035 at 1.5, so weights and their running sums may be negative.
    if (x < 1) return ((12 - 9 * B - 6 * C) * x3 + (-18 + 12 * B + 6 * C) * x2 + (6 - 2 * B)) / 6;
    if (x < 2) return ((-B - 6 * C) * x3 + (6 * B + 30 * C) * x2 + (-12 * B - 48 * C) * x + (8 * B + 24 * C)) / 6;
    return 0;
}

namespace {

// --- weight tables ---

constexpr int WeightBits = FilterWeightBits;
// Weights are stored as 16-bit signed values, and a single tap carries all of WeightOne, so it has
// to stay within 32767.
constexpr int WeightOne = 1 << WeightBits;

// For each destination pixel of one axis: the first source pixel and the
// weights of the following ones (fixed point, summing to WeightOne).
struct Taps {
    // All three vectors are indexed from the start of the visible range, not from destination
    // pixel 0.
    std::vector<int> first;
    std::vector<int> count;
    std::vector<std::int16_t> weights; // maxTaps per destination pixel
    int maxTaps = 0;

    // The index is widened before multiplying, so a long axis with many taps does not overflow
    // int.
    const std::int16_t *weightsOf(int i) const { return weights.data() + std::ptrdiff_t(i) * maxTaps; }
};

// Turns per-pixel double weights over source pixels lo..hi into taps; the
// rounding rest goes to the heaviest weight so that flat areas stay flat.
void storeTaps(Taps &t, int i, int lo, const std::vector<double> &w)
{
    double sum = 0;
    for (double v : w) sum += v;
    int n = int(w.size());
    // Trim zero weights at both ends.
    int a = 0;
    while (a < n - 1 && w[std::size_t(a)] == 0) ++a;
    // Both loops stop with one entry left, so the count stays at least 1 even when every weight is
    // zero.
    int b = n - 1;
    while (b > a && w[std::size_t(b)] == 0) --b;
    t.first[std::size_t(i)] = lo + a;
    t.count[std::size_t(i)] = b - a + 1;
    std::int16_t *out = t.weights.data() + std::ptrdiff_t(i) * t.maxTaps;
    // This must come before the division by sum below. It also replaces the first and count just
    // stored, which after trimming an all-zero row would point at its last pixel.
    if (sum == 0) { // a kernel that vanishes here: take the nearest pixel
        t.count[std::size_t(i)] = 1;
        t.first[std::size_t(i)] = lo + n / 2;
        out[0] = WeightOne;
        return;
    }
    int total = 0;
    int heaviest = 0;
    for (int k = a; k <= b; ++k) {
        // Dividing by the sum makes the kernel's own scale irrelevant: area weights in pixels and
        // kernel values both end up as shares of WeightOne.
        const int v = int(std::lround(w[std::size_t(k)] / sum * WeightOne));
        out[k - a] = std::int16_t(std::clamp(v, -32768, 32767));
        total += out[k - a];
        if (std::abs(out[k - a]) > std::abs(out[heaviest])) heaviest = k - a;
    }
    // If WeightOne were 16384, three equal weights would each round to 5461 and total 16383, so
    // the first becomes 5462. On a tie the first tap takes the rest, since the comparison is
    // strict.
    out[heaviest] = std::int16_t(out[heaviest] + (WeightOne - total));
}

// Kernel taps: the kernel is widened by the shrink factor so that every
// source pixel contributes (no aliasing); source pixels outside 0..srcLen-1
// are the edge pixel repeated.
Taps kernelTaps(int srcLen, int dstLen, int visStart, int visLen, const TCustomKernel &kernel)
{
    // Source pixels per destination pixel: above 1 when shrinking, below 1 when enlarging. The
    // widening applies only above 1, so an enlarging kernel keeps its natural width.
    const double scale = double(srcLen) / dstLen;
    const double filterScale = std::max(1.0, scale);
    const double radius = kernel.GetWidth() * filterScale;
    Taps t;
    t.first.resize(std::size_t(visLen));
    t.count.resize(std::size_t(visLen));
    // The most pixels that floor(center - radius) to ceil(center + radius) can span. Radius 1 at
    // centre 5.25 gives pixels 4 to 7, four taps. Folding at the edges never leaves more than
    // srcLen of them.
    t.maxTaps = std::min(int(std::ceil(radius)) * 2 + 2, srcLen);
    t.weights.assign(std::size_t(visLen) * std::size_t(t.maxTaps), 0);
    std::vector<double> w;
    for (int i = 0; i < visLen; ++i) {
        // Pixel centres lie at half coordinates on both sides: shrinking 4 to 2, destination pixel
        // 0 is centred at 1.0, between source pixels 0 and 1. The visible range has to lie within
        // 0..dstLen, otherwise lo could pass hi.
        const double center = (visStart + i + 0.5) * scale;
        const int lo = std::max(0, int(std::floor(center - radius)));
        const int hi = std::min(srcLen - 1, int(std::ceil(center + radius)));
        w.assign(std::size_t(hi - lo + 1), 0.0);
        // Taps beyond the edges fold onto the edge pixels.
        const int rawLo = int(std::floor(center - radius));
        // The loop runs over the unclamped range so that positions outside the source still add
        // their weight. Enlarging 2 to 4 with the triangle, the first centre is 0.25: position -1
        // gives 0.25, pixel 0 gives 0.75, and both land on pixel 0, which keeps the full weight.
        const int rawHi = int(std::ceil(center + radius));
        for (int j = rawLo; j <= rawHi; ++j) {
            const double v = kernel.Filter((j + 0.5 - center) / filterScale);
            // storeTaps trims only exact zeros, so a leftover such as 1e-17 at a kernel's end
            // would keep a useless tap and could raise the tap count of the whole axis.
            if (std::abs(v) < 1e-9) continue; // zeros of the kernel, up to rounding
            const int k = std::clamp(j, 0, srcLen - 1);
            w[std::size_t(k - lo)] += v;
        }
        storeTaps(t, i, lo, w);
    }
    return t;
}

// One tap per destination pixel: the source pixel under its centre.
Taps nearestTaps(int srcLen, int dstLen, int visStart, int visLen)
{
    Taps t;
    t.first.resize(std::size_t(visLen));
    t.count.assign(std::size_t(visLen), 1);
    t.maxTaps = 1;
    t.weights.assign(std::size_t(visLen), WeightOne);
    // Integer form of floor((i + 0.5) * srcLen / dstLen), exact and computed in 64 bits so that
    // large sides do not overflow. Shrinking 5 to 2 gives 5 / 4 = 1 and 15 / 4 = 3.
    for (int i = 0; i < visLen; ++i)
        t.first[std::size_t(i)] = std::clamp(int((std::int64_t(visStart + i) * 2 + 1) * srcLen / (std::int64_t(dstLen) * 2)), 0, srcLen - 1);
    return t;
}

// Box taps when shrinking: each destination pixel is the exact area
// average of the source pixels it covers.
Taps areaTaps(int srcLen, int dstLen, int visStart, int visLen)
{
    const double scale = double(srcLen) / dstLen;
    Taps t;
    t.first.resize(std::size_t(visLen));
    t.count.resize(std::size_t(visLen));
    // A span of this length touches one pixel more than its rounded-up length when it starts
    // inside a pixel.
    t.maxTaps = std::min(int(std::ceil(scale)) + 1, srcLen);
    t.weights.assign(std::size_t(visLen) * std::size_t(t.maxTaps), 0);
    std::vector<double> w;
    for (int i = 0; i < visLen; ++i) {
        const double x0 = (visStart + i) * scale;
        // Rounding in the multiplication could carry the last span slightly past the source, so
        // its end is cut there.
        const double x1 = std::min(double(srcLen), x0 + scale);
        const int lo = std::clamp(int(std::floor(x0)), 0, srcLen - 1);
        // The end is exclusive: a span ending exactly at 4.0 stops at pixel 3.
        const int hi = std::clamp(int(std::ceil(x1)) - 1, lo, srcLen - 1);
        w.assign(std::size_t(hi - lo + 1), 0.0);
        // The weight is the overlap of pixel j with the span. Shrinking 5 to 2, the first span 0
        // to 2.5 gives 1, 1, 0.5, which storeTaps scales to 0.4, 0.4, 0.2; the second gives 0.5,
        // 1, 1 from pixel 2 on.
        for (int j = lo; j <= hi; ++j) w[std::size_t(j - lo)] = std::min(x1, j + 1.0) - std::max(x0, double(j));
        storeTaps(t, i, lo, w);
    }
    return t;
}

// The taps in the filter's form: the same count for every destination
// pixel (padded with zero weights to an even count); the pair tables only
// for the horizontal pass, the one that reads them.
TFilterTaps filterTaps(const Taps &t, bool vertical)
{
    TFilterTaps f;
    const int n = int(t.first.size());
    int count = 1;
    for (int c : t.count) count = std::max(count, c);
    // Rounds up to even: 1 becomes 2, 3 becomes 4, and 4 stays. The widest pixel of the axis sets
    // the count, which may be well below maxTaps after trimming.
    f.Count = (count + 1) & ~1;
    f.First = t.first;
    f.Weights.assign(std::size_t(n) * std::size_t(f.Count), 0);
    for (int i = 0; i < n; ++i)
        std::copy_n(t.weightsOf(i), t.count[std::size_t(i)], f.Weights.data() + std::ptrdiff_t(i) * f.Count);
    if (!vertical) f.PreparePairs();
    return f;
}

// The taps of one axis depend only on the filter and the geometry, so each
// thread keeps the last few per axis: a picture drawn again at the same
// size reuses its tables. Kernels are stateless, so a kernel class names
// its filter.
struct TapsKey {
    // An address used purely as identity: a class's metadata or one of the filter constants below.
    // Null marks an unused slot. A kernel with adjustable parameters would need them in this key,
    // or it would get tables built for other settings.
    const void *filter = nullptr;
    int srcLen = 0, dstLen = 0, visStart = 0, visLen = 0;
    bool operator==(const TapsKey &) const = default;
};

// Returns the table for key, building it on a miss. The reference points into the cache and holds
// until four further misses on the same axis reuse the slot, so callers use it at once and don't
// store it. As the storage belongs to the template instance, each calling lambda has a cache of
// its own.
template <class Build>
const TFilterTaps &cachedTaps(bool vertical, const TapsKey &key, Build &&build)
{
    struct Entry {
        TapsKey key;
        TFilterTaps taps;
    };
    constexpr int Slots = 4;
    thread_local Entry cache[2][Slots];
    thread_local int next[2] = {0, 0};
    Entry *axis = cache[vertical ? 1 : 0];
    for (int i = 0; i < Slots; ++i)
        if (axis[i].key.filter != nullptr && axis[i].key == key) return axis[i].taps;
    // Slots are refilled in turn; a hit does not move an entry back in the queue.
    int &n = next[vertical ? 1 : 0];
    Entry &e = axis[n];
    n = (n + 1) % Slots;
    // The key is cleared first and set last, so if building throws, the slot cannot match with a
    // half-replaced table.
    e.key = TapsKey{};
    e.taps = filterTaps(build(), vertical);
    e.key = key;
    return e.taps;
}

// Where a table filter's taps come from.
const char AreaFilter = 'a';
// Only the address matters, as a cache key that differs from that of every class; the value is not
// read.
const char NearestFilter = 'n';

// Runs both passes into a fresh block sized by the tables. The final false leaves the result
// premultiplied, matching the flag; the ResampleInto routes pass true to get straight pixels.
void separableResample(const TSourceView &src, const TFilterTaps &xt, const TFilterTaps &yt, TResampledBlock &out)
{
    out.Allocate(xt.Size(), yt.Size());
    out.Premultiplied = true;
    SeparableFilter(src, xt, yt, out.Bits(), out.Width, false);
}

// pixman keeps source coordinates in 16.16 fixed point.
constexpr int PixmanMaxSide = 32767;

bool pixmanCanScale(const TSourceView &src, int dstWidth, int dstHeight)
{
    return src.Width <= PixmanMaxSide && src.Height <= PixmanMaxSide && dstWidth <= PixmanMaxSide
           && dstHeight <= PixmanMaxSide;
}

// Scales the source (rows stride pixels apart) to dstWidth x dstHeight and
// writes its visible part to dst; edge pixels repeated.
void pixmanScaleInto(const TColor32 *bits, int stride, int srcWidth, int srcHeight, int dstWidth, int dstHeight,
                     const TRect &visible, pixman_filter_t filter, TColor32 *dst, int dstStride);

// Nearest or bilinear scaling through pixman, edge pixels repeated. For
// bilinear the source is premultiplied first.
void pixmanResample(const TSourceView &src, int dstWidth, int dstHeight, const TRect &visible,
                    pixman_filter_t filter, TResampledBlock &out)
{
    const int visW = visible.Width();
    const int visH = visible.Height();
    const TColor32 *bits = src.Bits;
    int stride = src.Stride;
    std::vector<TColor32> premultiplied;
    bool premultipliedSource = false;
    // Nearest only copies pixels, so they can stay straight. Bilinear mixes neighbours, and
    // without premultiplying, the hidden colour of a transparent pixel would bleed into an opaque
    // one beside it.
    if (filter != PIXMAN_FILTER_NEAREST) {
        // Opaque pixels are the same straight and premultiplied, so a fully opaque source is used
        // in place, without a copy, and the result still counts as premultiplied. The scan stops
        // at the first row that is not opaque.
        bool opaque = true;
        for (int y = 0; y < src.Height && opaque; ++y) opaque = RowIsOpaque(src.Bits + std::ptrdiff_t(y) * stride, src.Width);
        if (!opaque) {
            premultiplied.resize(std::size_t(src.Width) * std::size_t(src.Height));
            for (int y = 0; y < src.Height; ++y)
                PremultiplyRow(src.Bits + std::ptrdiff_t(y) * stride, premultiplied.data() + std::ptrdiff_t(y) * src.Width,
                               src.Width);
            bits = premultiplied.data();
            stride = src.Width;
        }
        premultipliedSource = true;
    }
    out.Allocate(visW, visH);
    out.Premultiplied = premultipliedSource;
    // The premultiplied vector has to live until this returns, since bits may point into it.
    pixmanScaleInto(bits, stride, src.Width, src.Height, dstWidth, dstHeight, visible, filter, out.Bits(), visW);
}

void pixmanScaleInto(const TColor32 *bits, int stride, int srcWidth, int srcHeight, int dstWidth, int dstHeight,
                     const TRect &visible, pixman_filter_t filter, TColor32 *dst, int dstStride)
{
    const int visW = visible.Width();
    const int visH = visible.Height();
    // The cast only satisfies pixman's signature: the image serves as the source and is not
    // written. pixman takes strides in bytes, hence the factor 4.
    pixman_image_t *s = pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, srcWidth, srcHeight,
                                                          const_cast<std::uint32_t *>(bits), stride * 4);
    pixman_image_t *d = pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, visW, visH, dst, dstStride * 4);
    pixman_transform_t t;
    // The transform maps destination to source coordinates, so the factors are source over
    // destination: 100 to 200 pixels gives 0.5.
    pixman_transform_init_scale(&t, pixman_double_to_fixed(double(srcWidth) / dstWidth),
                                pixman_double_to_fixed(double(srcHeight) / dstHeight));
    pixman_image_set_transform(s, &t);
    pixman_image_set_filter(s, filter, nullptr, 0);
    // Without this, samples beyond the source would read as transparent and fade the borders.
    pixman_image_set_repeat(s, PIXMAN_REPEAT_PAD);
    // The source offset is given before the transform, in destination pixels. With factor 0.5 and
    // Left 50, the first column samples at 50.5 * 0.5 = 25.25, and the result starts at dst's own
    // origin.
    pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, visible.Left, visible.Top, 0, 0, 0, 0, visW, visH);
    pixman_image_unref(d);
    pixman_image_unref(s);
}

// The taps of both axes for a kernel filter.
struct AxisTaps {
    // Pointers into this thread's cache, not owned; apply them before asking for more tables.
    const TFilterTaps *x;
    const TFilterTaps *y;
};

// Fetches x, then y. The axes have separate slots, so building the y table cannot replace the x
// table just obtained.
AxisTaps kernelAxes(const TSourceView &src, int dstWidth, int dstHeight, const TRect &visible,
                    const TCustomKernel &kernel)
{
    const void *id = &kernel.classType();
    auto axis = [&](bool vertical, int srcLen, int dstLen, int visStart, int visLen) -> const TFilterTaps & {
        return cachedTaps(vertical, TapsKey{id, srcLen, dstLen, visStart, visLen},
                          [&] { return kernelTaps(srcLen, dstLen, visStart, visLen, kernel); });
    };
    const TFilterTaps &xt = axis(false, src.Width, dstWidth, visible.Left, visible.Width());
    return {&xt, &axis(true, src.Height, dstHeight, visible.Top, visible.Height())};
}

// Draft and linear enlarge through pixman's bilinear filter when both axes
// grow; otherwise they use a table per axis (shrinking axes filtered,
// growing ones interpolated).
bool interpolatesThroughPixman(const TSourceView &src, int dstWidth, int dstHeight)
{
    // Equal sizes count as growing. If one axis grows and the other shrinks, both go through
    // tables.
    return dstWidth >= src.Width && dstHeight >= src.Height && pixmanCanScale(src, dstWidth, dstHeight);
}

AxisTaps shrinkAxes(const TSourceView &src, int dstWidth, int dstHeight, const TRect &visible, bool area)
{
    // Has no settings, so one shared instance serves all calls and threads.
    static const TLinearKernel linear;
    auto axis = [&](bool vertical, int srcLen, int dstLen, int visStart, int visLen) -> const TFilterTaps & {
        // Decided per axis: with area set, stretching 100x100 to 200x50 interpolates the columns
        // and averages the rows. The key has to follow the same choice as the builder below, or
        // one filter's table would be returned for the other.
        const bool byArea = area && dstLen < srcLen;
        const void *id = byArea ? static_cast<const void *>(&AreaFilter) : &linear.classType();
        return cachedTaps(vertical, TapsKey{id, srcLen, dstLen, visStart, visLen}, [&] {
            return byArea ? areaTaps(srcLen, dstLen, visStart, visLen)
                          : kernelTaps(srcLen, dstLen, visStart, visLen, linear);
        });
    };
    const TFilterTaps &xt = axis(false, src.Width, dstWidth, visible.Left, visible.Width());
    return {&xt, &axis(true, src.Height, dstHeight, visible.Top, visible.Height())};
}

void shrinkOrInterpolate(const TSourceView &src, int dstWidth, int dstHeight, const TRect &visible, bool area,
                         TResampledBlock &out)
{
    if (interpolatesThroughPixman(src, dstWidth, dstHeight)) {
        pixmanResample(src, dstWidth, dstHeight, visible, PIXMAN_FILTER_BILINEAR, out);
        return;
    }
    const AxisTaps t = shrinkAxes(src, dstWidth, dstHeight, visible, area);
    separableResample(src, *t.x, *t.y, out);
}

bool shrinkOrInterpolateInto(const TSourceView &src, int dstWidth, int dstHeight, const TRect &visible, bool area,
                             TColor32 *dst, int dstStride)
{
    // The bilinear pixman route yields premultiplied pixels, while dst must receive straight ones.
    // Declining here, before anything is written, sends the caller to Resample.
    if (interpolatesThroughPixman(src, dstWidth, dstHeight)) return false;
    const AxisTaps t = shrinkAxes(src, dstWidth, dstHeight, visible, area);
    SeparableFilter(src, *t.x, *t.y, dst, dstStride, true);
    return true;
}

const MetaClass *findClass(std::initializer_list<const MetaClass *> classes, const QString &name)
{
    for (const MetaClass *c : classes)
        if (c->nameIs(name)) return c;
    return nullptr;
}

} // namespace

// --- resamplers ---

bool TCustomResampler::ResampleInto(const TSourceView &, int, int, const TRect &, TColor32 *, int) const
{
    return false;
}

// The two routes differ in pixel form: pixman copies straight pixels and leaves Premultiplied
// false, while the table route, for sides beyond pixman's limit, sets it. Callers have to read the
// flag.
void TNearestResampler::Resample(const TSourceView &src, int dstWidth, int dstHeight, const TRect &visible,
                                 TResampledBlock &out) const
{
    if (pixmanCanScale(src, dstWidth, dstHeight)) {
        pixmanResample(src, dstWidth, dstHeight, visible, PIXMAN_FILTER_NEAREST, out);
        return;
    }
    auto axis = [&](bool vertical, int srcLen, int dstLen, int visStart, int visLen) -> const TFilterTaps & {
        return cachedTaps(vertical, TapsKey{&NearestFilter, srcLen, dstLen, visStart, visLen},
                          [&] { return nearestTaps(srcLen, dstLen, visStart, visLen); });
    };
    const TFilterTaps &xt = axis(false, src.Width, dstWidth, visible.Left, visible.Width());
    separableResample(src, xt, axis(true, src.Height, dstHeight, visible.Top, visible.Height()), out);
}

bool TNearestResampler::ResampleInto(const TSourceView &src, int dstWidth, int dstHeight, const TRect &visible,
                                     TColor32 *dst, int dstStride) const
{
    // Oversized pictures are left to Resample, which has the table route.
    if (!pixmanCanScale(src, dstWidth, dstHeight)) return false;
    pixmanScaleInto(src.Bits, src.Stride, src.Width, src.Height, dstWidth, dstHeight, visible, PIXMAN_FILTER_NEAREST,
                    dst, dstStride);
    return true;
}

void TDraftResampler::Resample(const TSourceView &src, int dstWidth, int dstHeight, const TRect &visible,
                               TResampledBlock &out) const
{
    // True selects area averages for shrinking axes.
    shrinkOrInterpolate(src, dstWidth, dstHeight, visible, true, out);
}

bool TDraftResampler::ResampleInto(const TSourceView &src, int dstWidth, int dstHeight, const TRect &visible,
                                   TColor32 *dst, int dstStride) const
{
    return shrinkOrInterpolateInto(src, dstWidth, dstHeight, visible, true, dst, dstStride);
}

void TLinearResampler::Resample(const TSourceView &src, int dstWidth, int dstHeight, const TRect &visible,
                                TResampledBlock &out) const
{
    // False keeps the triangle on shrinking axes too, widened by kernelTaps, so neighbouring
    // destination pixels share source pixels.
    shrinkOrInterpolate(src, dstWidth, dstHeight, visible, false, out);
}

bool TLinearResampler::ResampleInto(const TSourceView &src, int dstWidth, int dstHeight, const TRect &visible,
                                    TColor32 *dst, int dstStride) const
{
    return shrinkOrInterpolateInto(src, dstWidth, dstHeight, visible, false, dst, dstStride);
}

// From here on kernel_ is never null; SetKernel keeps it so, and the other methods dereference it
// without checking.
TKernelResampler::TKernelResampler() : kernel_(create<TBoxKernel>()) {}

TKernelResampler::~TKernelResampler()
{
    delete kernel_;
}

void TKernelResampler::SetKernel(TCustomKernel *kernel)
{
    // Setting the current kernel again must do nothing, since the delete below would destroy the
    // very object being installed.
    if (kernel == kernel_) return;
    delete kernel_;
    kernel_ = kernel ? kernel : create<TBoxKernel>();
}

QString TKernelResampler::KernelClassName() const
{
    return kernel_->className();
}

bool TKernelResampler::SetKernelClassName(const QString &name)
{
    // The new kernel is created before the old one is touched, so an unknown name changes nothing.
    // SetKernel then takes ownership.
    TCustomKernel *k = CreateKernel(name);
    if (k == nullptr) return false;
    SetKernel(k);
    return true;
}

void TKernelResampler::Resample(const TSourceView &src, int dstWidth, int dstHeight, const TRect &visible,
                                TResampledBlock &out) const
{
    // There is no pixman shortcut here: even at unchanged size the kernel is applied, so the
    // spline softens the picture.
    const AxisTaps t = kernelAxes(src, dstWidth, dstHeight, visible, *kernel_);
    separableResample(src, *t.x, *t.y, out);
}

bool TKernelResampler::ResampleInto(const TSourceView &src, int dstWidth, int dstHeight, const TRect &visible,
                                    TColor32 *dst, int dstStride) const
{
    const AxisTaps t = kernelAxes(src, dstWidth, dstHeight, visible, *kernel_);
    SeparableFilter(src, *t.x, *t.y, dst, dstStride, true);
    return true;
}

TCustomResampler *TKernelResampler::Clone() const
{
    auto *r = create<TKernelResampler>();
    // The clone gets its own kernel, made from the class name, as sharing the pointer would delete
    // it twice. The name carries everything only while kernels have no settings and their class is
    // listed in FindKernelClass.
    r->SetKernelClassName(KernelClassName());
    r->KernelMode = KernelMode;
    return r;
}

const MetaClass *FindResamplerClass(const QString &name)
{
    // A new resampler class has to be added here before CreateResampler can make it by name.
    return findClass({&TNearestResampler::staticClass(), &TDraftResampler::staticClass(),
                                        &TLinearResampler::staticClass(), &TKernelResampler::staticClass()},
                                       name);
}

const MetaClass *FindKernelClass(const QString &name)
{
    // A kernel class missing from this list cannot be chosen by name, and cloning a resampler that
    // uses it would leave the clone with the box kernel.
    return findClass({&TBoxKernel::staticClass(), &TLinearKernel::staticClass(),
                                     &TCosineKernel::staticClass(), &TSplineKernel::staticClass(),
                                     &TLanczosKernel::staticClass(), &TMitchellKernel::staticClass()},
                                    name);
}

TCustomResampler *CreateResampler(const QString &className)
{
    const MetaClass *c = FindResamplerClass(className);
    return c ? newInstanceOf<TCustomResampler>(*c) : nullptr;
}

TCustomKernel *CreateKernel(const QString &className)
{
    const MetaClass *c = FindKernelClass(className);
    return c ? newInstanceOf<TCustomKernel>(*c) : nullptr;
}

} // namespace lumivox
