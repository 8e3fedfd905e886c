/*
 * Blends premultiplied or straight 32-bit pixels over a destination kept with straight alpha, with
 * pixman doing the arithmetic. Both composite functions walk the picture in strips and hand them
 * to compositeStrip, which converts the destination to premultiplied form and back only where a
 * strip has a pixel that is not opaque. The straight variant first premultiplies its source and
 * can copy a strip outright. Strides count pixels, not bytes.
 */
#include "Blend.h"

#include <pixman.h>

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
        // Adding a / 2 rounds to the nearest value: for a = 128 the entry is 130560. Entry 0 stays
        // zero, and Unpremultiply returns before it would look it up.
        for (unsigned a = 1; a < 256; ++a) t[a] = (255u * 65536u + a / 2) / a;
        return t;
    }();
    return table;
}

struct PixmanImage {
    pixman_image_t *image = nullptr;
    // Pixman takes its stride in bytes, hence the factor 4. The pixels stay the caller's and must
    // outlive the wrapper; the const_cast only satisfies the C signature, as source images are
    // just read.
    PixmanImage(const TColor32 *bits, int width, int height, int stride)
        : image(pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, width, height,
                                                  const_cast<std::uint32_t *>(bits), stride * 4))
    {
    }
    explicit PixmanImage(pixman_image_t *img) : image(img) {}
    ~PixmanImage()
    {
        // The image is null when masterMask had no mask to make.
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
    // Stops at the first row with a non-opaque pixel; that one pixel sends the whole strip through
    // the scratch copy.
    for (int y = 0; y < height && opaque; ++y) opaque = RowIsOpaque(dst + std::ptrdiff_t(y) * dstStride, width);
    PixmanImage s(src, width, height, srcStride);
    if (opaque) {
        // Opaque pixels read the same premultiplied or not, and over an
        // opaque pixel gives an opaque one.
        PixmanImage d(dst, width, height, dstStride);
        pixman_image_composite32(PIXMAN_OP_OVER, s.image, mask, d.image, 0, 0, 0, 0, 0, 0, width, height);
        return;
    }
    // The caller passes the same vector for each strip, so a shorter last strip needs no new
    // allocation.
    scratch.resize(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        PremultiplyRow(dst + std::ptrdiff_t(y) * dstStride, scratch.data() + std::ptrdiff_t(y) * width, width);
    PixmanImage d(scratch.data(), width, height, width);
    pixman_image_composite32(PIXMAN_OP_OVER, s.image, mask, d.image, 0, 0, 0, 0, 0, 0, width, height);
    for (int y = 0; y < height; ++y)
        UnpremultiplyRow(scratch.data() + std::ptrdiff_t(y) * width, dst + std::ptrdiff_t(y) * dstStride, width);
}

pixman_image_t *masterMask(unsigned master)
{
    if (master >= 255) return nullptr;
    // Pixman colours have 16 bits a channel; 257 maps 255 to 65535 exactly, and 128 becomes 32896.
    // Only the alpha matters in a mask.
    const pixman_color_t c{0, 0, 0, std::uint16_t(master * 257)};
    return pixman_image_create_solid_fill(&c);
}

} // namespace

TColor32 Premultiply(TColor32 c)
{
    const unsigned a = c >> 24;
    if (a == 255) return c;
    if (a == 0) return 0;
    return (c & 0xFF000000u) | (MulDiv255((c >> 16) & 0xFF, a) << 16) | (MulDiv255((c >> 8) & 0xFF, a) << 8)
           | MulDiv255(c & 0xFF, a);
}

TColor32 Unpremultiply(TColor32 c)
{
    const unsigned a = c >> 24;
    if (a == 255) return c;
    if (a == 0) return 0;
    const std::uint32_t r = reciprocals()[a];
    // The largest product, 255 * 16711680 for alpha 1, plus the rounding half still fits 32 bits.
    // The clamp catches channels larger than their alpha. With alpha 128, a channel of 64 gives
    // (64 * 130560 + 32768) >> 16 = 128.
    auto ch = [&](unsigned v) { return std::min(255u, (v * r + 0x8000u) >> 16); };
    return (c & 0xFF000000u) | (ch((c >> 16) & 0xFF) << 16) | (ch((c >> 8) & 0xFF) << 8) | ch(c & 0xFF);
}

bool RowIsOpaque(const TColor32 *row, int count)
{
    TColor32 all = 0xFF000000u;
    // The AND keeps alpha at 255 only if every pixel has it; an empty row counts as opaque.
    for (int i = 0; i < count; ++i) all &= row[i];
    return all >= 0xFF000000u;
}

bool PremultiplyRow(const TColor32 *src, TColor32 *dst, int count)
{
    bool opaque = true;
    for (int i = 0; i < count; ++i) {
        const TColor32 c = src[i];
        // Comparing the whole pixel tests for alpha 255, since alpha is the top byte.
        if (c >= 0xFF000000u) {
            dst[i] = c;
        } else {
            opaque = false;
            dst[i] = Premultiply(c);
        }
    }
    return opaque;
}

void UnpremultiplyRow(const TColor32 *src, TColor32 *dst, int count)
{
    for (int i = 0; i < count; ++i) {
        const TColor32 c = src[i];
        dst[i] = c >= 0xFF000000u ? c : Unpremultiply(c);
    }
}

void CompositeOver(const TColor32 *src, int srcStride, TColor32 *dst, int dstStride, int width, int height,
                   unsigned master)
{
    if (width <= 0 || height <= 0 || master == 0) return;
    PixmanImage mask(masterMask(master));
    std::vector<TColor32> scratch;
    for (int y = 0; y < height; y += StripRows) {
        // A height of 70 runs as strips of 32, 32 and 6 rows.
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
    std::vector<TColor32> premultiplied(std::size_t(width) * std::size_t(std::min(StripRows, height)));
    std::vector<TColor32> scratch;
    for (int y = 0; y < height; y += StripRows) {
        const int rows = std::min(StripRows, height - y);
        bool opaque = true;
        // The &= does not short-circuit: each row must be converted even after a non-opaque one,
        // because compositeStrip reads them all.
        for (int r = 0; r < rows; ++r)
            opaque &= PremultiplyRow(src + std::ptrdiff_t(y + r) * srcStride,
                                     premultiplied.data() + std::ptrdiff_t(r) * width, width);
        TColor32 *d = dst + std::ptrdiff_t(y) * dstStride;
        // An opaque source at full strength replaces whatever lies below, so the destination need
        // not be read. Rows are copied singly because the destination's stride may exceed the
        // width.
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
