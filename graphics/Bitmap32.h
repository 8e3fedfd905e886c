#pragma once

#include "graphics/Color32.h"
#include "graphics/Font.h"
#include "graphics/Resamplers.h"
#include "core/object/Object.h"
#include "platform/Geometry.h"

#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QPainter;

namespace lumivox {

enum TDrawMode : std::uint8_t { dmOpaque, dmBlend, dmCustom, dmTransparent };
enum TCombineMode : std::uint8_t { cmBlend, cmMerge };

// 16.16 fixed point.
using TFixed = std::int32_t;
inline constexpr TFixed FixedOne = 0x10000;

// Flags of TextoutRect (the Windows DrawText flags).
inline constexpr unsigned DT_LEFT = 0x0000;
inline constexpr unsigned DT_CENTER = 0x0001;
inline constexpr unsigned DT_RIGHT = 0x0002;
inline constexpr unsigned DT_VCENTER = 0x0004;
inline constexpr unsigned DT_BOTTOM = 0x0008;
inline constexpr unsigned DT_WORDBREAK = 0x0010;
inline constexpr unsigned DT_SINGLELINE = 0x0020;
inline constexpr unsigned DT_NOCLIP = 0x0100;
inline constexpr unsigned DT_END_ELLIPSIS = 0x8000;

// The header and one colour entry of a Windows device-independent bitmap
// (44 bytes), as it describes this bitmap's pixels.
#pragma pack(push, 1)
struct TBitmapInfo {
    std::uint32_t biSize = 40;
    std::int32_t biWidth = 0;
    std::int32_t biHeight = 0; // negative: rows top-down
    std::uint16_t biPlanes = 1;
    std::uint16_t biBitCount = 32;
    std::uint32_t biCompression = 0;
    std::uint32_t biSizeImage = 0;
    std::int32_t biXPelsPerMeter = 0;
    std::int32_t biYPelsPerMeter = 0;
    std::uint32_t biClrUsed = 0;
    std::uint32_t biClrImportant = 0;
    std::uint32_t bmiColors[1] = {0};
};
#pragma pack(pop)
static_assert(sizeof(TBitmapInfo) == 44);

// The largest bitmap the program makes or loads: anything larger is not a
// real picture but a damaged or hostile file.
inline constexpr int MaxBitmapSide = 65535;
inline constexpr std::int64_t MaxBitmapPixels = std::int64_t(1) << 27;
bool BitmapSizeAllowed(std::int64_t width, std::int64_t height);

// The platform's 32-bit bitmap: straight ARGB pixels (TColor32) stored
// top-down, Width pixels a row; drawing, text, pixel access, stretching
// with an exchangeable resampler, and Porter-Duff compositing.
//
// Operations documented as unclipped skip the clip rectangle but still
// stay inside the bitmap: no call writes or reads outside its pixels.
class TBitmap32 : public TObject {
    LV_CLASS(TBitmap32, TObject)
public:
    using TNotifyEvent = std::function<void(TObject *sender)>;
    // F: the source pixel, B: the destination pixel (changed in place), M: master alpha.
    using TPixelCombineEvent = std::function<void(TColor32 f, TColor32 &b, TColor32 m)>;

    TBitmap32();
    ~TBitmap32() override;

    // --- size and memory ---
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Negative sides count as 0; answers whether the size changed. Sizes
    // beyond the allocation limit raise.
    bool SetSize(int width, int height);
    void SetWidth(int width) { SetSize(width, height_); }
    void SetHeight(int height) { SetSize(width_, height); }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    void Delete() { SetSize(0, 0); }
    TRect BoundsRect() const { return {0, 0, width_, height_}; }
    TColor32 *Bits() { return bits_.get(); }
    const TColor32 *Bits() const { return bits_.get(); }
    // Row Y, or null outside the bitmap.
    TColor32 *ScanLine(int y);
    TColor32 *PixelPtr(int x, int y);

    // Size and pixels; an empty bitmap for null.
    virtual void Assign(const TBitmap32 *source);
    // Size and pixels of Source without a copy; Source is left empty. For a
    // picture decoded into a bitmap of its own first.
    void TakePixels(TBitmap32 &source);

    // Any format the image readers know, chosen by the file's extension.
    // An unknown extension raises EInvalidGraphic, a file that cannot be
    // read raises; damaged data leaves the bitmap as it was. A picture read
    // brings its own pixel buffer (OnHandleChanged; pointers into the old
    // pixels and an open canvas end with them).
    void LoadFromFile(const QString &fileName);
    // As a Windows bitmap with 32 bits per pixel (alpha kept); a failed
    // save raises and leaves an existing file as it was.
    void SaveToFile(const QString &fileName) const;

    void Clear() { Clear(clBlack32); }
    void Clear(TColor32 color);
    void ResetAlpha() { ResetAlpha(255); }
    void ResetAlpha(int alpha);

    // --- modes ---
    TDrawMode DrawMode() const { return drawMode_; }
    void SetDrawMode(TDrawMode mode);
    TCombineMode CombineMode() const { return combineMode_; }
    void SetCombineMode(TCombineMode mode);
    unsigned MasterAlpha() const { return masterAlpha_; }
    void SetMasterAlpha(unsigned alpha);
    TColor32 OuterColor() const { return outerColor_; }
    void SetOuterColor(TColor32 color) { outerColor_ = color; }

    TRect ClipRect() const { return clipRect_; }
    // Limited to the bounds.
    void SetClipRect(const TRect &r);
    void ResetClipRect() { SetClipRect(BoundsRect()); }
    bool Clipping() const { return !(clipRect_ == BoundsRect()); }

    TCustomResampler *Resampler() const { return resampler_.get(); }
    // Takes ownership; null installs a nearest resampler.
    void SetResampler(TCustomResampler *resampler);
    QString ResamplerClassName() const { return resampler_->className(); }
    // Unknown names leave the resampler unchanged.
    bool SetResamplerClassName(const QString &name);

    TFont *Font() { return &font_; }
    const TFont *Font() const { return &font_; }

    // --- pixels (S: clipped, reads outside give OuterColor; T: blended;
    // F and X: sub-pixel, bilinear) ---
    TColor32 GetPixel(int x, int y) const;
    TColor32 GetPixelS(int x, int y) const;
    TColor32 GetPixelF(float x, float y) const;
    TColor32 GetPixelFS(float x, float y) const;
    TColor32 GetPixelX(TFixed x, TFixed y) const;
    TColor32 GetPixelXS(TFixed x, TFixed y) const;
    void SetPixel(int x, int y, TColor32 value);
    void SetPixelS(int x, int y, TColor32 value);
    void SetPixelT(int x, int y, TColor32 value);
    void SetPixelTS(int x, int y, TColor32 value);
    // Blends at ptr (a pixel of this bitmap), then advances ptr one pixel.
    void SetPixelTPtr(TColor32 *&ptr, TColor32 value);
    void SetPixelF(float x, float y, TColor32 value);
    void SetPixelFS(float x, float y, TColor32 value);
    void SetPixelX(TFixed x, TFixed y, TColor32 value);
    void SetPixelXS(TFixed x, TFixed y, TColor32 value);

    // --- lines (end points included; L: include the last point of a line) ---
    void HorzLine(int x1, int y, int x2, TColor32 value);
    void HorzLineS(int x1, int y, int x2, TColor32 value);
    void HorzLineT(int x1, int y, int x2, TColor32 value);
    void HorzLineTS(int x1, int y, int x2, TColor32 value);
    void VertLine(int x, int y1, int y2, TColor32 value);
    void VertLineS(int x, int y1, int y2, TColor32 value);
    void VertLineT(int x, int y1, int y2, TColor32 value);
    void VertLineTS(int x, int y1, int y2, TColor32 value);
    void Line(int x1, int y1, int x2, int y2, TColor32 value, bool l = false);
    void LineS(int x1, int y1, int x2, int y2, TColor32 value, bool l = false);
    void LineT(int x1, int y1, int x2, int y2, TColor32 value, bool l = false);
    void LineTS(int x1, int y1, int x2, int y2, TColor32 value, bool l = false);
    void LineA(int x1, int y1, int x2, int y2, TColor32 value, bool l = false);
    void LineAS(int x1, int y1, int x2, int y2, TColor32 value, bool l = false);

    TColor32 PenColor = clWhite32;
    void MoveTo(int x, int y) { penPos_ = {x, y}; }
    TPoint PenPos() const { return penPos_; }
    void LineToS(int x, int y);
    void LineToTS(int x, int y);
    void LineToAS(int x, int y);

    // --- rectangles (Right and Bottom excluded) ---
    void FillRect(int x1, int y1, int x2, int y2, TColor32 value);
    void FillRectS(int x1, int y1, int x2, int y2, TColor32 value);
    void FillRectT(int x1, int y1, int x2, int y2, TColor32 value);
    void FillRectTS(int x1, int y1, int x2, int y2, TColor32 value);
    void FillRectS(const TRect &r, TColor32 value) { FillRectS(r.Left, r.Top, r.Right, r.Bottom, value); }
    void FillRectTS(const TRect &r, TColor32 value) { FillRectTS(r.Left, r.Top, r.Right, r.Bottom, value); }
    void FrameRectS(int x1, int y1, int x2, int y2, TColor32 value);
    void FrameRectTS(int x1, int y1, int x2, int y2, TColor32 value);
    void FrameRectS(const TRect &r, TColor32 value) { FrameRectS(r.Left, r.Top, r.Right, r.Bottom, value); }
    void FrameRectTS(const TRect &r, TColor32 value) { FrameRectTS(r.Left, r.Top, r.Right, r.Bottom, value); }
    // A raised (Contrast > 0) or sunken (< 0) edge; Contrast in percent.
    void RaiseRectTS(int x1, int y1, int x2, int y2, int contrast);
    void RaiseRectTS(const TRect &r, int contrast) { RaiseRectTS(r.Left, r.Top, r.Right, r.Bottom, contrast); }

    // --- text, with Font ---
    void UpdateFont();
    void Textout(int x, int y, const QString &text);
    void Textout(int x, int y, const TRect &clipRect, const QString &text);
    void Textout(const TRect &dstRect, unsigned flags, const QString &text);
    TSize TextExtent(const QString &text) const;
    int TextHeight(const QString &text) const { return TextExtent(text).cy; }
    int TextWidth(const QString &text) const { return TextExtent(text).cx; }
    // Text in Color (with its alpha) blended onto the bitmap; AALevel -1..4,
    // 0 and below draw without antialiasing.
    void RenderText(int x, int y, const QString &text, int aaLevel, TColor32 color);

    // --- drawing another bitmap onto this one, with the source's draw
    // mode, master alpha and (stretched) resampler; clipped ---
    void Draw(int dstX, int dstY, const TBitmap32 *src);
    void Draw(int dstX, int dstY, const TRect &srcRect, const TBitmap32 *src);
    void Draw(const TRect &dstRect, const TRect &srcRect, const TBitmap32 *src);
    void DrawTo(TBitmap32 *dst) const { if (dst) dst->Draw(0, 0, this); }
    void DrawTo(TBitmap32 *dst, int dstX, int dstY, const TRect &srcRect) const;
    void DrawTo(TBitmap32 *dst, int dstX, int dstY) const { if (dst) dst->Draw(dstX, dstY, this); }
    void DrawTo(TBitmap32 *dst, const TRect &dstRect) const { if (dst) dst->Draw(dstRect, BoundsRect(), this); }
    void DrawTo(TBitmap32 *dst, const TRect &dstRect, const TRect &srcRect) const;

    // Onto a Qt paint device: opaque, or alpha-correct blending for the
    // other draw modes, stretched with this bitmap's resampler.
    void DrawTo(QPainter &painter, int x, int y) const;
    void DrawTo(QPainter &painter, const TRect &dstRect, const TRect &srcRect) const;
    // Stretched in tiles of 1024 x 1024 destination pixels.
    void TileTo(QPainter &painter, const TRect &dstRect, const TRect &srcRect) const;

    // --- whole-bitmap transformations; into Dst, or in place for null ---
    void FlipHorz(TBitmap32 *dst = nullptr);
    void FlipVert(TBitmap32 *dst = nullptr);
    void Rotate90(TBitmap32 *dst = nullptr);  // clockwise
    void Rotate180(TBitmap32 *dst = nullptr);
    void Rotate270(TBitmap32 *dst = nullptr); // counter-clockwise
    // Moves the content by Dx, Dy; the uncovered part is filled when FillBack.
    void Roll(int dx, int dy, bool fillBack, TColor32 fillColor);

    // --- Qt views ---
    // A QImage over the same pixels (valid until the size changes).
    QImage image();
    QImage image() const;
    // A painter over the pixels, made on demand and ended by DeleteCanvas
    // or a size change.
    QPainter *Canvas();
    bool CanvasAllocated() const { return canvas_ != nullptr; }
    void DeleteCanvas();
    TBitmapInfo BitmapInfo() const;

    // --- events ---
    TNotifyEvent OnChange;
    TNotifyEvent OnResize;
    TNotifyEvent OnHandleChanged;
    TPixelCombineEvent OnPixelCombine;

    // Reports a change of the pixels to OnChange.
    void Changed();

protected:
    // The source rectangle of a transfer, limited to the bitmap.
    TSourceView view(const TRect &r) const;

private:
    struct FreeBits {
        void operator()(TColor32 *p) const;
    };

    void combineRow(const TColor32 *src, TColor32 *dst, int count, TDrawMode mode, unsigned master,
                    TColor32 transparentColor, const TPixelCombineEvent &custom) const;
    void blockTransfer(int dstX, int dstY, const TBitmap32 &src, TRect srcRect);
    void stretchTransfer(const TRect &dstRect, const TBitmap32 &src, TRect srcRect);
    void combineBlock(const TColor32 *src, int srcStride, bool premultiplied, const TRect &dstArea,
                      const TBitmap32 &modes);
    void horzSpan(int x1, int y, int x2, TColor32 value, bool blend, bool clip);
    void vertSpan(int x, int y1, int y2, TColor32 value, bool blend, bool clip);
    void fillArea(int x1, int y1, int x2, int y2, TColor32 value, bool blend, bool clip);
    void bresenham(int x1, int y1, int x2, int y2, TColor32 value, bool l, bool blend, bool clip);
    void wuLine(int x1, int y1, int x2, int y2, TColor32 value, bool l, bool clip);
    void blendPixel(int x, int y, TColor32 value, bool clip);
    void setPixelSub(TFixed x, TFixed y, TColor32 value, bool clip);
    TColor32 interpolate(TFixed x, TFixed y, bool clip) const;
    void assignPixels(int width, int height, std::unique_ptr<TColor32[], FreeBits> bits);
    void drawText(const TRect &box, int qtFlags, const QString &text, const QColor &color, bool antialias,
                  const TRect *clip);

    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<TColor32[], FreeBits> bits_;
    TRect clipRect_;
    TDrawMode drawMode_ = dmOpaque;
    TCombineMode combineMode_ = cmBlend;
    unsigned masterAlpha_ = 255;
    TColor32 outerColor_ = 0;
    std::unique_ptr<TCustomResampler> resampler_;
    TFont font_;
    TPoint penPos_;
    std::unique_ptr<QImage> canvasImage_;
    std::unique_ptr<QPainter> canvas_;
};

} // namespace lumivox
