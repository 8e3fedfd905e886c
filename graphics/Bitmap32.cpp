/*
 * Keeps a picture as one block of straight-alpha 32-bit pixels, rows without padding, and samples,
 * draws, turns, loads and saves it. New pixel blocks come in through assignPixels, which drops the
 * painter tied to the old block and resets the clip rectangle. Drawing clips first, then copies
 * blocks of equal size in blockTransfer or scales them in stretchTransfer; both lead to
 * combineBlock, except for opaque scaling that the resampler can write straight into place. Draw
 * mode, master alpha and resampler are taken from the source bitmap, the clip rectangle from the
 * target.
 */
#include "graphics/Bitmap32.h"

#include "graphics/Blend.h"
#include "graphics/GraphicFormats.h"
#include "graphics/RectTools.h"
#include "graphics/GraphicsLog.h"
#include "graphics/GraphicsStrings.h"
#include "core/base/Exception.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>

#include <cmath>
#include <fcntl.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace lumivox {

bool BitmapSizeAllowed(std::int64_t width, std::int64_t height)
{
    // The sides are tested before the product, so the multiplication works on bounded values. Zero
    // sides pass, since an empty bitmap is valid.
    return width >= 0 && height >= 0 && width <= MaxBitmapSide && height <= MaxBitmapSide
           && width * height <= MaxBitmapPixels;
}

void TBitmap32::FreeBits::operator()(TColor32 *p) const
{
    // The block comes from std::aligned_alloc, so it must go back through free; delete[] would be
    // undefined behaviour.
    std::free(p);
}

TBitmap32::TBitmap32() : resampler_(create<TNearestResampler>()) {}

TBitmap32::~TBitmap32()
{
    // The painter must end while its image and the pixels still exist, whatever the order of the
    // members.
    DeleteCanvas();
}

// --- size and memory ---

void TBitmap32::assignPixels(int width, int height, std::unique_ptr<TColor32[], FreeBits> bits)
{
    // The painter draws into the block that is about to be replaced, so it has to go first.
    DeleteCanvas();
    // Compared before the fields are overwritten, so that OnResize stays silent when a block of
    // the same size comes in.
    const bool resized = width != width_ || height != height_;
    bits_ = std::move(bits);
    width_ = width;
    height_ = height;
    // A clip rectangle set earlier is lost here; callers that need one must set it again after a
    // resize.
    clipRect_ = BoundsRect();
    // Fired even at an unchanged size, because the pixel address is new. Both events run after all
    // fields agree with each other, so a handler may use the bitmap.
    if (OnHandleChanged) OnHandleChanged(this);
    if (OnResize && resized) OnResize(this);
}

// Gives true when the size changed; the pixels are then new and zeroed, and the old picture is
// gone. At an equal size it gives false and leaves the pixels alone, so callers can't rely on it
// to clear.
bool TBitmap32::SetSize(int width, int height)
{
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == width_ && height == height_) return false;
    // Tested before anything is allocated or replaced: after the exception the bitmap is as it
    // was.
    if (!BitmapSizeAllowed(width, height))
        throw Exception(GraphicsStrings::Translate(GraphicsStrings::BitmapTooLarge).arg(width).arg(height));
    std::unique_ptr<TColor32[], FreeBits> bits;
    const std::size_t bytes = std::size_t(width) * std::size_t(height) * 4;
    if (bytes > 0) {
        // pixman and the vector units like aligned rows.
        const std::size_t rounded = (bytes + 63) & ~std::size_t(63);
        // aligned_alloc wants a size that is a multiple of the alignment: 5 x 5 pixels are 100
        // bytes, rounded up to 128.
        bits.reset(static_cast<TColor32 *>(std::aligned_alloc(64, rounded)));
        if (!bits) throw std::bad_alloc();
        std::memset(bits.get(), 0, bytes);
    }
    assignPixels(width, height, std::move(bits));
    Changed();
    return true;
}

// Checks the row alone; stepping beyond width_ pixels runs into the next row or past the block.
TColor32 *TBitmap32::ScanLine(int y)
{
    if (y < 0 || y >= height_) return nullptr;
    return bits_.get() + std::ptrdiff_t(y) * width_;
}

TColor32 *TBitmap32::PixelPtr(int x, int y)
{
    if (x < 0 || x >= width_ || y < 0 || y >= height_) return nullptr;
    return bits_.get() + std::ptrdiff_t(y) * width_ + x;
}

// Copies size and pixels but not the draw mode, master alpha, outer colour or resampler. A null
// source empties the bitmap.
void TBitmap32::Assign(const TBitmap32 *source)
{
    if (source == this) return;
    if (source == nullptr) {
        SetSize(0, 0);
        return;
    }
    // When the size differs, SetSize raises the change event too, at a moment when the pixels are
    // still zero.
    SetSize(source->width_, source->height_);
    // An empty bitmap has no block, and memcpy must not get null pointers.
    if (!Empty()) std::memcpy(bits_.get(), source->bits_.get(), std::size_t(width_) * std::size_t(height_) * 4);
    Changed();
}

// Moves the block over without copying a pixel and leaves the source at 0 x 0.
void TBitmap32::TakePixels(TBitmap32 &source)
{
    if (&source == this) return;
    // Saved now, because assignPixels sets the source's size to zero.
    const int width = source.width_, height = source.height_;
    std::unique_ptr<TColor32[], FreeBits> bits = std::move(source.bits_);
    // Ends the source's painter while the local pointer keeps the block alive. Handlers of the
    // source run before this bitmap has its new pixels.
    source.assignPixels(0, 0, nullptr);
    source.Changed();
    assignPixels(width, height, std::move(bits));
    Changed();
}

void TBitmap32::LoadFromFile(const QString &fileName)
{
    // The text after the last dot, so "a.b.png" gives "png". It also goes to the decoder below.
    const QString extension = QFileInfo(fileName).suffix();
    if (GraphicFormatFromExtension(extension) == nullptr)
        throw EInvalidGraphic(GraphicsStrings::Translate(GraphicsStrings::UnknownFileFormat).arg(extension));
    // A pipe or a device is no picture: opening it could wait for ever.
    const ScopedDescriptor fd(openRegularFile(fileName, O_RDONLY));
    QFile file;
    // DontCloseHandle leaves the descriptor to fd, which is declared before the QFile and so
    // outlives it.
    if (fd.get() < 0 || !file.open(fd.get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        throw Exception(GraphicsStrings::Translate(GraphicsStrings::FileOpenError).arg(fileName));
    }
    // No picture the program accepts needs a file this large.
    if (file.size() > MaxBitmapPixels * 8) {
        // Unlike the failures above, this one raises nothing: the bitmap keeps its former pixels
        // and the log has the reason.
        qCWarning(lcGraphics).noquote() << "picture refused:" << fileName << "a file of" << file.size() << "bytes";
        return;
    }
    LoadGraphicFromBytes(file.readAll(), extension, *this, fileName);
}

void TBitmap32::SaveToFile(const QString &fileName) const
{
    // The contents are BMP whatever the extension of the file name says.
    if (!saveFileContents(fileName, SaveBitmap32ToBmp(*this)))
        throw Exception(GraphicsStrings::Translate(GraphicsStrings::FileWriteError).arg(fileName));
}

void TBitmap32::Clear(TColor32 color)
{
    // Fills the whole bitmap; the clip rectangle plays no part.
    std::fill_n(bits_.get(), std::size_t(width_) * std::size_t(height_), color);
    Changed();
}

void TBitmap32::ResetAlpha(int alpha)
{
    // The low eight bits count, there is no clamping: 256 gives 0 and -1 gives 255.
    const TColor32 a = TColor32(alpha & 0xFF) << 24;
    TColor32 *p = bits_.get();
    for (std::size_t i = 0, n = std::size_t(width_) * std::size_t(height_); i < n; ++i) p[i] = (p[i] & 0x00FFFFFFu) | a;
    Changed();
}

void TBitmap32::Changed()
{
    if (OnChange) OnChange(this);
}

// --- modes ---

void TBitmap32::SetDrawMode(TDrawMode mode)
{
    if (mode == drawMode_) return;
    drawMode_ = mode;
    Changed();
}

void TBitmap32::SetCombineMode(TCombineMode mode)
{
    if (mode == combineMode_) return;
    combineMode_ = mode;
    Changed();
}

void TBitmap32::SetMasterAlpha(unsigned alpha)
{
    // Larger values become 255, so the compositing code can rely on 0..255.
    alpha = std::min(alpha, 255u);
    if (alpha == masterAlpha_) return;
    masterAlpha_ = alpha;
    Changed();
}

void TBitmap32::SetClipRect(const TRect &r)
{
    // Cut to the bitmap because the methods ending in S index the pixels after testing nothing but
    // this rectangle.
    IntersectRect(clipRect_, r, BoundsRect());
}

// Takes ownership of the resampler; null brings back the nearest one.
void TBitmap32::SetResampler(TCustomResampler *resampler)
{
    // Resetting the smart pointer to the object it already owns would destroy that object and keep
    // its address.
    if (resampler == resampler_.get()) return;
    resampler_.reset(resampler ? resampler : create<TNearestResampler>());
    Changed();
}

bool TBitmap32::SetResamplerClassName(const QString &name)
{
    // The same class keeps the present object, along with any settings it has. An unknown name
    // gives false and changes nothing.
    if (resampler_->classType().nameIs(name)) return true;
    TCustomResampler *r = CreateResampler(name);
    if (r == nullptr) return false;
    SetResampler(r);
    return true;
}

// --- pixels ---

namespace {

TFixed toFixed(float v)
{
    const double f = std::nearbyint(double(v) * FixedOne);
    // Converting an out-of-range double to an integer is undefined, so the ends are clamped. The
    // negated comparison also catches NaN, which fails every comparison and ends up as the
    // minimum.
    if (!(f > double(std::numeric_limits<TFixed>::min()))) return std::numeric_limits<TFixed>::min();
    if (!(f < double(std::numeric_limits<TFixed>::max()))) return std::numeric_limits<TFixed>::max();
    return TFixed(f);
}

// Scales a pixel's alpha by w (0..256).
TColor32 scaleAlpha(TColor32 c, unsigned w)
{
    // Adding 128 rounds to nearest. A weight of 256 keeps alpha 255 at 255; a weight of 128 makes
    // it 128.
    return SetAlpha(c, int(((c >> 24) * w + 128) >> 8));
}

} // namespace

TColor32 TBitmap32::GetPixel(int x, int y) const
{
    if (x < 0 || x >= width_ || y < 0 || y >= height_) return outerColor_;
    return bits_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
}

TColor32 TBitmap32::GetPixelS(int x, int y) const
{
    if (!clipRect_.Contains(x, y)) return outerColor_;
    return bits_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
}

TColor32 TBitmap32::interpolate(TFixed x, TFixed y, bool clip) const
{
    // Coordinates have 16 fraction bits: 98304 is 1.5, so ix is 1 and fx is 128. The shift rounds
    // down, so -0.5 gives ix -1 and again fx 128.
    const int ix = x >> 16;
    const int iy = y >> 16;
    const unsigned fx = unsigned(x & 0xFFFF) >> 8; // 0..255
    const unsigned fy = unsigned(y & 0xFFFF) >> 8;
    // Two ways to treat the edge: with clip, pixels outside the clip rectangle count as the outer
    // colour and mix in; without it, the nearest edge pixel is repeated. The test for an empty
    // bitmap must come before std::clamp, whose upper bound would be -1.
    auto at = [&](int px, int py) {
        if (clip) return GetPixelS(px, py);
        if (Empty()) return outerColor_;
        return GetPixel(std::clamp(px, 0, width_ - 1), std::clamp(py, 0, height_ - 1));
    };
    // Mixed in premultiplied form, so the colour of a fully transparent neighbour doesn't bleed
    // into the result.
    const TColor32 c[4] = {Premultiply(at(ix, iy)), Premultiply(at(ix + 1, iy)), Premultiply(at(ix, iy + 1)),
                           Premultiply(at(ix + 1, iy + 1))};
    // The four weights add up to 65536. With fx 128 and fy 0 they are 32768, 32768, 0 and 0.
    const unsigned w[4] = {(256 - fx) * (256 - fy), fx * (256 - fy), (256 - fx) * fy, fx * fy};
    TColor32 out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        unsigned sum = 0;
        // At most 255 * 65536, which fits in 32 bits.
        for (int i = 0; i < 4; ++i) sum += ((c[i] >> shift) & 0xFF) * w[i];
        // Half of 65536 is added to round: channel values 100 and 201 at equal weight give 150.5,
        // stored as 151.
        out |= TColor32(std::min(255u, (sum + 32768) >> 16)) << shift;
    }
    return Unpremultiply(out);
}

TColor32 TBitmap32::GetPixelX(TFixed x, TFixed y) const
{
    return interpolate(x, y, false);
}

TColor32 TBitmap32::GetPixelXS(TFixed x, TFixed y) const
{
    return interpolate(x, y, true);
}

TColor32 TBitmap32::GetPixelF(float x, float y) const
{
    return interpolate(toFixed(x), toFixed(y), false);
}

TColor32 TBitmap32::GetPixelFS(float x, float y) const
{
    return interpolate(toFixed(x), toFixed(y), true);
}

// Like the other single-pixel setters, it ignores positions outside and raises no change event;
// call Changed once after a batch.
void TBitmap32::SetPixel(int x, int y, TColor32 value)
{
    if (TColor32 *p = PixelPtr(x, y)) *p = value;
}

void TBitmap32::SetPixelS(int x, int y, TColor32 value)
{
    if (clipRect_.Contains(x, y)) bits_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] = value;
}

void TBitmap32::blendPixel(int x, int y, TColor32 value, bool clip)
{
    // One of two bounds is tested, the clip rectangle or the whole bitmap. The first lies within
    // the second, so the index below is valid either way.
    if (clip ? !clipRect_.Contains(x, y) : (x < 0 || x >= width_ || y < 0 || y >= height_)) return;
    TColor32 &b = bits_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
    b = BlendOver(value, b);
}

void TBitmap32::SetPixelT(int x, int y, TColor32 value)
{
    blendPixel(x, y, value, false);
}

void TBitmap32::SetPixelTS(int x, int y, TColor32 value)
{
    blendPixel(x, y, value, true);
}

// Tests the pointer against the whole block, not the clip rectangle or the row: past the right
// edge it goes on in the next row. The pointer moves on even when nothing was written, so a
// caller's loop stays in step.
void TBitmap32::SetPixelTPtr(TColor32 *&ptr, TColor32 value)
{
    const TColor32 *begin = bits_.get();
    if (ptr >= begin && ptr < begin + std::ptrdiff_t(width_) * height_) *ptr = BlendOver(value, *ptr);
    ++ptr;
}

// Spreads one pixel over the four it touches by sharing out its alpha. At a fraction of one half
// in both directions, each gets a weight of 64 out of 256.
void TBitmap32::setPixelSub(TFixed x, TFixed y, TColor32 value, bool clip)
{
    const int ix = x >> 16;
    const int iy = y >> 16;
    // Rounded here, unlike in interpolate: a fraction of 0xFFFF becomes 256, which gives the left
    // column nothing and the right one its full share.
    const unsigned fx = (unsigned(x & 0xFFFF) + 128) >> 8; // 0..256
    const unsigned fy = (unsigned(y & 0xFFFF) + 128) >> 8;
    blendPixel(ix, iy, scaleAlpha(value, ((256 - fx) * (256 - fy)) >> 8), clip);
    blendPixel(ix + 1, iy, scaleAlpha(value, (fx * (256 - fy)) >> 8), clip);
    blendPixel(ix, iy + 1, scaleAlpha(value, ((256 - fx) * fy) >> 8), clip);
    blendPixel(ix + 1, iy + 1, scaleAlpha(value, (fx * fy) >> 8), clip);
}

void TBitmap32::SetPixelX(TFixed x, TFixed y, TColor32 value)
{
    setPixelSub(x, y, value, false);
}

void TBitmap32::SetPixelXS(TFixed x, TFixed y, TColor32 value)
{
    setPixelSub(x, y, value, true);
}

void TBitmap32::SetPixelF(float x, float y, TColor32 value)
{
    setPixelSub(toFixed(x), toFixed(y), value, false);
}

void TBitmap32::SetPixelFS(float x, float y, TColor32 value)
{
    setPixelSub(toFixed(x), toFixed(y), value, true);
}

// --- drawing bitmaps ---

TSourceView TBitmap32::view(const TRect &r) const
{
    // Points into the pixels without copying, so it is valid while the block stays. The rectangle
    // must already lie inside the bitmap.
    return {bits_.get() + std::ptrdiff_t(r.Top) * width_ + r.Left, width_, r.Width(), r.Height()};
}

void TBitmap32::combineRow(const TColor32 *src, TColor32 *dst, int count, TDrawMode mode, unsigned master,
                           TColor32 transparentColor, const TPixelCombineEvent &custom) const
{
    switch (mode) {
    case dmOpaque:
    case dmBlend: // handled block-wise
        break;
    case dmTransparent:
        // All 32 bits are compared, so a pixel with the same colour but another alpha is copied.
        // Master alpha has no effect in this mode.
        for (int i = 0; i < count; ++i)
            if (src[i] != transparentColor) dst[i] = src[i];
        break;
    case dmCustom:
        // Without a handler the target keeps its pixels.
        if (!custom) break;
        for (int i = 0; i < count; ++i) custom(src[i], dst[i], master);
        break;
    }
}

// Puts a block of source pixels (straight or premultiplied) into dstArea
// with the draw mode, master alpha and transparent colour of `modes`.
// cmBlend and cmMerge both composite with Porter-Duff "over", so that a
// bitmap drawn onto a transparent one keeps its transparency.
void TBitmap32::combineBlock(const TColor32 *src, int srcStride, bool premultiplied, const TRect &dstArea,
                             const TBitmap32 &modes)
{
    const int w = dstArea.Width();
    const int h = dstArea.Height();
    // No bounds are tested from here on: the callers must have cut dstArea to the clip rectangle.
    TColor32 *dst = bits_.get() + std::ptrdiff_t(dstArea.Top) * width_ + dstArea.Left;
    const TDrawMode mode = modes.drawMode_;
    if (mode == dmBlend) {
        if (premultiplied)
            CompositeOver(src, srcStride, dst, width_, w, h, modes.masterAlpha_);
        else
            CompositeOverStraight(src, srcStride, dst, width_, w, h, modes.masterAlpha_);
        return;
    }
    // One row of scratch space, reused for every line. The pixel comparison and the event expect
    // straight alpha; opaque mode converts directly into the target instead.
    std::vector<TColor32> straight(premultiplied && mode != dmOpaque ? std::size_t(w) : 0);
    for (int y = 0; y < h; ++y) {
        const TColor32 *s = src + std::ptrdiff_t(y) * srcStride;
        TColor32 *d = dst + std::ptrdiff_t(y) * width_;
        // Replaces the target's pixels, alpha included, and ignores master alpha.
        if (mode == dmOpaque) {
            if (premultiplied)
                UnpremultiplyRow(s, d, w);
            else
                std::memmove(d, s, std::size_t(w) * 4);
            continue;
        }
        if (premultiplied) {
            UnpremultiplyRow(s, straight.data(), w);
            s = straight.data();
        }
        // The source's outer colour serves as its transparent colour.
        combineRow(s, d, w, mode, modes.masterAlpha_, modes.outerColor_, modes.OnPixelCombine);
    }
}

void TBitmap32::blockTransfer(int dstX, int dstY, const TBitmap32 &src, TRect srcRect)
{
    TRect clipped;
    if (!IntersectRect(clipped, srcRect, src.BoundsRect())) return;
    // What is cut from the source's left or top moves the target: a source rectangle starting at
    // -3 is cut to 0 and lands 3 pixels further right.
    dstX += clipped.Left - srcRect.Left;
    dstY += clipped.Top - srcRect.Top;
    TRect dstArea;
    if (!IntersectRect(dstArea, Bounds(dstX, dstY, clipped.Width(), clipped.Height()), clipRect_)) return;
    // Back to source coordinates: with dstX -5 and a source starting at 0, the visible part begins
    // at source column 5.
    const TRect from = OffsetRect(dstArea, clipped.Left - dstX, clipped.Top - dstY);
    if (&src == this) {
        // Drawing a bitmap onto itself: read from a copy.
        std::vector<TColor32> copy(std::size_t(from.Width()) * std::size_t(from.Height()));
        for (int y = 0; y < from.Height(); ++y)
            std::memcpy(copy.data() + std::ptrdiff_t(y) * from.Width(),
                        bits_.get() + std::ptrdiff_t(from.Top + y) * width_ + from.Left, std::size_t(from.Width()) * 4);
        // The copy is packed, so its stride is the width of the part and not that of the bitmap.
        combineBlock(copy.data(), from.Width(), false, dstArea, src);
    } else {
        combineBlock(src.bits_.get() + std::ptrdiff_t(from.Top) * src.width_ + from.Left, src.width_, false, dstArea,
                     src);
    }
    Changed();
}

void TBitmap32::stretchTransfer(const TRect &dstRect, const TBitmap32 &src, TRect srcRect)
{
    if (dstRect.IsEmpty() || srcRect.IsEmpty()) return;
    TRect clipped;
    if (!IntersectRect(clipped, srcRect, src.BoundsRect())) return;
    // A source rectangle reaching outside the source shrinks the target in proportion.
    TRect target = dstRect;
    if (!(clipped == srcRect)) {
        // The scale comes from the uncut rectangles. A source from -10 to 10 drawn to 0..40 has
        // scale 2; cut to 0..10, it goes to 20..40.
        const double sx = double(dstRect.Width()) / srcRect.Width();
        const double sy = double(dstRect.Height()) / srcRect.Height();
        target = {dstRect.Left + int(std::lround((clipped.Left - srcRect.Left) * sx)),
                  dstRect.Top + int(std::lround((clipped.Top - srcRect.Top) * sy)),
                  dstRect.Left + int(std::lround((clipped.Right - srcRect.Left) * sx)),
                  dstRect.Top + int(std::lround((clipped.Bottom - srcRect.Top) * sy))};
        if (target.IsEmpty()) return;
    }
    // Rounding can leave both sizes equal; a plain copy then does the job without resampling.
    if (target.Width() == clipped.Width() && target.Height() == clipped.Height()) {
        blockTransfer(target.Left, target.Top, src, clipped);
        return;
    }
    // The limit applies to the full scaled size, even if a small part would be visible; beyond it
    // nothing is drawn.
    if (!BitmapSizeAllowed(target.Width(), target.Height())) return;
    TRect visible;
    if (!IntersectRect(visible, target, clipRect_)) return;
    // The visible part in coordinates of the scaled picture. The resampler also gets the full
    // target size, so clipping doesn't shift or change the scale.
    const TRect part = OffsetRect(visible, -target.Left, -target.Top);
    // An opaque copy needs no block in between: the resampler writes its
    // pixels where they go, when it can and the source is another bitmap.
    if (src.drawMode_ == dmOpaque && &src != this
        && src.resampler_->ResampleInto(src.view(clipped), target.Width(), target.Height(), part,
                                        bits_.get() + std::ptrdiff_t(visible.Top) * width_ + visible.Left, width_)) {
        Changed();
        return;
    }
    TResampledBlock block;
    src.resampler_->Resample(src.view(clipped), target.Width(), target.Height(), part, block);
    // The resampler states whether its block is premultiplied, and combineBlock converts where the
    // mode needs it.
    combineBlock(block.Bits(), block.Width, block.Premultiplied, visible, src);
    Changed();
}

void TBitmap32::Draw(int dstX, int dstY, const TBitmap32 *src)
{
    if (src) blockTransfer(dstX, dstY, *src, src->BoundsRect());
}

void TBitmap32::Draw(int dstX, int dstY, const TRect &srcRect, const TBitmap32 *src)
{
    if (src) blockTransfer(dstX, dstY, *src, srcRect);
}

void TBitmap32::Draw(const TRect &dstRect, const TRect &srcRect, const TBitmap32 *src)
{
    if (src == nullptr) return;
    // Sizes alone decide: equal ones skip the resampler altogether.
    if (dstRect.Width() == srcRect.Width() && dstRect.Height() == srcRect.Height())
        blockTransfer(dstRect.Left, dstRect.Top, *src, srcRect);
    else
        stretchTransfer(dstRect, *src, srcRect);
}

void TBitmap32::DrawTo(TBitmap32 *dst, int dstX, int dstY, const TRect &srcRect) const
{
    if (dst) dst->Draw(dstX, dstY, srcRect, this);
}

void TBitmap32::DrawTo(TBitmap32 *dst, const TRect &dstRect, const TRect &srcRect) const
{
    if (dst) dst->Draw(dstRect, srcRect, this);
}

// --- whole-bitmap transformations ---

void TBitmap32::FlipHorz(TBitmap32 *dst)
{
    // Null means in place. The bitmap itself must come this way too, because reverse_copy doesn't
    // allow overlapping ranges.
    if (dst == nullptr || dst == this) {
        for (int y = 0; y < height_; ++y) std::reverse(ScanLine(y), ScanLine(y) + width_);
        Changed();
        return;
    }
    dst->SetSize(width_, height_);
    for (int y = 0; y < height_; ++y) std::reverse_copy(ScanLine(y), ScanLine(y) + width_, dst->ScanLine(y));
    dst->Changed();
}

void TBitmap32::FlipVert(TBitmap32 *dst)
{
    if (dst == nullptr || dst == this) {
        // Half the height is enough, as going further would swap the rows back. With 5 rows, 0 and
        // 4 then 1 and 3 change places, and row 2 stays.
        for (int y = 0; y < height_ / 2; ++y) std::swap_ranges(ScanLine(y), ScanLine(y) + width_, ScanLine(height_ - 1 - y));
        Changed();
        return;
    }
    dst->SetSize(width_, height_);
    for (int y = 0; y < height_; ++y) std::memcpy(dst->ScanLine(height_ - 1 - y), ScanLine(y), std::size_t(width_) * 4);
    dst->Changed();
}

namespace {

// Rotates src (w x h) into a new buffer; quarter turns clockwise: 1, 2 or 3.
std::vector<TColor32> rotated(const TColor32 *src, int w, int h, int quarters)
{
    std::vector<TColor32> out(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        const TColor32 *row = src + std::ptrdiff_t(y) * w;
        for (int x = 0; x < w; ++x) {
            std::size_t i;
            switch (quarters) {
            // The new row length is h. In a 3 x 2 picture the top left pixel goes to index 1, the
            // top right of the 2 x 3 result.
            case 1: i = std::size_t(x) * std::size_t(h) + std::size_t(h - 1 - y); break;             // clockwise
            case 2: i = std::size_t(h - 1 - y) * std::size_t(w) + std::size_t(w - 1 - x); break;
            // Here the same pixel goes to index 4, the bottom left of the result.
            default: i = std::size_t(w - 1 - x) * std::size_t(h) + std::size_t(y); break;            // counter-clockwise
            }
            out[i] = row[x];
        }
    }
    return out;
}

} // namespace

static void rotateInto(TBitmap32 &self, TBitmap32 *dst, int quarters)
{
    TBitmap32 &target = dst ? *dst : self;
    const int w = self.Width();
    const int h = self.Height();
    // Turned into a separate buffer first, because self may be the target and SetSize would
    // discard its pixels.
    std::vector<TColor32> pixels = rotated(self.Bits(), w, h, quarters);
    if (quarters == 2)
        target.SetSize(w, h);
    else
        target.SetSize(h, w);
    if (!pixels.empty()) std::memcpy(target.Bits(), pixels.data(), pixels.size() * 4);
    target.Changed();
}

void TBitmap32::Rotate90(TBitmap32 *dst)
{
    rotateInto(*this, dst, 1);
}

void TBitmap32::Rotate180(TBitmap32 *dst)
{
    rotateInto(*this, dst, 2);
}

void TBitmap32::Rotate270(TBitmap32 *dst)
{
    rotateInto(*this, dst, 3);
}

// Moves the picture by dx and dy; what leaves the edge is lost and doesn't come in on the other
// side. Without fillBack the uncovered pixels keep their old values.
void TBitmap32::Roll(int dx, int dy, bool fillBack, TColor32 fillColor)
{
    if (Empty() || (dx == 0 && dy == 0)) return;
    // Old and new positions overlap, so reading from the bitmap itself could pick up pixels
    // already moved.
    std::vector<TColor32> old(bits_.get(), bits_.get() + std::ptrdiff_t(width_) * height_);
    for (int y = 0; y < height_; ++y) {
        // With dy 2, row 5 takes row 3, while rows 0 and 1 have no source.
        const int sy = y - dy;
        if (sy < 0 || sy >= height_) {
            if (fillBack) std::fill_n(ScanLine(y), width_, fillColor);
            continue;
        }
        const TColor32 *src = old.data() + std::ptrdiff_t(sy) * width_;
        TColor32 *d = ScanLine(y);
        for (int x = 0; x < width_; ++x) {
            const int sx = x - dx;
            if (sx >= 0 && sx < width_)
                d[x] = src[sx];
            else if (fillBack)
                d[x] = fillColor;
        }
    }
    Changed();
}

// --- Qt views ---

QImage TBitmap32::image()
{
    if (Empty()) return {};
    // Shares the pixels instead of copying them: the image must not outlive the block, and writing
    // through it raises no change event.
    return QImage(reinterpret_cast<uchar *>(bits_.get()), width_, height_, width_ * 4, QImage::Format_ARGB32);
}

QImage TBitmap32::image() const
{
    if (Empty()) return {};
    // Built from const data, so Qt makes its own copy before any write and the bitmap stays
    // unchanged.
    return QImage(reinterpret_cast<const uchar *>(bits_.get()), width_, height_, width_ * 4, QImage::Format_ARGB32);
}

QPainter *TBitmap32::Canvas()
{
    if (canvas_) return canvas_.get();
    // Callers must be ready for null: an empty bitmap has nothing to paint on.
    if (Empty()) return nullptr;
    // Kept as a member because the painter needs its image for as long as it lives. What it paints
    // lands in bits_ directly.
    canvasImage_ = std::make_unique<QImage>(image());
    canvas_ = std::make_unique<QPainter>(canvasImage_.get());
    canvas_->setFont(font_.Handle());
    canvas_->setPen(winColorToQColor(font_.Color()));
    return canvas_.get();
}

void TBitmap32::DeleteCanvas()
{
    // The painter goes before its image, since a paint device must not be destroyed while a
    // painter is active on it.
    canvas_.reset();
    canvasImage_.reset();
}

TBitmapInfo TBitmap32::BitmapInfo() const
{
    TBitmapInfo info;
    info.biWidth = width_;
    // In this header a negative height means that the top row comes first, as it does in bits_.
    info.biHeight = -height_;
    info.biSizeImage = std::uint32_t(width_) * std::uint32_t(height_) * 4;
    return info;
}

} // namespace lumivox
