#pragma once

#include "graphics/Bitmap32.h"
#include "graphics/FontInt.h"
#include "core/object/Interface.h"
#include "core/object/ModuleHandle.h"

#include <QImage>
#include <cstdint>

class QPainter;

namespace lumivox {

struct IStream;

// A 32-bit ARGB bitmap as it passes between the parts of the program and
// to plug-in modules. New ones come from the interface factory.
struct IBitmap32 : IInterface {
    static constexpr Guid iid = "{80E9A2DD-9D90-49DA-AD77-343238EBBD13}"_guid;

    virtual void SetPixelFS(float x, float y, TColor32 value) = 0;
    // Size and pixels of Source; null empties this bitmap.
    virtual void Assign(IBitmap32 *source) = 0;
    virtual TRect BoundsRect() = 0;
    virtual bool Empty() = 0;
    // Opaque black.
    virtual void Clear() = 0;
    virtual void ClearTo(TColor32 color) = 0;
    virtual void Delete() = 0;
    // A counted copy with the same size, pixels, draw mode, combine mode and resampler kind.
    virtual Ref<IBitmap32> Clone() = 0;

    // A Windows bitmap read from / written to the stream's position. Loading
    // stops after the bitmap's own bytes.
    virtual void LoadFromStream(IStream *stream) = 0;
    // The rest of the stream in the format named by the extension; an
    // unknown extension raises EInvalidGraphic.
    virtual void LoadFromStreamAs(IStream *stream, const QString &extension) = 0;
    virtual void SaveToStream(IStream *stream) = 0;

    // Any format the image readers know, chosen by the extension; save: a Windows bitmap.
    virtual void LoadFromFile(const QString &fileName) = 0;
    virtual void SaveToFile(const QString &fileName) = 0;
    // A bitmap resource (type BITMAP, a Windows bitmap) of the module, by
    // number (its decimal text) or by name; a missing one raises.
    virtual void LoadFromResourceID(ModuleHandle instance, std::int32_t id) = 0;
    virtual void LoadFromResourceName(ModuleHandle instance, const QString &name) = 0;
    // A data resource (type RCDATA) in the format named by the extension.
    // False when the resource does not exist or cannot be read or decoded;
    // the bitmap then stays as it was. Raises nothing.
    virtual bool LoadFromResource(ModuleHandle instance, const QString &resName, const QString &extension) = 0;

    virtual void SetWidth(int value) = 0;
    virtual int GetWidth() = 0;
    virtual void SetHeight(int value) = 0;
    virtual int GetHeight() = 0;
    virtual bool SetSize(int newWidth, int newHeight) = 0;
    virtual void ResetAlpha() = 0;
    virtual void ResetAlphaTo(int alpha) = 0;

    // Draw another bitmap onto this one (with the source's draw mode, master alpha and resampler).
    virtual void Draw(int dstX, int dstY, IBitmap32 *src) = 0;
    virtual void DrawPart(int dstX, int dstY, const TRect &srcRect, IBitmap32 *src) = 0;
    virtual void DrawStretched(const TRect &dstRect, const TRect &srcRect, IBitmap32 *src) = 0;

    virtual void SetPixelT(int x, int y, TColor32 value) = 0;
    virtual void SetPixelTPtr(TColor32 *&ptr, TColor32 value) = 0;
    virtual void SetPixelTS(int x, int y, TColor32 value) = 0;

    // Draw this bitmap onto another.
    virtual void DrawTo(IBitmap32 *dst) = 0;
    virtual void DrawToPart(IBitmap32 *dst, int dstX, int dstY, const TRect &srcRect) = 0;
    virtual void DrawToAt(IBitmap32 *dst, int dstX, int dstY) = 0;
    virtual void DrawToRect(IBitmap32 *dst, const TRect &dstRect) = 0;
    virtual void DrawToStretched(IBitmap32 *dst, const TRect &dstRect, const TRect &srcRect) = 0;

    // Output to a Qt painter (the device contexts of the platform).
    virtual void DrawToDC(QPainter &painter, int x, int y) = 0;
    virtual void DrawToDCStretched(QPainter &painter, const TRect &dstRect, const TRect &srcRect) = 0;
    virtual void TileToDC(QPainter &painter, const TRect &dstRect, const TRect &srcRect) = 0;

    virtual void HorzLine(int x1, int y, int x2, TColor32 value) = 0;
    virtual void HorzLineS(int x1, int y, int x2, TColor32 value) = 0;
    virtual void HorzLineT(int x1, int y, int x2, TColor32 value) = 0;
    virtual void HorzLineTS(int x1, int y, int x2, TColor32 value) = 0;
    virtual void VertLine(int x, int y1, int y2, TColor32 value) = 0;
    virtual void VertLineS(int x, int y1, int y2, TColor32 value) = 0;
    virtual void VertLineT(int x, int y1, int y2, TColor32 value) = 0;
    virtual void VertLineTS(int x, int y1, int y2, TColor32 value) = 0;
    virtual void Line(int x1, int y1, int x2, int y2, TColor32 value, bool l) = 0;
    virtual void LineS(int x1, int y1, int x2, int y2, TColor32 value, bool l) = 0;
    virtual void LineT(int x1, int y1, int x2, int y2, TColor32 value, bool l) = 0;
    virtual void LineTS(int x1, int y1, int x2, int y2, TColor32 value, bool l) = 0;
    virtual void LineA(int x1, int y1, int x2, int y2, TColor32 value, bool l) = 0;
    virtual void LineAS(int x1, int y1, int x2, int y2, TColor32 value, bool l) = 0;

    virtual TColor32 GetPenColor() = 0;
    virtual void SetPenColor(TColor32 value) = 0;
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineToS(int x, int y) = 0;
    virtual void LineToTS(int x, int y) = 0;
    virtual void LineToAS(int x, int y) = 0;

    virtual void FillRect(int x1, int y1, int x2, int y2, TColor32 value) = 0;
    virtual void FillRectS(int x1, int y1, int x2, int y2, TColor32 value) = 0;
    virtual void FillRectT(int x1, int y1, int x2, int y2, TColor32 value) = 0;
    virtual void FillRectTS(int x1, int y1, int x2, int y2, TColor32 value) = 0;
    virtual void FillRectSRect(const TRect &r, TColor32 value) = 0;
    virtual void FillRectTSRect(const TRect &r, TColor32 value) = 0;
    virtual void FrameRectS(int x1, int y1, int x2, int y2, TColor32 value) = 0;
    virtual void FrameRectTS(int x1, int y1, int x2, int y2, TColor32 value) = 0;
    virtual void FrameRectSRect(const TRect &r, TColor32 value) = 0;
    virtual void FrameRectTSRect(const TRect &r, TColor32 value) = 0;
    virtual void RaiseRectTS(int x1, int y1, int x2, int y2, int contrast) = 0;
    virtual void RaiseRectTSRect(const TRect &r, int contrast) = 0;

    virtual void UpdateFont() = 0;
    virtual void Textout(int x, int y, const QString &text) = 0;
    virtual void TextoutClip(int x, int y, const TRect &clipRect, const QString &text) = 0;
    virtual void TextoutRect(const TRect &dstRect, unsigned flags, const QString &text) = 0;
    virtual TSize TextExtent(const QString &text) = 0;
    virtual int TextHeight(const QString &text) = 0;
    virtual int TextWidth(const QString &text) = 0;
    virtual void RenderText(int x, int y, const QString &text, int aaLevel, TColor32 color) = 0;
    virtual void TextoutW(int x, int y, const QString &text) = 0;
    virtual void TextoutWClip(int x, int y, const TRect &clipRect, const QString &text) = 0;
    virtual void TextoutWRect(const TRect &dstRect, unsigned flags, const QString &text) = 0;
    virtual TSize TextExtentW(const QString &text) = 0;
    virtual int TextHeightW(const QString &text) = 0;
    virtual int TextWidthW(const QString &text) = 0;
    virtual void RenderTextW(int x, int y, const QString &text, int aaLevel, TColor32 color) = 0;

    virtual void Roll(int dx, int dy, bool fillBack, TColor32 fillColor) = 0;
    // Into Dst, or into this bitmap for null.
    virtual void FlipHorz(IBitmap32 *dst) = 0;
    virtual void FlipVert(IBitmap32 *dst) = 0;
    virtual void Rotate90(IBitmap32 *dst) = 0;
    virtual void Rotate180(IBitmap32 *dst) = 0;
    virtual void Rotate270(IBitmap32 *dst) = 0;
    virtual void ResetClipRect() = 0;

    virtual QPainter *GetCanvasHandle() = 0;
    virtual bool CanvasAllocated() = 0;
    virtual void DeleteCanvas() = 0;

    virtual TColor32 GetPixel(int x, int y) = 0;
    virtual TColor32 GetPixelS(int x, int y) = 0;
    virtual TColor32 GetPixelF(float x, float y) = 0;
    virtual TColor32 GetPixelFS(float x, float y) = 0;
    virtual TColor32 GetPixelX(TFixed x, TFixed y) = 0;
    virtual TColor32 GetPixelXS(TFixed x, TFixed y) = 0;
    virtual TColor32 *GetPixelPtr(int x, int y) = 0;
    virtual void SetPixel(int x, int y, TColor32 value) = 0;
    virtual void SetPixelS(int x, int y, TColor32 value) = 0;
    virtual void SetPixelF(float x, float y, TColor32 value) = 0;
    virtual void SetPixelX(TFixed x, TFixed y, TColor32 value) = 0;
    virtual void SetPixelXS(TFixed x, TFixed y, TColor32 value) = 0;

    virtual QImage GetBitmapHandle() = 0;
    virtual TBitmapInfo GetBitmapInfo() = 0;
    virtual TColor32 *GetBits() = 0;
    virtual QImage GetHandle() = 0;
    virtual TRect GetClipRect() = 0;
    virtual void SetClipRect(const TRect &value) = 0;
    virtual bool GetClipping() = 0;
    virtual TColor32 *GetScanLine(int y) = 0;

    virtual TDrawMode GetDrawMode() = 0;
    virtual void SetDrawMode(TDrawMode value) = 0;
    virtual TCombineMode GetCombineMode() = 0;
    virtual void SetCombineMode(TCombineMode value) = 0;
    virtual unsigned GetMasterAlpha() = 0;
    virtual void SetMasterAlpha(unsigned value) = 0;
    virtual TColor32 GetOuterColor() = 0;
    virtual void SetOuterColor(TColor32 value) = 0;
    // The numbered resampler kinds 0..6 (stored in files: never renumber).
    virtual std::uint8_t GetResamplerKind() = 0;
    virtual void SetResamplerKind(std::uint8_t value) = 0;

    virtual TBitmap32::TNotifyEvent GetOnHandleChanged() = 0;
    virtual void SetOnHandleChanged(const TBitmap32::TNotifyEvent &value) = 0;
    virtual TBitmap32::TPixelCombineEvent GetOnPixelCombine() = 0;
    virtual void SetOnPixelCombine(const TBitmap32::TPixelCombineEvent &value) = 0;
    virtual TBitmap32::TNotifyEvent GetOnResize() = 0;
    virtual void SetOnResize(const TBitmap32::TNotifyEvent &value) = 0;
    virtual TBitmap32::TNotifyEvent GetOnChange() = 0;
    virtual void SetOnChange(const TBitmap32::TNotifyEvent &value) = 0;

    // The bitmap's font; not to be used after the bitmap is gone.
    virtual Ref<IFont> GetFont() = 0;
    virtual void SetTag(std::intptr_t value) = 0;
    virtual std::intptr_t GetTag() = 0;
};

// The platform bitmap behind an IBitmap32.
struct IGetTBitmap32 : IInterface {
    static constexpr Guid iid = "{0C254EEE-FF18-4029-BA52-188AFA2900C9}"_guid;
    virtual TBitmap32 *GetTBitmap32() = 0;
};

struct IBitmapHandles : IInterface {
    static constexpr Guid iid = "{388831FF-7E33-441B-8DB6-9565821DA250}"_guid;
    // A painter over the bitmap, made on demand.
    virtual QPainter *GetCanvasHandle() = 0;
    // An image over the same pixels.
    virtual QImage GetBitmapHandle() = 0;
};

// Hue 0..360 (0: no hue, so pure red is 360), saturation and value 0..255.
void HSVToRGB(int h, int s, int v, int &r, int &g, int &b);
void RGBToHSV(int r, int g, int b, int &h, int &s, int &v);

} // namespace lumivox
