/*
 * Copies pixels between bitmaps at equal coordinates through pixman. The constructor wraps both
 * pixel buffers and stores their common area, Copy clips each rectangle to it, and
 * CopyRectReplacing does both for a single rectangle. The wrappers borrow the buffers, so these
 * must stay in place while the copier is used; Fits checks that.
 */
#include "graphics/RectCopy.h"

#include "graphics/Bitmap32.h"

#include <pixman.h>

namespace lumivox {

namespace {

pixman_image_t *imageOver(const TBitmap32 &b)
{
    if (b.Width() <= 0 || b.Height() <= 0 || !b.Bits()) return nullptr;
    // The stride is in bytes, four a pixel. The const_cast only meets pixman's signature: a source
    // image is read, not written.
    return pixman_image_create_bits(PIXMAN_a8r8g8b8, b.Width(), b.Height(),
                                    const_cast<std::uint32_t *>(reinterpret_cast<const std::uint32_t *>(b.Bits())),
                                    b.Width() * 4);
}

} // namespace

struct TRectCopier::Images {
    pixman_image_t *dst = nullptr;
    pixman_image_t *src = nullptr;
    TRect area; // where both bitmaps have pixels
    const void *dstBits = nullptr;
    const void *srcBits = nullptr;
};

TRectCopier::TRectCopier(TBitmap32 &dst, const TBitmap32 &src) : images_(new Images)
{
    // With one bitmap on both sides the images stay null and Copy answers 0.
    if (&dst == &src) return;
    images_->dst = imageOver(dst);
    images_->src = imageOver(src);
    images_->dstBits = dst.Bits();
    images_->srcBits = src.Bits();
    IntersectRect(images_->area, dst.BoundsRect(), src.BoundsRect());
}

TRectCopier::~TRectCopier()
{
    if (images_->dst) pixman_image_unref(images_->dst);
    if (images_->src) pixman_image_unref(images_->src);
    delete images_;
}

bool TRectCopier::Fits(const TBitmap32 &dst, const TBitmap32 &src) const
{
    TRect area;
    IntersectRect(area, dst.BoundsRect(), src.BoundsRect());
    return images_->dstBits == dst.Bits() && images_->srcBits == src.Bits() && area == images_->area;
}

std::int64_t TRectCopier::Copy(const TRect &r)
{
    TRect area;
    if (!images_->dst || !images_->src || !IntersectRect(area, r, images_->area)) return 0;
    // PIXMAN_OP_SRC overwrites the alpha as well.
    pixman_image_composite32(PIXMAN_OP_SRC, images_->src, nullptr, images_->dst, area.Left, area.Top, 0, 0,
                             area.Left, area.Top, area.Width(), area.Height());
    return std::int64_t(area.Width()) * area.Height();
}

std::int64_t CopyRectReplacing(TBitmap32 &dst, const TBitmap32 &src, const TRect &r)
{
    return TRectCopier(dst, src).Copy(r);
}

} // namespace lumivox
