// Lines, rectangles, text and output to Qt painters of TBitmap32.
#include "graphics/Bitmap32.h"

#include "graphics/Blend.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>
#include <cstring>

namespace lumivox {

// --- lines ---

void TBitmap32::horzSpan(int x1, int y, int x2, TColor32 value, bool blend, bool clip)
{
    // Both ends are inclusive and may come in either order. The variants without clipping are
    // still cut to the bitmap's bounds. On a bitmap 10 pixels wide, x1 = 12 and x2 = 7 become
    // 7..9, three pixels.
    if (x1 > x2) std::swap(x1, x2);
    const TRect lim = clip ? clipRect_ : BoundsRect();
    if (y < lim.Top || y >= lim.Bottom) return;
    x1 = std::max(x1, lim.Left);
    x2 = std::min(x2, lim.Right - 1);
    if (x1 > x2) return;
    TColor32 *p = ScanLine(y) + x1;
    const int n = x2 - x1 + 1;
    // An opaque colour gives the same result blended or copied, so it takes the plain fill. A
    // blend with alpha 0 touches no pixel but still reaches Changed().
    if (!blend || (value >> 24) == 255) {
        std::fill_n(p, n, value);
    } else if ((value >> 24) != 0) {
        for (int i = 0; i < n; ++i) p[i] = BlendOver(value, p[i]);
    }
    Changed();
}

void TBitmap32::vertSpan(int x, int y1, int y2, TColor32 value, bool blend, bool clip)
{
    if (y1 > y2) std::swap(y1, y2);
    const TRect lim = clip ? clipRect_ : BoundsRect();
    if (x < lim.Left || x >= lim.Right) return;
    y1 = std::max(y1, lim.Top);
    y2 = std::min(y2, lim.Bottom - 1);
    if (y1 > y2) return;
    const bool copy = !blend || (value >> 24) == 255;
    // With nothing to blend, this returns before Changed(), unlike horzSpan.
    if (!copy && (value >> 24) == 0) return;
    for (int y = y1; y <= y2; ++y) {
        TColor32 &p = ScanLine(y)[x];
        p = copy ? value : BlendOver(value, p);
    }
    Changed();
}

void TBitmap32::HorzLine(int x1, int y, int x2, TColor32 value) { horzSpan(x1, y, x2, value, false, false); }
void TBitmap32::HorzLineS(int x1, int y, int x2, TColor32 value) { horzSpan(x1, y, x2, value, false, true); }
void TBitmap32::HorzLineT(int x1, int y, int x2, TColor32 value) { horzSpan(x1, y, x2, value, true, false); }
void TBitmap32::HorzLineTS(int x1, int y, int x2, TColor32 value) { horzSpan(x1, y, x2, value, true, true); }
void TBitmap32::VertLine(int x, int y1, int y2, TColor32 value) { vertSpan(x, y1, y2, value, false, false); }
void TBitmap32::VertLineS(int x, int y1, int y2, TColor32 value) { vertSpan(x, y1, y2, value, false, true); }
void TBitmap32::VertLineT(int x, int y1, int y2, TColor32 value) { vertSpan(x, y1, y2, value, true, false); }
void TBitmap32::VertLineTS(int x, int y1, int y2, TColor32 value) { vertSpan(x, y1, y2, value, true, true); }

// Integer Bresenham: err holds the balance between the axes, and each step moves along the longer
// axis and, when err calls for it, along the shorter one too. The end point is drawn only with l.
// From (0,0) to (4,2), err starts at 2 and the pixels are (0,0), (1,0), (2,1), (3,1), then (4,2)
// if l is set. A line of zero length draws its one pixel only with l.
void TBitmap32::bresenham(int x1, int y1, int x2, int y2, TColor32 value, bool l, bool blend, bool clip)
{
    const std::int64_t dx = std::abs(std::int64_t(x2) - x1);
    const std::int64_t dy = std::abs(std::int64_t(y2) - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    const std::int64_t steps = std::max(dx, dy) + (l ? 1 : 0);
    std::int64_t err = dx - dy;
    int x = x1;
    int y = y1;
    const TRect lim = clip ? clipRect_ : BoundsRect();
    for (std::int64_t i = 0; i < steps; ++i) {
        // Points outside the limits are skipped while err keeps running, so the visible part has
        // the same pixels as the whole line would; cutting the end points first could shift them.
        if (lim.Contains(x, y)) {
            TColor32 &p = ScanLine(y)[x];
            p = blend ? BlendOver(value, p) : value;
        }
        const std::int64_t e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
    }
    Changed();
}

// Antialiased (Wu): along the major axis, each step covers the two pixels
// nearest to the ideal line in proportion.
void TBitmap32::wuLine(int x1, int y1, int x2, int y2, TColor32 value, bool l, bool clip)
{
    // For steep lines x and y trade places, so a is the major axis and b the minor one; plot swaps
    // them back. This keeps the gradient within -1..1, which leaves no gaps along the line.
    const bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
    const int a1 = steep ? y1 : x1;
    const int b1 = steep ? x1 : y1;
    const int a2 = steep ? y2 : x2;
    const int b2 = steep ? x2 : y2;
    const int len = std::abs(a2 - a1);
    const int step = a1 < a2 ? 1 : -1;
    const double gradient = len == 0 ? 0.0 : double(b2 - b1) / len;
    const int count = len + (l ? 1 : 0);
    for (int i = 0; i < count; ++i) {
        const double b = b1 + gradient * i;
        // Floor rather than truncation keeps the fraction non-negative left of or above zero: b =
        // -0.25 gives bi -1 and frac 192. Rounding can bring frac to 256, and then the whole
        // weight goes to bi + 1.
        const int bi = int(std::floor(b));
        const unsigned frac = unsigned(std::lround((b - bi) * 256));
        const int a = a1 + i * step;
        auto plot = [&](int major, int minor, unsigned weight) {
            if (weight == 0) return;
            // The weight, out of 256, scales the colour's own alpha, with 128 added for rounding.
            // For b = 2.25 and alpha 255 the weights 192 and 64 give alphas 191 and 64 on rows 2
            // and 3.
            const TColor32 c = SetAlpha(value, int(((value >> 24) * weight + 128) >> 8));
            if (steep)
                blendPixel(minor, major, c, clip);
            else
                blendPixel(major, minor, c, clip);
        };
        plot(a, bi, 256 - frac);
        plot(a, bi + 1, frac);
    }
    Changed();
}

void TBitmap32::Line(int x1, int y1, int x2, int y2, TColor32 value, bool l) { bresenham(x1, y1, x2, y2, value, l, false, false); }
void TBitmap32::LineS(int x1, int y1, int x2, int y2, TColor32 value, bool l) { bresenham(x1, y1, x2, y2, value, l, false, true); }
void TBitmap32::LineT(int x1, int y1, int x2, int y2, TColor32 value, bool l) { bresenham(x1, y1, x2, y2, value, l, true, false); }
void TBitmap32::LineTS(int x1, int y1, int x2, int y2, TColor32 value, bool l) { bresenham(x1, y1, x2, y2, value, l, true, true); }
void TBitmap32::LineA(int x1, int y1, int x2, int y2, TColor32 value, bool l) { wuLine(x1, y1, x2, y2, value, l, false); }
void TBitmap32::LineAS(int x1, int y1, int x2, int y2, TColor32 value, bool l) { wuLine(x1, y1, x2, y2, value, l, true); }

void TBitmap32::LineToS(int x, int y)
{
    // The segment starts at the stored pen position, which moves to the new point even if clipping
    // hid the whole segment, so a chain of calls stays connected.
    LineS(penPos_.X, penPos_.Y, x, y, PenColor);
    penPos_ = {x, y};
}

void TBitmap32::LineToTS(int x, int y)
{
    LineTS(penPos_.X, penPos_.Y, x, y, PenColor);
    penPos_ = {x, y};
}

void TBitmap32::LineToAS(int x, int y)
{
    LineAS(penPos_.X, penPos_.Y, x, y, PenColor);
    penPos_ = {x, y};
}

// --- rectangles ---

void TBitmap32::fillArea(int x1, int y1, int x2, int y2, TColor32 value, bool blend, bool clip)
{
    TRect area;
    // Right and bottom are exclusive here, unlike the inclusive ends of the line methods: (0, 0,
    // 3, 2) fills 3 by 2 pixels. An empty intersection returns without Changed().
    if (!IntersectRect(area, {x1, y1, x2, y2}, clip ? clipRect_ : BoundsRect())) return;
    const bool copy = !blend || (value >> 24) == 255;
    if (!copy && (value >> 24) == 0) return;
    for (int y = area.Top; y < area.Bottom; ++y) {
        TColor32 *p = ScanLine(y) + area.Left;
        if (copy)
            std::fill_n(p, area.Width(), value);
        else
            for (int i = 0; i < area.Width(); ++i) p[i] = BlendOver(value, p[i]);
    }
    Changed();
}

void TBitmap32::FillRect(int x1, int y1, int x2, int y2, TColor32 value) { fillArea(x1, y1, x2, y2, value, false, false); }
void TBitmap32::FillRectS(int x1, int y1, int x2, int y2, TColor32 value) { fillArea(x1, y1, x2, y2, value, false, true); }
void TBitmap32::FillRectT(int x1, int y1, int x2, int y2, TColor32 value) { fillArea(x1, y1, x2, y2, value, true, false); }
void TBitmap32::FillRectTS(int x1, int y1, int x2, int y2, TColor32 value) { fillArea(x1, y1, x2, y2, value, true, true); }

void TBitmap32::FrameRectS(int x1, int y1, int x2, int y2, TColor32 value)
{
    if (x2 <= x1 || y2 <= y1) return;
    // Turns the exclusive right and bottom into the last column and row, as the line methods
    // expect. (0, 0, 4, 3) draws rows 0 and 2 from x 0 to 3, then columns 0 and 3 at y 1 only.
    --x2;
    --y2;
    HorzLineS(x1, y1, x2, value);
    if (y2 > y1) HorzLineS(x1, y2, x2, value);
    if (y2 > y1 + 1) {
        VertLineS(x1, y1 + 1, y2 - 1, value);
        if (x2 > x1) VertLineS(x2, y1 + 1, y2 - 1, value);
    }
}

void TBitmap32::FrameRectTS(int x1, int y1, int x2, int y2, TColor32 value)
{
    if (x2 <= x1 || y2 <= y1) return;
    --x2;
    --y2;
    HorzLineTS(x1, y1, x2, value);
    if (y2 > y1) HorzLineTS(x1, y2, x2, value);
    // The sides leave out the corner rows, and the checks drop edges that coincide, because a
    // pixel blended twice would come out stronger. This check also matters at height 2: there y1 +
    // 1 lies below y2 - 1, and vertSpan would swap the ends and draw both rows again.
    if (y2 > y1 + 1) {
        VertLineTS(x1, y1 + 1, y2 - 1, value);
        if (x2 > x1) VertLineTS(x2, y1 + 1, y2 - 1, value);
    }
}

void TBitmap32::RaiseRectTS(int x1, int y1, int x2, int y2, int contrast)
{
    if (contrast == 0 || x2 <= x1 || y2 <= y1) return;
    auto alphaOf = [](std::int64_t v) { return int(std::clamp<std::int64_t>(v, 0, 255)); };
    const std::int64_t c = std::abs(std::int64_t(contrast));
    // Contrast is a percentage turned into alpha, and its sign decides which edges are light. 25
    // gives light 128 and dark 63; light already reaches the limit of 255 at 50, dark at 100.
    const TColor32 light = SetAlpha(clWhite32, alphaOf(c * 512 / 100));
    const TColor32 dark = SetAlpha(clBlack32, alphaOf(c * 255 / 100));
    const TColor32 c1 = contrast > 0 ? light : dark; // top and left
    const TColor32 c2 = contrast > 0 ? dark : light; // bottom and right
    --x2;
    --y2;
    // The c2 lines start one pixel in, so the top right and bottom left corners belong to c1.
    HorzLineTS(x1, y1, x2, c1);
    VertLineTS(x1, y1, y2, c1);
    HorzLineTS(x1 + 1, y2, x2, c2);
    VertLineTS(x2, y1 + 1, y2, c2);
}

// --- text ---

namespace {

int qtTextFlags(unsigned flags)
{
    int f = 0;
    // Centre wins over right, and vertical centre over bottom. Left and top are the fallbacks
    // because DT_LEFT and DT_TOP are zero in the Windows API and can't be tested as bits.
    if (flags & DT_CENTER)
        f |= Qt::AlignHCenter;
    else if (flags & DT_RIGHT)
        f |= Qt::AlignRight;
    else
        f |= Qt::AlignLeft;
    if (flags & DT_VCENTER)
        f |= Qt::AlignVCenter;
    else if (flags & DT_BOTTOM)
        f |= Qt::AlignBottom;
    else
        f |= Qt::AlignTop;
    if (flags & DT_SINGLELINE) f |= Qt::TextSingleLine;
    if (flags & DT_WORDBREAK) f |= Qt::TextWordWrap;
    if (flags & DT_NOCLIP) f |= Qt::TextDontClip;
    return f;
}

QRect toQRect(const TRect &r)
{
    // Built from a width and height because QRect's own right and bottom are inclusive, while
    // TRect's are exclusive.
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

} // namespace

void TBitmap32::UpdateFont()
{
    // Only a canvas that already exists needs the new font and pen; drawText reads font_ afresh on
    // each call.
    if (canvas_) {
        canvas_->setFont(font_.Handle());
        canvas_->setPen(winColorToQColor(font_.Color()));
    }
}

void TBitmap32::drawText(const TRect &box, int qtFlags, const QString &text, const QColor &color, bool antialias,
                         const TRect *clip)
{
    QImage img = image();
    if (img.isNull() || text.isEmpty()) return;
    {
        // The inner block ends the painter before Changed() runs, so the drawing is finished when
        // the change is announced. Clipping follows the clip argument alone, not clipRect_.
        QPainter p(&img);
        QFont f = font_.Handle();
        if (!antialias) f.setStyleStrategy(QFont::NoAntialias);
        p.setFont(f);
        p.setPen(color);
        if (clip) p.setClipRect(toQRect(*clip));
        p.drawText(toQRect(box), qtFlags, text);
    }
    Changed();
}

void TBitmap32::Textout(int x, int y, const QString &text)
{
    // The huge box only anchors the text at its top left corner. 0x3FFFFFFF is about half the int
    // range, so the sums don't overflow for x and y up to 2^30.
    drawText({x, y, x + 0x3FFFFFFF, y + 0x3FFFFFFF}, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
             text, winColorToQColor(font_.Color()), true, nullptr);
}

void TBitmap32::Textout(int x, int y, const TRect &clipRect, const QString &text)
{
    drawText({x, y, x + 0x3FFFFFFF, y + 0x3FFFFFFF}, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
             text, winColorToQColor(font_.Color()), true, &clipRect);
}

void TBitmap32::Textout(const TRect &dstRect, unsigned flags, const QString &text)
{
    QString shown = text;
    // The text is shortened before layout, measured as a single line against the width of the box;
    // a negative width counts as 0.
    if (flags & DT_END_ELLIPSIS)
        shown = QFontMetrics(font_.Handle()).elidedText(text, Qt::ElideRight, std::max(0, dstRect.Width()));
    drawText(dstRect, qtTextFlags(flags), shown, winColorToQColor(font_.Color()), true, nullptr);
}

TSize TBitmap32::TextExtent(const QString &text) const
{
    const QFontMetrics fm(font_.Handle());
    // The height is that of the font, whatever the text, so an empty string has width 0 but a full
    // line's height.
    return {fm.horizontalAdvance(text), fm.height()};
}

void TBitmap32::RenderText(int x, int y, const QString &text, int aaLevel, TColor32 color)
{
    aaLevel = std::clamp(aaLevel, -1, 4);
    // Only the sign of aaLevel matters: -1 and 0 turn antialiasing off, 1 to 4 all turn it on. The
    // colour comes from the argument, not from the font.
    drawText({x, y, x + 0x3FFFFFFF, y + 0x3FFFFFFF}, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
             text, toQColor(color), aaLevel > 0, nullptr);
}

// --- output to Qt painters ---

namespace {

// A block of straight pixels as this bitmap's draw mode shows it on a
// painter: opaque pixels for dmOpaque, the transparent colour cleared for
// dmTransparent; the other modes blend.
void prepareForPainter(TColor32 *pixels, std::size_t count, TDrawMode mode, TColor32 transparentColor)
{
    // Pixels must not be premultiplied here: the transparent colour is matched on all 32 bits,
    // alpha included.
    if (mode == dmOpaque)
        for (std::size_t i = 0; i < count; ++i) pixels[i] |= 0xFF000000u;
    else if (mode == dmTransparent)
        for (std::size_t i = 0; i < count; ++i)
            if (pixels[i] == transparentColor) pixels[i] = 0;
}

void paintPixels(QPainter &painter, int x, int y, const TColor32 *pixels, int w, int h, int stride, bool premultiplied,
                 TDrawMode mode, unsigned master)
{
    // The image wraps the buffer without copying it, so the pixels must stay alive until drawImage
    // returns. Stride counts pixels, hence the 4 bytes each.
    const QImage img(reinterpret_cast<const uchar *>(pixels), w, h, stride * 4,
                     premultiplied ? QImage::Format_ARGB32_Premultiplied : QImage::Format_ARGB32);
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Master alpha multiplies the opacity the painter already has: 0.5 with a master of 128 gives
    // about 0.25. The opaque and transparent modes ignore it.
    if (mode != dmOpaque && mode != dmTransparent) painter.setOpacity(painter.opacity() * master / 255.0);
    painter.drawImage(QPoint(x, y), img);
    painter.restore();
}

} // namespace

void TBitmap32::DrawTo(QPainter &painter, int x, int y) const
{
    if (Empty()) return;
    // The pixels can go out directly unless the mode has to alter them. Alteration is done on a
    // copy, as this method must leave the bitmap unchanged; in dmOpaque that is needed only if
    // some pixel isn't opaque yet.
    const bool needsCopy = drawMode_ == dmTransparent
                           || (drawMode_ == dmOpaque && !RowIsOpaque(bits_.get(), width_ * height_));
    if (!needsCopy) {
        paintPixels(painter, x, y, bits_.get(), width_, height_, width_, false, drawMode_, masterAlpha_);
        return;
    }
    std::vector<TColor32> copy(bits_.get(), bits_.get() + std::ptrdiff_t(width_) * height_);
    prepareForPainter(copy.data(), copy.size(), drawMode_, outerColor_);
    paintPixels(painter, x, y, copy.data(), width_, height_, width_, false, drawMode_, masterAlpha_);
}

void TBitmap32::DrawTo(QPainter &painter, const TRect &dstRect, const TRect &srcRect) const
{
    // The source is scaled once to fill dstRect, not repeated; the tiles in TileTo are only
    // working pieces.
    TileTo(painter, dstRect, srcRect);
}

void TBitmap32::TileTo(QPainter &painter, const TRect &dstRect, const TRect &srcRect) const
{
    TRect src;
    if (dstRect.IsEmpty() || !IntersectRect(src, srcRect, BoundsRect())) return;
    if (!(src == srcRect)) return; // a source outside the bitmap shows nothing
    // Working in pieces bounds each block to 1024 by 1024 pixels, 4 MiB. A target 2500 wide is cut
    // into columns of 1024, 1024 and 452.
    constexpr int Tile = 1024;
    const bool same = dstRect.Width() == src.Width() && dstRect.Height() == src.Height();
    // Only the part the painter can show is computed.
    TRect target = dstRect;
    // Device limits can be compared with dstRect only while the painter has no transform;
    // otherwise the whole of dstRect is computed.
    if (painter.transform().isIdentity() && painter.device()) {
        TRect device{0, 0, painter.device()->width(), painter.device()->height()};
        if (painter.hasClipping()) {
            const QRect c = painter.clipBoundingRect().toAlignedRect();
            // The added 1 turns QRect's inclusive right and bottom into exclusive ones.
            IntersectRect(device, device, {c.left(), c.top(), c.right() + 1, c.bottom() + 1});
        }
        if (!IntersectRect(target, dstRect, device)) return;
    }
    for (int ty = target.Top; ty < target.Bottom; ty += Tile) {
        for (int tx = target.Left; tx < target.Right; tx += Tile) {
            const TRect tile{tx, ty, std::min(tx + Tile, target.Right), std::min(ty + Tile, target.Bottom)};
            TResampledBlock block;
            // At equal size, rows are copied without the resampler. The tile's offset within
            // dstRect carries over to the source: with dstRect.Left 100, src.Left 10 and tile.Left
            // 1124, copying starts at column 1034.
            if (same) {
                block.Allocate(tile.Width(), tile.Height());
                for (int y = 0; y < block.Height; ++y)
                    std::memcpy(block.Bits() + std::ptrdiff_t(y) * block.Width,
                                bits_.get() + std::ptrdiff_t(src.Top + tile.Top - dstRect.Top + y) * width_ + src.Left
                                    + (tile.Left - dstRect.Left),
                                std::size_t(block.Width) * 4);
            } else {
                // The resampler gets the full target size and the tile relative to dstRect, so
                // every tile uses the same scale and neighbouring tiles line up.
                resampler_->Resample(view(src), dstRect.Width(), dstRect.Height(),
                                     OffsetRect(tile, -dstRect.Left, -dstRect.Top), block);
            }
            // These two modes edit alpha or compare colours, so premultiplied blocks are converted
            // back first. Clearing the flag matters, as paintPixels picks the image format by it;
            // the other modes pass premultiplied pixels on as they are.
            if (drawMode_ == dmOpaque || drawMode_ == dmTransparent) {
                if (block.Premultiplied) {
                    UnpremultiplyRow(block.Bits(), block.Bits(), int(block.Count()));
                    block.Premultiplied = false;
                }
                prepareForPainter(block.Bits(), block.Count(), drawMode_, outerColor_);
            }
            paintPixels(painter, tile.Left, tile.Top, block.Bits(), block.Width, block.Height, block.Width,
                        block.Premultiplied, drawMode_, masterAlpha_);
        }
    }
}

} // namespace lumivox
