#include "graphics/RectCopy.h"

#include "graphics/Bitmap32.h"

#include <pixman.h>

namespace lumivox {

namespace {

// A pixman image over a bitmap's pixels (not copied).
struct BitsImage {
    pixman_image_t *image;
    explicit BitsImage(const TBitmap32 &b)
        : image(pixman_image_create_bits(PIXMAN_a8r8g8b8, b.Width(), b.Height(),
                                         const_cast<std::uint32_t *>(reinterpret_cast<const std::uint32_t *>(b.Bits())),
                                         b.Width() * 4))
    {
    }
    ~BitsImage()
    {
        if (image) pixman_image_unref(image);
    }
    BitsImage(const BitsImage &) = delete;
    BitsImage &operator=(const BitsImage &) = delete;
};

} // namespace

std::int64_t CopyRectReplacing(TBitmap32 &dst, const TBitmap32 &src, const TRect &r)
{
    TRect area;
    if (&dst == &src || !IntersectRect(area, r, dst.BoundsRect()) || !IntersectRect(area, area, src.BoundsRect()))
        return 0;
    BitsImage from(src);
    BitsImage to(dst);
    if (!from.image || !to.image) return 0;
    pixman_image_composite32(PIXMAN_OP_SRC, from.image, nullptr, to.image, area.Left, area.Top, 0, 0, area.Left,
                             area.Top, area.Width(), area.Height());
    return std::int64_t(area.Width()) * area.Height();
}

} // namespace lumivox
