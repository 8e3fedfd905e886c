/*
 * Converts pixels between straight and premultiplied alpha and composites blocks of them through
 * pixman, which expects premultiplied data. Both entry points work in strips and hand each one to
 * compositeStrip, which blends directly into an opaque destination and otherwise goes through a
 * premultiplied scratch copy and back. A straight source is premultiplied strip by strip first.
 * The opacity answers of the row functions choose the shortcuts, so they must be exact.
 */
#include "graphics/Blend.h"

#include <pixman.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace lumivox {

namespace {

// 255 * 65536 / a: turns a premultiplied channel back with one multiply.
const std::array<std::uint32_t, 256> &reciprocals()
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        // Adding a / 2 rounds to nearest. Entry 0 stays 0 and has no meaning, so alpha 0 must be
        // handled before the lookup.
        for (unsigned a = 1; a < 256; ++a) t[a] = (255u * 65536u + a / 2) / a;
        return t;
    }();
    return table;
}

// Owns one pixman reference and drops it on destruction; copying is deleted because two owners
// would release it twice. The pixels stay the caller's and must outlive the object. A null image
// is allowed and stands for no mask.
struct PixmanImage {
    pixman_image_t *image = nullptr;
    PixmanImage(const TColor32 *bits, int width, int height, int stride)
        : image(pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, width, height,
                                                  const_cast<std::uint32_t *>(bits), stride * 4))
    {
    }
    explicit PixmanImage(pixman_image_t *img) : image(img) {}
    ~PixmanImage()
    {
        if (image) pixman_image_unref(image);
    }
    PixmanImage(const PixmanImage &) = delete;
    PixmanImage &operator=(const PixmanImage &) = delete;
};

// Rows are composited in strips so that a non-opaque destination's
// premultiplied copy stays small and in cache.
constexpr int StripRows = 32;

void compositeStrip(const TColor32 *src, int srcStride, TColor32 *dst, int dstStride, int width, int height,
                    pixman_image_t *mask, std::vector<TColor32> &scratch)
{
    bool opaque = true;
    // The scan stops at the first row that is not opaque, since one such row sends the whole strip
    // through the scratch copy.
    for (int y = 0; y < height && opaque; ++y) opaque = RowIsOpaque(dst + std::ptrdiff_t(y) * dstStride, width);
    PixmanImage s(src, width, height, srcStride);
    if (opaque) {
        // Opaque pixels read the same premultiplied or not, and over an
        // opaque pixel gives an opaque one.
        PixmanImage d(dst, width, height, dstStride);
        pixman_image_composite32(PIXMAN_OP_OVER, s.image, mask, d.image, 0, 0, 0, 0, 0, 0, width, height);
        return;
    }
    // The caller keeps the vector between strips, so later strips reuse its memory.
    scratch.resize(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        PremultiplyRow(dst + std::ptrdiff_t(y) * dstStride, scratch.data() + std::ptrdiff_t(y) * width, width);
    PixmanImage d(scratch.data(), width, height, width);
    pixman_image_composite32(PIXMAN_OP_OVER, s.image, mask, d.image, 0, 0, 0, 0, 0, 0, width, height);
    // The whole strip is written back, even where the source was transparent; a pixel that ends
    // with alpha 0 becomes 0 and loses its colour bits.
    for (int y = 0; y < height; ++y)
        UnpremultiplyRow(scratch.data() + std::ptrdiff_t(y) * width, dst + std::ptrdiff_t(y) * dstStride, width);
}

pixman_image_t *masterMask(unsigned master)
{
    if (master >= 255) return nullptr;
    // Multiplying by 257 widens 8 bits to 16 so that the ends match: 255 would give 65535, and 128
    // gives 32896.
    const pixman_color_t c{0, 0, 0, std::uint16_t(master * 257)};
    return pixman_image_create_solid_fill(&c);
}

} // namespace

TColor32 Premultiply(TColor32 c)
{
    // Red and blue in one multiply, green in another; x * a / 255 rounded
    // exactly for 8-bit values, without branches so that rows vectorise.
    const std::uint32_t a = c >> 24;
    // A product is at most 255 * 255 + 128 = 65153, so blue never carries into red. For channel
    // 200 and alpha 128: 25728, plus 100, shifted by 8, gives 100.
    std::uint32_t rb = (c & 0x00FF00FFu) * a + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    std::uint32_t g = (c & 0x0000FF00u) * a + 0x00008000u;
    g = ((g + ((g >> 8) & 0x0000FF00u)) >> 8) & 0x0000FF00u;
    return (c & 0xFF000000u) | rb | g;
}

TColor32 Unpremultiply(TColor32 c)
{
    const unsigned a = c >> 24;
    if (a == 255) return c;
    if (a == 0) return 0;
    const std::uint32_t r = reciprocals()[a];
    // Channel 64 at alpha 128 gives (64 * 130560 + 32768) >> 16 = 128. The clamp matters when a
    // channel exceeds its alpha, and even 255 at alpha 1 fits in 32 bits.
    auto ch = [&](unsigned v) { return std::min(255u, (v * r + 0x8000u) >> 16); };
    return (c & 0xFF000000u) | (ch((c >> 16) & 0xFF) << 16) | (ch((c >> 8) & 0xFF) << 8) | ch(c & 0xFF);
}

bool RowIsOpaque(const TColor32 *row, int count)
{
    // ANDing keeps the alpha byte at 255 only if every pixel has it; an empty row counts as
    // opaque.
    TColor32 all = 0xFF000000u;
    for (int i = 0; i < count; ++i) all &= row[i];
    return all >= 0xFF000000u;
}

bool PremultiplyRow(const TColor32 *src, TColor32 *dst, int count)
{
    TColor32 all = 0xFF000000u;
    int i = 0;
#if defined(__SSE2__)
    // Four pixels at a time in 16-bit lanes; the alpha lane is multiplied
    // by 255 so that it stays as it is.
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i keepAlpha = _mm_and_si128(alphaLanes, _mm_set1_epi16(255));
    const __m128i round = _mm_set1_epi16(128);
    // All ones is neutral for AND, so rows shorter than four pixels leave the result to the tail
    // loop.
    __m128i seen = _mm_set1_epi32(-1);
    // Same rounding as Premultiply, so vector and tail pixels agree. The sums stay below 65536 and
    // the shifts are unsigned, so no lane overflows.
    auto scale = [&](__m128i px) {
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(px, 0xFF), 0xFF);
        a = _mm_or_si128(_mm_andnot_si128(alphaLanes, a), keepAlpha);
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(px, a), round);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i));
        seen = _mm_and_si128(seen, v);
        const __m128i out = _mm_packus_epi16(scale(_mm_unpacklo_epi8(v, zero)), scale(_mm_unpackhi_epi8(v, zero)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + i), out);
    }
    alignas(16) TColor32 lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i *>(lanes), seen);
    all &= lanes[0] & lanes[1] & lanes[2] & lanes[3];
#endif
    // Finishes the last one to three pixels, or the whole row without SSE2.
    for (; i < count; ++i) {
        const TColor32 c = src[i];
        all &= c;
        dst[i] = Premultiply(c);
    }
    return all >= 0xFF000000u;
}

void UnpremultiplyRow(const TColor32 *src, TColor32 *dst, int count)
{
    for (int i = 0; i < count; ++i) {
        const TColor32 c = src[i];
        // Alpha is the top byte, so one comparison finds opaque pixels, which need no change.
        dst[i] = c >= 0xFF000000u ? c : Unpremultiply(c);
    }
}

void CompositeOver(const TColor32 *src, int srcStride, TColor32 *dst, int dstStride, int width, int height,
                   unsigned master)
{
    if (width <= 0 || height <= 0 || master == 0) return;
    // One mask serves all strips because a solid fill has no position.
    PixmanImage mask(masterMask(master));
    std::vector<TColor32> scratch;
    for (int y = 0; y < height; y += StripRows) {
        const int rows = std::min(StripRows, height - y);
        compositeStrip(src + std::ptrdiff_t(y) * srcStride, srcStride, dst + std::ptrdiff_t(y) * dstStride,
                       dstStride, width, rows, mask.image, scratch);
    }
}

void CompositeOverStraight(const TColor32 *src, int srcStride, TColor32 *dst, int dstStride, int width,
                           int height, unsigned master)
{
    if (width <= 0 || height <= 0 || master == 0) return;
    PixmanImage mask(masterMask(master));
    // Holds one strip, packed without gaps, hence the stride of width below. A height of 70 runs
    // as strips of 32, 32 and 6 rows.
    std::vector<TColor32> premultiplied(std::size_t(width) * std::size_t(std::min(StripRows, height)));
    std::vector<TColor32> scratch;
    for (int y = 0; y < height; y += StripRows) {
        const int rows = std::min(StripRows, height - y);
        bool opaque = true;
        // The &= does not short-circuit: each row must be premultiplied even after one was found
        // not opaque.
        for (int r = 0; r < rows; ++r)
            opaque &= PremultiplyRow(src + std::ptrdiff_t(y + r) * srcStride,
                                     premultiplied.data() + std::ptrdiff_t(r) * width, width);
        TColor32 *d = dst + std::ptrdiff_t(y) * dstStride;
        // An opaque source at full master simply replaces the destination, and premultiplying left
        // its pixels unchanged, so the buffer can be copied as straight pixels.
        if (opaque && master == 255) {
            for (int r = 0; r < rows; ++r)
                std::memcpy(d + std::ptrdiff_t(r) * dstStride, premultiplied.data() + std::ptrdiff_t(r) * width,
                            std::size_t(width) * 4);
            continue;
        }
        compositeStrip(premultiplied.data(), width, d, dstStride, width, rows, mask.image, scratch);
    }
}

} // namespace lumivox
