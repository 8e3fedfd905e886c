#include "graphics/Resamplers.h"

#include "graphics/Blend.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lumivox {

// --- kernels (Filter takes the distance in source pixels at scale 1) ---

double TBoxKernel::Filter(double value) const
{
    return std::abs(value) <= 0.5 ? 1.0 : 0.0;
}

double TLinearKernel::Filter(double value) const
{
    return std::max(0.0, 1.0 - std::abs(value));
}

double TCosineKernel::Filter(double value) const
{
    const double x = std::abs(value);
    return x < 1 ? (std::cos(x * std::numbers::pi) + 1) / 2 : 0.0;
}

double TSplineKernel::Filter(double value) const
{
    const double x = std::abs(value);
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
    if (x < 1e-9) return 1;
    if (x >= 3) return 0;
    const double px = std::numbers::pi * x;
    return 3 * std::sin(px) * std::sin(px / 3) / (px * px);
}

double TMitchellKernel::Filter(double value) const
{
    constexpr double B = 1.0 / 3.0;
    constexpr double C = 1.0 / 3.0;
    const double x = std::abs(value);
    const double x2 = x * x;
    const double x3 = x2 * x;
    if (x < 1) return ((12 - 9 * B - 6 * C) * x3 + (-18 + 12 * B + 6 * C) * x2 + (6 - 2 * B)) / 6;
    if (x < 2) return ((-B - 6 * C) * x3 + (6 * B + 30 * C) * x2 + (-12 * B - 48 * C) * x + (8 * B + 24 * C)) / 6;
    return 0;
}

namespace {

// --- weight tables ---

constexpr int WeightBits = 14;
constexpr int WeightOne = 1 << WeightBits;

// For each destination pixel of one axis: the first source pixel and the
// weights of the following ones (fixed point, summing to WeightOne).
struct Taps {
    std::vector<int> first;
    std::vector<int> count;
    std::vector<std::int16_t> weights; // maxTaps per destination pixel
    int maxTaps = 0;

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
    int b = n - 1;
    while (b > a && w[std::size_t(b)] == 0) --b;
    t.first[std::size_t(i)] = lo + a;
    t.count[std::size_t(i)] = b - a + 1;
    std::int16_t *out = t.weights.data() + std::ptrdiff_t(i) * t.maxTaps;
    if (sum == 0) { // a kernel that vanishes here: take the nearest pixel
        t.count[std::size_t(i)] = 1;
        t.first[std::size_t(i)] = lo + n / 2;
        out[0] = WeightOne;
        return;
    }
    int total = 0;
    int heaviest = 0;
    for (int k = a; k <= b; ++k) {
        const int v = int(std::lround(w[std::size_t(k)] / sum * WeightOne));
        out[k - a] = std::int16_t(std::clamp(v, -32768, 32767));
        total += out[k - a];
        if (std::abs(out[k - a]) > std::abs(out[heaviest])) heaviest = k - a;
    }
    out[heaviest] = std::int16_t(out[heaviest] + (WeightOne - total));
}

// Kernel taps: the kernel is widened by the shrink factor so that every
// source pixel contributes (no aliasing); source pixels outside 0..srcLen-1
// are the edge pixel repeated.
Taps kernelTaps(int srcLen, int dstLen, int visStart, int visLen, const TCustomKernel &kernel)
{
    const double scale = double(srcLen) / dstLen;
    const double filterScale = std::max(1.0, scale);
    const double radius = kernel.GetWidth() * filterScale;
    Taps t;
    t.first.resize(std::size_t(visLen));
    t.count.resize(std::size_t(visLen));
    t.maxTaps = std::min(int(std::ceil(radius)) * 2 + 2, srcLen);
    t.weights.assign(std::size_t(visLen) * std::size_t(t.maxTaps), 0);
    std::vector<double> w;
    for (int i = 0; i < visLen; ++i) {
        const double center = (visStart + i + 0.5) * scale;
        const int lo = std::max(0, int(std::floor(center - radius)));
        const int hi = std::min(srcLen - 1, int(std::ceil(center + radius)));
        w.assign(std::size_t(hi - lo + 1), 0.0);
        // Taps beyond the edges fold onto the edge pixels.
        const int rawLo = int(std::floor(center - radius));
        const int rawHi = int(std::ceil(center + radius));
        for (int j = rawLo; j <= rawHi; ++j) {
            const double v = kernel.Filter((j + 0.5 - center) / filterScale);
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
    t.maxTaps = std::min(int(std::ceil(scale)) + 1, srcLen);
    t.weights.assign(std::size_t(visLen) * std::size_t(t.maxTaps), 0);
    std::vector<double> w;
    for (int i = 0; i < visLen; ++i) {
        const double x0 = (visStart + i) * scale;
        const double x1 = std::min(double(srcLen), x0 + scale);
        const int lo = std::clamp(int(std::floor(x0)), 0, srcLen - 1);
        const int hi = std::clamp(int(std::ceil(x1)) - 1, lo, srcLen - 1);
        w.assign(std::size_t(hi - lo + 1), 0.0);
        for (int j = lo; j <= hi; ++j) w[std::size_t(j - lo)] = std::min(x1, j + 1.0) - std::max(x0, double(j));
        storeTaps(t, i, lo, w);
    }
    return t;
}

// The filter loops work on premultiplied pixels with 14-bit weights. With
// SSE2 (every x86-64) two taps are multiplied and added per instruction.
#if defined(__SSE2__)

// Four 32-bit sums (blue, green, red, alpha) → a premultiplied pixel:
// rounded, colours limited to the alpha, all to 0..255.
inline TColor32 packSums(__m128i sums)
{
    const __m128i v = _mm_srai_epi32(_mm_add_epi32(sums, _mm_set1_epi32(1 << (WeightBits - 1))), WeightBits);
    __m128i w = _mm_packs_epi32(v, v);                      // b g r a (16 bit)
    w = _mm_min_epi16(w, _mm_shufflelo_epi16(w, 0xFF));     // colours <= alpha
    return TColor32(_mm_cvtsi128_si32(_mm_packus_epi16(w, w)));
}

inline __m128i weightPair(int w0, int w1)
{
    return _mm_set1_epi32(int((std::uint32_t(std::uint16_t(w1)) << 16) | std::uint16_t(w0)));
}

// Horizontal pass of one premultiplied source row.
void filterRow(const TColor32 *row, const Taps &xt, TColor32 *out, int visW)
{
    const __m128i zero = _mm_setzero_si128();
    for (int x = 0; x < visW; ++x) {
        const TColor32 *p = row + xt.first[std::size_t(x)];
        const std::int16_t *w = xt.weightsOf(x);
        const int n = xt.count[std::size_t(x)];
        __m128i sums = zero;
        int k = 0;
        for (; k + 2 <= n; k += 2) {
            const __m128i px = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(p + k)), zero);
            const __m128i pairs = _mm_unpacklo_epi16(px, _mm_srli_si128(px, 8)); // b0 b1 g0 g1 r0 r1 a0 a1
            sums = _mm_add_epi32(sums, _mm_madd_epi16(pairs, weightPair(w[k], w[k + 1])));
        }
        if (k < n) {
            const __m128i px = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(p[k])), zero);
            sums = _mm_add_epi32(sums, _mm_madd_epi16(_mm_unpacklo_epi16(px, zero), weightPair(w[k], 0)));
        }
        out[x] = packSums(sums);
    }
}

// Vertical pass: rows[k] is the filtered source row of tap k.
void filterColumns(const TColor32 *const *rows, const std::int16_t *w, int n, TColor32 *out, int visW)
{
    const __m128i zero = _mm_setzero_si128();
    int x = 0;
    for (; x + 2 <= visW; x += 2) {
        __m128i s0 = zero;
        __m128i s1 = zero;
        int k = 0;
        for (; k + 2 <= n; k += 2) {
            const __m128i a = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(rows[k] + x)), zero);
            const __m128i b = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(rows[k + 1] + x)), zero);
            const __m128i wp = weightPair(w[k], w[k + 1]);
            s0 = _mm_add_epi32(s0, _mm_madd_epi16(_mm_unpacklo_epi16(a, b), wp));
            s1 = _mm_add_epi32(s1, _mm_madd_epi16(_mm_unpackhi_epi16(a, b), wp));
        }
        if (k < n) {
            const __m128i a = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(rows[k] + x)), zero);
            const __m128i wp = weightPair(w[k], 0);
            s0 = _mm_add_epi32(s0, _mm_madd_epi16(_mm_unpacklo_epi16(a, zero), wp));
            s1 = _mm_add_epi32(s1, _mm_madd_epi16(_mm_unpackhi_epi16(a, zero), wp));
        }
        out[x] = packSums(s0);
        out[x + 1] = packSums(s1);
    }
    for (; x < visW; ++x) {
        __m128i s = zero;
        for (int k = 0; k < n; ++k) {
            const __m128i a = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(rows[k][x])), zero);
            s = _mm_add_epi32(s, _mm_madd_epi16(_mm_unpacklo_epi16(a, zero), weightPair(w[k], 0)));
        }
        out[x] = packSums(s);
    }
}

#else

inline int clamp255(int v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

inline TColor32 packSums(int b, int g, int r, int a)
{
    constexpr int half = 1 << (WeightBits - 1);
    const int aa = clamp255((a + half) >> WeightBits);
    const int rr = std::min(aa, clamp255((r + half) >> WeightBits));
    const int gg = std::min(aa, clamp255((g + half) >> WeightBits));
    const int bb = std::min(aa, clamp255((b + half) >> WeightBits));
    return (TColor32(aa) << 24) | (TColor32(rr) << 16) | (TColor32(gg) << 8) | TColor32(bb);
}

void filterRow(const TColor32 *row, const Taps &xt, TColor32 *out, int visW)
{
    for (int x = 0; x < visW; ++x) {
        const TColor32 *p = row + xt.first[std::size_t(x)];
        const std::int16_t *w = xt.weightsOf(x);
        int b = 0, g = 0, r = 0, a = 0;
        for (int k = 0; k < xt.count[std::size_t(x)]; ++k) {
            const TColor32 c = p[k];
            b += int(c & 0xFF) * w[k];
            g += int((c >> 8) & 0xFF) * w[k];
            r += int((c >> 16) & 0xFF) * w[k];
            a += int(c >> 24) * w[k];
        }
        out[x] = packSums(b, g, r, a);
    }
}

void filterColumns(const TColor32 *const *rows, const std::int16_t *w, int n, TColor32 *out, int visW)
{
    for (int x = 0; x < visW; ++x) {
        int b = 0, g = 0, r = 0, a = 0;
        for (int k = 0; k < n; ++k) {
            const TColor32 c = rows[k][x];
            b += int(c & 0xFF) * w[k];
            g += int((c >> 8) & 0xFF) * w[k];
            r += int((c >> 16) & 0xFF) * w[k];
            a += int(c >> 24) * w[k];
        }
        out[x] = packSums(b, g, r, a);
    }
}

#endif

// Two passes: each needed source row is filtered horizontally once into a
// ring of premultiplied rows, just large enough for the vertical taps, so
// the intermediate stays in cache; then the ring's rows are filtered
// vertically. The taps' first rows never decrease.
void separableResample(const TSourceView &src, const Taps &xt, const Taps &yt, int visW, int visH,
                       TResampledBlock &out)
{
    int x0 = src.Width;
    int x1 = -1;
    for (int x = 0; x < visW; ++x) {
        x0 = std::min(x0, xt.first[std::size_t(x)]);
        x1 = std::max(x1, xt.first[std::size_t(x)] + xt.count[std::size_t(x)] - 1);
    }
    const int ringRows = std::max(1, yt.maxTaps);
    std::unique_ptr<TColor32[]> ring(new TColor32[std::size_t(ringRows) * std::size_t(visW)]);
    std::unique_ptr<TColor32[]> premultiplied(new TColor32[std::size_t(src.Width)]);
    std::vector<const TColor32 *> rows(static_cast<std::size_t>(ringRows));
    auto slot = [&](int y) { return ring.get() + std::ptrdiff_t(y % ringRows) * visW; };

    out.Allocate(visW, visH);
    out.Premultiplied = true;
    int done = -1; // the last source row filtered horizontally
    for (int y = 0; y < visH; ++y) {
        const int first = yt.first[std::size_t(y)];
        const int n = yt.count[std::size_t(y)];
        for (int sy = std::max(done + 1, first); sy < first + n; ++sy) {
            const TColor32 *row = src.Bits + std::ptrdiff_t(sy) * src.Stride;
            if (!RowIsOpaque(row + x0, x1 - x0 + 1)) {
                PremultiplyRow(row + x0, premultiplied.get() + x0, x1 - x0 + 1);
                row = premultiplied.get();
            }
            filterRow(row, xt, slot(sy), visW);
        }
        done = std::max(done, first + n - 1);
        for (int k = 0; k < n; ++k) rows[std::size_t(k)] = slot(first + k);
        filterColumns(rows.data(), yt.weightsOf(y), n, out.Bits() + std::ptrdiff_t(y) * visW, visW);
    }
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
    if (filter != PIXMAN_FILTER_NEAREST) {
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
    pixmanScaleInto(bits, stride, src.Width, src.Height, dstWidth, dstHeight, visible, filter, out.Bits(), visW);
}

void pixmanScaleInto(const TColor32 *bits, int stride, int srcWidth, int srcHeight, int dstWidth, int dstHeight,
                     const TRect &visible, pixman_filter_t filter, TColor32 *dst, int dstStride)
{
    const int visW = visible.Width();
    const int visH = visible.Height();
    pixman_image_t *s = pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, srcWidth, srcHeight,
                                                          const_cast<std::uint32_t *>(bits), stride * 4);
    pixman_image_t *d = pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, visW, visH, dst, dstStride * 4);
    pixman_transform_t t;
    pixman_transform_init_scale(&t, pixman_double_to_fixed(double(srcWidth) / dstWidth),
                                pixman_double_to_fixed(double(srcHeight) / dstHeight));
    pixman_image_set_transform(s, &t);
    pixman_image_set_filter(s, filter, nullptr, 0);
    pixman_image_set_repeat(s, PIXMAN_REPEAT_PAD);
    pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, visible.Left, visible.Top, 0, 0, 0, 0, visW, visH);
    pixman_image_unref(d);
    pixman_image_unref(s);
}

void kernelResample(const TSourceView &src, int dstWidth, int dstHeight, const TRect &visible,
                    const TCustomKernel &kernel, TResampledBlock &out)
{
    const Taps xt = kernelTaps(src.Width, dstWidth, visible.Left, visible.Width(), kernel);
    const Taps yt = kernelTaps(src.Height, dstHeight, visible.Top, visible.Height(), kernel);
    separableResample(src, xt, yt, visible.Width(), visible.Height(), out);
}

// Draft and linear: bilinear through pixman when enlarging both ways,
// otherwise a table per axis (shrinking axes filtered, enlarging ones
// interpolated).
void shrinkOrInterpolate(const TSourceView &src, int dstWidth, int dstHeight, const TRect &visible, bool area,
                         TResampledBlock &out)
{
    const bool shrinkX = dstWidth < src.Width;
    const bool shrinkY = dstHeight < src.Height;
    if (!shrinkX && !shrinkY && pixmanCanScale(src, dstWidth, dstHeight)) {
        pixmanResample(src, dstWidth, dstHeight, visible, PIXMAN_FILTER_BILINEAR, out);
        return;
    }
    const TLinearKernel linear;
    auto axis = [&](int srcLen, int dstLen, int visStart, int visLen, bool shrink) {
        return shrink && area ? areaTaps(srcLen, dstLen, visStart, visLen)
                              : kernelTaps(srcLen, dstLen, visStart, visLen, linear);
    };
    const Taps xt = axis(src.Width, dstWidth, visible.Left, visible.Width(), shrinkX);
    const Taps yt = axis(src.Height, dstHeight, visible.Top, visible.Height(), shrinkY);
    separableResample(src, xt, yt, visible.Width(), visible.Height(), out);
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

void TNearestResampler::Resample(const TSourceView &src, int dstWidth, int dstHeight, const TRect &visible,
                                 TResampledBlock &out) const
{
    if (pixmanCanScale(src, dstWidth, dstHeight)) {
        pixmanResample(src, dstWidth, dstHeight, visible, PIXMAN_FILTER_NEAREST, out);
        return;
    }
    const Taps xt = nearestTaps(src.Width, dstWidth, visible.Left, visible.Width());
    const Taps yt = nearestTaps(src.Height, dstHeight, visible.Top, visible.Height());
    separableResample(src, xt, yt, visible.Width(), visible.Height(), out);
}

bool TNearestResampler::ResampleInto(const TSourceView &src, int dstWidth, int dstHeight, const TRect &visible,
                                     TColor32 *dst, int dstStride) const
{
    if (!pixmanCanScale(src, dstWidth, dstHeight)) return false;
    pixmanScaleInto(src.Bits, src.Stride, src.Width, src.Height, dstWidth, dstHeight, visible, PIXMAN_FILTER_NEAREST,
                    dst, dstStride);
    return true;
}

void TDraftResampler::Resample(const TSourceView &src, int dstWidth, int dstHeight, const TRect &visible,
                               TResampledBlock &out) const
{
    shrinkOrInterpolate(src, dstWidth, dstHeight, visible, true, out);
}

void TLinearResampler::Resample(const TSourceView &src, int dstWidth, int dstHeight, const TRect &visible,
                                TResampledBlock &out) const
{
    shrinkOrInterpolate(src, dstWidth, dstHeight, visible, false, out);
}

TKernelResampler::TKernelResampler() : kernel_(create<TBoxKernel>()) {}

TKernelResampler::~TKernelResampler()
{
    delete kernel_;
}

void TKernelResampler::SetKernel(TCustomKernel *kernel)
{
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
    TCustomKernel *k = CreateKernel(name);
    if (k == nullptr) return false;
    SetKernel(k);
    return true;
}

void TKernelResampler::Resample(const TSourceView &src, int dstWidth, int dstHeight, const TRect &visible,
                                TResampledBlock &out) const
{
    kernelResample(src, dstWidth, dstHeight, visible, *kernel_, out);
}

TCustomResampler *TKernelResampler::Clone() const
{
    auto *r = create<TKernelResampler>();
    r->SetKernelClassName(KernelClassName());
    r->KernelMode = KernelMode;
    return r;
}

const MetaClass *FindResamplerClass(const QString &name)
{
    return findClass({&TNearestResampler::staticClass(), &TDraftResampler::staticClass(),
                                        &TLinearResampler::staticClass(), &TKernelResampler::staticClass()},
                                       name);
}

const MetaClass *FindKernelClass(const QString &name)
{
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
