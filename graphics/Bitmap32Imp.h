/*
 * Joins the platform bitmap to the interfaces through which other code holds it. One object is
 * both a TBitmap32, with pixels, modes and events, and an IBitmap32, whose methods mostly forward
 * to the base class. The bitmap state exists once, so calls through the interface and calls on the
 * pointer from GetTBitmap32 act on the same fields. What the class adds is a font wrapper, a tag
 * and the rule for when the object may be freed. The free functions below work on IBitmap32 and
 * reach the pixels through that same pointer.
 */
#pragma once

#include "graphics/Bitmap32Int.h"
#include "core/object/InterfaceFactoryInt.h"
#include "core/object/InterfaceImp.h"
#include "core/object/SwitchableReference.h"

namespace lumivox {

// The implementation of IBitmap32: a platform bitmap that is either
// counted (it goes with its last reference) or owner-held (its owner frees
// it; references alone never do). Freeing a counted bitmap that is still
// referenced raises "Interface wird noch referenziert! …" and leaves it alive.
class TBitmap32Imp
    : public Implements<CountedObject<TBitmap32>, IBitmap32, IGetTBitmap32, IBitmapHandles, IInterfaceModuleHandle> {
    LV_CLASS(TBitmap32Imp, TBitmap32)
public:
    // Pass false for a bitmap that its owner frees itself; the default makes one that lives by its
    // references.
    explicit TBitmap32Imp(bool counted = true);
    ~TBitmap32Imp() override;

    // IGetTBitmap32, IBitmapHandles, IInterfaceModuleHandle
    TBitmap32 *GetTBitmap32() override { return this; }
    // The painter belongs to the bitmap and is made by the first call. It ends with DeleteCanvas
    // or a size change, so callers should fetch it again rather than keep it.
    QPainter *GetCanvasHandle() override { return TBitmap32::Canvas(); }
    // The image shares the bitmap's pixels, so it is valid only until the size changes.
    QImage GetBitmapHandle() override { return TBitmap32::image(); }
    ModuleHandle GetModuleHandle() override { return classType().module(); }

    // IBitmap32
    void SetPixelFS(float x, float y, TColor32 value) override { TBitmap32::SetPixelFS(x, y, value); }
    void Assign(IBitmap32 *source) override;
    // Overrides the base's virtual Assign. It has to be declared beside the interface version,
    // which would otherwise hide it for calls on this class.
    void Assign(const TBitmap32 *source) override { TBitmap32::Assign(source); }
    TRect BoundsRect() override { return TBitmap32::BoundsRect(); }
    bool Empty() override { return TBitmap32::Empty(); }
    // The TBitmap32:: prefix in these forwarders matters: without it, a method with the same name
    // and parameters would call itself until the stack runs out.
    void Clear() override { TBitmap32::Clear(); }
    void ClearTo(TColor32 color) override { TBitmap32::Clear(color); }
    // Drops the pixels by setting the size to 0 x 0; the object itself lives on and can be sized
    // or loaded again.
    void Delete() override { TBitmap32::Delete(); }
    // The returned reference owns the copy, even when this bitmap is held by its owner.
    Ref<IBitmap32> Clone() override;

    // Reads a Windows bitmap from the stream's current position. A null or exhausted stream
    // changes nothing, and the method does not report whether decoding worked.
    void LoadFromStream(IStream *stream) override;
    // For pictures in other formats: the extension names the format, since a stream has no file
    // name to take it from.
    void LoadFromStreamAs(IStream *stream, const QString &extension) override;
    // Writes a Windows bitmap at the stream's current position; null is ignored.
    void SaveToStream(IStream *stream) override;
    void LoadFromFile(const QString &fileName) override;
    void SaveToFile(const QString &fileName) override;
    void LoadFromResourceID(ModuleHandle instance, std::int32_t id) override;
    // Looks among the BITMAP resources and raises when the name is missing.
    void LoadFromResourceName(ModuleHandle instance, const QString &name) override;
    // Looks among the RCDATA resources, in the format the extension names. It answers false for a
    // missing resource and for data that fails to load, so callers have to check the result.
    bool LoadFromResource(ModuleHandle instance, const QString &resName, const QString &extension) override;

    // The base changes one side through its own SetSize, which is not virtual there. A class that
    // overrides SetSize is therefore not called by SetWidth, SetHeight or Delete.
    void SetWidth(int value) override { TBitmap32::SetWidth(value); }
    int GetWidth() override { return Width(); }
    void SetHeight(int value) override { TBitmap32::SetHeight(value); }
    int GetHeight() override { return Height(); }
    // True only if the size really changed. A change ends the canvas and makes images and pixel
    // pointers obtained earlier invalid.
    bool SetSize(int newWidth, int newHeight) override { return TBitmap32::SetSize(newWidth, newHeight); }
    void ResetAlpha() override { TBitmap32::ResetAlpha(); }
    void ResetAlphaTo(int alpha) override { TBitmap32::ResetAlpha(alpha); }

    // In the three Draw methods this bitmap is the target and its clip rectangle applies, while
    // draw mode and master alpha come from src. DrawStretched uses the resampler of src as well.
    void Draw(int dstX, int dstY, IBitmap32 *src) override;
    void DrawPart(int dstX, int dstY, const TRect &srcRect, IBitmap32 *src) override;
    void DrawStretched(const TRect &dstRect, const TRect &srcRect, IBitmap32 *src) override;

    void SetPixelT(int x, int y, TColor32 value) override { TBitmap32::SetPixelT(x, y, value); }
    // Blends at ptr and moves ptr on by one pixel, so repeated calls write along a row. The
    // pointer must lie in this bitmap, and the caller counts the pixels.
    void SetPixelTPtr(TColor32 *&ptr, TColor32 value) override { TBitmap32::SetPixelTPtr(ptr, value); }
    void SetPixelTS(int x, int y, TColor32 value) override { TBitmap32::SetPixelTS(x, y, value); }

    // The DrawTo family turns the direction round: this bitmap is the source, so its own draw
    // mode, master alpha and resampler apply. The separate names stand for overloads of the base's
    // DrawTo.
    void DrawTo(IBitmap32 *dst) override;
    void DrawToPart(IBitmap32 *dst, int dstX, int dstY, const TRect &srcRect) override;
    void DrawToAt(IBitmap32 *dst, int dstX, int dstY) override;
    void DrawToRect(IBitmap32 *dst, const TRect &dstRect) override;
    void DrawToStretched(IBitmap32 *dst, const TRect &dstRect, const TRect &srcRect) override;

    void DrawToDC(QPainter &painter, int x, int y) override { TBitmap32::DrawTo(painter, x, y); }
    void DrawToDCStretched(QPainter &painter, const TRect &dstRect, const TRect &srcRect) override
    {
        TBitmap32::DrawTo(painter, dstRect, srcRect);
    }
    // Gives the stretched picture in pieces of at most 1024 x 1024 target pixels; a target 2500
    // wide and 1000 high needs three pieces side by side.
    void TileToDC(QPainter &painter, const TRect &dstRect, const TRect &srcRect) override
    {
        TBitmap32::TileTo(painter, dstRect, srcRect);
    }

    // Both ends are drawn: x1 = 2 and x2 = 5 cover four pixels. In the names, S clips to the clip
    // rectangle and T blends by the colour's alpha.
    void HorzLine(int x1, int y, int x2, TColor32 value) override { TBitmap32::HorzLine(x1, y, x2, value); }
    void HorzLineS(int x1, int y, int x2, TColor32 value) override { TBitmap32::HorzLineS(x1, y, x2, value); }
    void HorzLineT(int x1, int y, int x2, TColor32 value) override { TBitmap32::HorzLineT(x1, y, x2, value); }
    void HorzLineTS(int x1, int y, int x2, TColor32 value) override { TBitmap32::HorzLineTS(x1, y, x2, value); }
    void VertLine(int x, int y1, int y2, TColor32 value) override { TBitmap32::VertLine(x, y1, y2, value); }
    void VertLineS(int x, int y1, int y2, TColor32 value) override { TBitmap32::VertLineS(x, y1, y2, value); }
    void VertLineT(int x, int y1, int y2, TColor32 value) override { TBitmap32::VertLineT(x, y1, y2, value); }
    void VertLineTS(int x, int y1, int y2, TColor32 value) override { TBitmap32::VertLineTS(x, y1, y2, value); }
    // With l false the last point is left out: a line from (0, 0) to (3, 0) sets x = 0 to 2.
    // Joined blended lines then do not blend their shared point twice.
    void Line(int x1, int y1, int x2, int y2, TColor32 value, bool l) override { TBitmap32::Line(x1, y1, x2, y2, value, l); }
    void LineS(int x1, int y1, int x2, int y2, TColor32 value, bool l) override { TBitmap32::LineS(x1, y1, x2, y2, value, l); }
    void LineT(int x1, int y1, int x2, int y2, TColor32 value, bool l) override { TBitmap32::LineT(x1, y1, x2, y2, value, l); }
    void LineTS(int x1, int y1, int x2, int y2, TColor32 value, bool l) override { TBitmap32::LineTS(x1, y1, x2, y2, value, l); }
    // The A variants draw antialiased lines; AS also clips them.
    void LineA(int x1, int y1, int x2, int y2, TColor32 value, bool l) override { TBitmap32::LineA(x1, y1, x2, y2, value, l); }
    void LineAS(int x1, int y1, int x2, int y2, TColor32 value, bool l) override { TBitmap32::LineAS(x1, y1, x2, y2, value, l); }

    // PenColor is a public field of the base, so a colour set here also applies to code that uses
    // the TBitmap32 directly.
    TColor32 GetPenColor() override { return PenColor; }
    void SetPenColor(TColor32 value) override { PenColor = value; }
    // Draws nothing; it only stores the pen position from which the next LineTo call starts.
    void MoveTo(int x, int y) override { TBitmap32::MoveTo(x, y); }
    void LineToS(int x, int y) override { TBitmap32::LineToS(x, y); }
    void LineToTS(int x, int y) override { TBitmap32::LineToTS(x, y); }
    void LineToAS(int x, int y) override { TBitmap32::LineToAS(x, y); }

    // Right and bottom are excluded, unlike the ends of HorzLine: x1 = 2 and x2 = 5 fill three
    // columns, 2 to 4.
    void FillRect(int x1, int y1, int x2, int y2, TColor32 value) override { TBitmap32::FillRect(x1, y1, x2, y2, value); }
    void FillRectS(int x1, int y1, int x2, int y2, TColor32 value) override { TBitmap32::FillRectS(x1, y1, x2, y2, value); }
    void FillRectT(int x1, int y1, int x2, int y2, TColor32 value) override { TBitmap32::FillRectT(x1, y1, x2, y2, value); }
    void FillRectTS(int x1, int y1, int x2, int y2, TColor32 value) override { TBitmap32::FillRectTS(x1, y1, x2, y2, value); }
    void FillRectSRect(const TRect &r, TColor32 value) override { TBitmap32::FillRectS(r, value); }
    void FillRectTSRect(const TRect &r, TColor32 value) override { TBitmap32::FillRectTS(r, value); }
    void FrameRectS(int x1, int y1, int x2, int y2, TColor32 value) override { TBitmap32::FrameRectS(x1, y1, x2, y2, value); }
    void FrameRectTS(int x1, int y1, int x2, int y2, TColor32 value) override { TBitmap32::FrameRectTS(x1, y1, x2, y2, value); }
    void FrameRectSRect(const TRect &r, TColor32 value) override { TBitmap32::FrameRectS(r, value); }
    void FrameRectTSRect(const TRect &r, TColor32 value) override { TBitmap32::FrameRectTS(r, value); }
    // The sign of contrast chooses the look: 20 gives a raised edge, -20 a sunken one.
    void RaiseRectTS(int x1, int y1, int x2, int y2, int contrast) override { TBitmap32::RaiseRectTS(x1, y1, x2, y2, contrast); }
    void RaiseRectTSRect(const TRect &r, int contrast) override { TBitmap32::RaiseRectTS(r, contrast); }

    void UpdateFont() override { TBitmap32::UpdateFont(); }
    void Textout(int x, int y, const QString &text) override { TBitmap32::Textout(x, y, text); }
    void TextoutClip(int x, int y, const TRect &clipRect, const QString &text) override { TBitmap32::Textout(x, y, clipRect, text); }
    void TextoutRect(const TRect &dstRect, unsigned flags, const QString &text) override { TBitmap32::Textout(dstRect, flags, text); }
    TSize TextExtent(const QString &text) override { return TBitmap32::TextExtent(text); }
    int TextHeight(const QString &text) override { return TBitmap32::TextHeight(text); }
    int TextWidth(const QString &text) override { return TBitmap32::TextWidth(text); }
    void RenderText(int x, int y, const QString &text, int aaLevel, TColor32 color) override
    {
        TBitmap32::RenderText(x, y, text, aaLevel, color);
    }
    // The W methods do exactly what their namesakes without W do, since QString is Unicode in
    // both. A change to one set has to be made in the other too.
    void TextoutW(int x, int y, const QString &text) override { TBitmap32::Textout(x, y, text); }
    void TextoutWClip(int x, int y, const TRect &clipRect, const QString &text) override { TBitmap32::Textout(x, y, clipRect, text); }
    void TextoutWRect(const TRect &dstRect, unsigned flags, const QString &text) override { TBitmap32::Textout(dstRect, flags, text); }
    TSize TextExtentW(const QString &text) override { return TBitmap32::TextExtent(text); }
    int TextHeightW(const QString &text) override { return TBitmap32::TextHeight(text); }
    int TextWidthW(const QString &text) override { return TBitmap32::TextWidth(text); }
    void RenderTextW(int x, int y, const QString &text, int aaLevel, TColor32 color) override
    {
        TBitmap32::RenderText(x, y, text, aaLevel, color);
    }

    // With fillBack false, fillColor has no effect and the uncovered part is not filled.
    void Roll(int dx, int dy, bool fillBack, TColor32 fillColor) override { TBitmap32::Roll(dx, dy, fillBack, fillColor); }
    // Null asks for the change in place, and so does an object with no platform bitmap behind it.
    // This holds for both flips and the three rotations.
    void FlipHorz(IBitmap32 *dst) override;
    void FlipVert(IBitmap32 *dst) override;
    void Rotate90(IBitmap32 *dst) override;
    void Rotate180(IBitmap32 *dst) override;
    void Rotate270(IBitmap32 *dst) override;
    void ResetClipRect() override { TBitmap32::ResetClipRect(); }

    // Only asks; unlike GetCanvasHandle it does not create a painter.
    bool CanvasAllocated() override { return TBitmap32::CanvasAllocated(); }
    void DeleteCanvas() override { TBitmap32::DeleteCanvas(); }

    TColor32 GetPixel(int x, int y) override { return TBitmap32::GetPixel(x, y); }
    // Answers the outer colour for positions outside the clip rectangle, so callers may read past
    // the edges without testing first.
    TColor32 GetPixelS(int x, int y) override { return TBitmap32::GetPixelS(x, y); }
    TColor32 GetPixelF(float x, float y) override { return TBitmap32::GetPixelF(x, y); }
    TColor32 GetPixelFS(float x, float y) override { return TBitmap32::GetPixelFS(x, y); }
    // Coordinates are 16.16 fixed point: 1.5 is passed as 0x18000, and a plain pixel number has to
    // be multiplied by FixedOne first.
    TColor32 GetPixelX(TFixed x, TFixed y) override { return TBitmap32::GetPixelX(x, y); }
    TColor32 GetPixelXS(TFixed x, TFixed y) override { return TBitmap32::GetPixelXS(x, y); }
    TColor32 *GetPixelPtr(int x, int y) override { return TBitmap32::PixelPtr(x, y); }
    void SetPixel(int x, int y, TColor32 value) override { TBitmap32::SetPixel(x, y, value); }
    void SetPixelS(int x, int y, TColor32 value) override { TBitmap32::SetPixelS(x, y, value); }
    void SetPixelF(float x, float y, TColor32 value) override { TBitmap32::SetPixelF(x, y, value); }
    void SetPixelX(TFixed x, TFixed y, TColor32 value) override { TBitmap32::SetPixelX(x, y, value); }
    void SetPixelXS(TFixed x, TFixed y, TColor32 value) override { TBitmap32::SetPixelXS(x, y, value); }

    // The description is returned by value, so it does not follow later size changes.
    TBitmapInfo GetBitmapInfo() override { return TBitmap32::BitmapInfo(); }
    TColor32 *GetBits() override { return TBitmap32::Bits(); }
    QImage GetHandle() override { return TBitmap32::image(); }
    TRect GetClipRect() override { return TBitmap32::ClipRect(); }
    // The rectangle is limited to the bitmap's bounds, so GetClipRect may answer a smaller one
    // than was set.
    void SetClipRect(const TRect &value) override { TBitmap32::SetClipRect(value); }
    bool GetClipping() override { return TBitmap32::Clipping(); }
    // Null for a row outside the bitmap. A row pointer is valid only until the pixel buffer is
    // replaced, as by a size change or a loaded picture.
    TColor32 *GetScanLine(int y) override { return TBitmap32::ScanLine(y); }

    // Draw mode, combine mode, master alpha and resampler describe how this bitmap is drawn onto
    // something else. Set them on the source, not on the target.
    TDrawMode GetDrawMode() override { return TBitmap32::DrawMode(); }
    void SetDrawMode(TDrawMode value) override { TBitmap32::SetDrawMode(value); }
    TCombineMode GetCombineMode() override { return TBitmap32::CombineMode(); }
    void SetCombineMode(TCombineMode value) override { TBitmap32::SetCombineMode(value); }
    unsigned GetMasterAlpha() override { return TBitmap32::MasterAlpha(); }
    void SetMasterAlpha(unsigned value) override { TBitmap32::SetMasterAlpha(value); }
    TColor32 GetOuterColor() override { return TBitmap32::OuterColor(); }
    void SetOuterColor(TColor32 value) override { TBitmap32::SetOuterColor(value); }
    std::uint8_t GetResamplerKind() override;
    void SetResamplerKind(std::uint8_t value) override;

    TNotifyEvent GetOnHandleChanged() override { return OnHandleChanged; }
    // Each event has one handler, kept in the base's field: setting a new one replaces the old,
    // including one set through the TBitmap32, and an empty function removes it.
    void SetOnHandleChanged(const TNotifyEvent &value) override { OnHandleChanged = value; }
    TPixelCombineEvent GetOnPixelCombine() override { return OnPixelCombine; }
    void SetOnPixelCombine(const TPixelCombineEvent &value) override { OnPixelCombine = value; }
    TNotifyEvent GetOnResize() override { return OnResize; }
    void SetOnResize(const TNotifyEvent &value) override { OnResize = value; }
    TNotifyEvent GetOnChange() override { return OnChange; }
    void SetOnChange(const TNotifyEvent &value) override { OnChange = value; }

    // Hands out the wrapper made in the constructor, the same object each time. Changes made
    // through it apply to the font that the base's text methods use.
    Ref<IFont> GetFont() override { return font_; }
    // A number for the bitmap's user: the class only stores it and gives it back, and Clone does
    // not copy it.
    void SetTag(std::intptr_t value) override { tag_ = value; }
    std::intptr_t GetTag() override { return tag_; }

protected:
    // Uncounted bitmaps are their owner's business: only counted ones veto.
    bool destroyAllowed(std::int32_t count) const override { return !isCounted() || count == 0; }
    // A new, empty bitmap of this class (Clone).
    virtual TBitmap32Imp *CreateSameClass(bool counted) const { return create<TBitmap32Imp>(counted); }

private:
    // Wraps the TFont inside the base class. Members of this class are destroyed before the base,
    // so that font still exists when this reference is released.
    Ref<IFont> font_;
    std::intptr_t tag_ = 0;
};

// Makes a new counted bitmap per request.
class TIBitmap32Creator : public TCreatorOf<TBitmap32Imp> {};

// The platform bitmap behind an IBitmap32 (null for null or a foreign object).
TBitmap32 *PlatformBitmap(IBitmap32 *bitmap);

// A new bitmap from the interface factory, preferring the calling module.
Ref<IBitmap32> NewBitmap32(ModuleHandle module = thisModuleHandle());

// A new bitmap from the data resource ResName (RCDATA) of the module in
// the format named by the extension, with the given draw mode; null when
// nothing was loaded.
Ref<IBitmap32> LoadBitmap32FromResource(ModuleHandle instance, const QString &resName, const QString &extension,
                                        TDrawMode drawMode);
// A new bitmap from the bitmap resource ResName (BITMAP); null when it is
// missing or empty.
Ref<IBitmap32> LoadBitmap32FromBitmapResource(ModuleHandle instance, const QString &resName);

// Draws Image stretched into Rect of a painter: blended over what the
// painter already shows (opaque for dmOpaque), with Image's master alpha
// and resampler.
void DrawBitmap32ToDC(QPainter &dc, const TRect &rect, IBitmap32 *image);

// Sizes Dst and draws Src into it (see the rules in the source).
void StretchBitmap32Into(IBitmap32 *src, IBitmap32 *dst, TColor32 backColor, int width, int height, bool fit,
                         bool center);
// A copy, flattened onto BackColor (and opaque) when Src is not opaque.
void CopyBitmap32(IBitmap32 *src, IBitmap32 *dst, TColor32 backColor);
// Sets (Absolute) or changes every pixel's saturation, keeping its alpha.
void SetBitmap32Saturation(IBitmap32 *bitmap, int value, bool absolute);

} // namespace lumivox
