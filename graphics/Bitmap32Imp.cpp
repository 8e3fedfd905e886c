/*
 * Lets callers that hold only interfaces use the platform bitmap. A bitmap argument is resolved to
 * the TBitmap32 behind it and the call goes on to the base class, which does the pixel work.
 * Pictures from bitmap streams and module resources become a byte array first and then go to one
 * shared decoder. The free functions at the end combine these steps: they create, load, size, fill
 * and draw bitmaps through the same argument resolution.
 */
#include "graphics/Bitmap32Imp.h"
#include "graphics/GraphicsLog.h"
#include "core/base/Guarded.h"

#include "graphics/Bitmap32Tools.h"
#include "graphics/FontImp.h"
#include "graphics/GraphicFormats.h"
#include "graphics/RectTools.h"
#include "graphics/GraphicsStrings.h"
#include "core/object/ModuleResources.h"
#include "core/stream/StreamImp.h"

#include <QPainter>
#include <QtEndian>

namespace lumivox {

namespace {

// A bitmap argument: held by a reference for the duration of the call; a
// null argument, or one that is not ours, is a null platform bitmap.
class BitmapArg {
public:
    // The pointer from get() is borrowed from ref_, so a BitmapArg has to be a named local that
    // outlives the last use of that pointer.
    explicit BitmapArg(IBitmap32 *bitmap)
    {
        if (bitmap == nullptr) return;
        ref_ = query<IGetTBitmap32>(bitmap);
        if (ref_) bitmap_ = ref_->GetTBitmap32();
    }
    TBitmap32 *get() const { return bitmap_; }

private:
    Ref<IGetTBitmap32> ref_;
    TBitmap32 *bitmap_ = nullptr;
};

} // namespace

// The reference taken here ends on return, so the pointer is only borrowed: the caller must keep
// its own hold on the bitmap while using it.
TBitmap32 *PlatformBitmap(IBitmap32 *bitmap)
{
    Ref<IGetTBitmap32> g = query<IGetTBitmap32>(bitmap);
    return g ? g->GetTBitmap32() : nullptr;
}

Ref<IBitmap32> NewBitmap32(ModuleHandle module)
{
    return getInterface<IBitmap32>(module);
}

// --- TBitmap32Imp ---

TBitmap32Imp::TBitmap32Imp(bool counted) : font_(make<TFontImp>(TBitmap32::Font()))
{
    // By now the base class and font_ exist. The font wrapper was built over the base's own TFont,
    // so font changes made through the interface reach the font the base draws text with.
    setCountedBeforeConstructionEnds(counted);
}

TBitmap32Imp::~TBitmap32Imp() = default;

void TBitmap32Imp::Assign(IBitmap32 *source)
{
    const BitmapArg src(source);
    // A source that resolves to null empties this bitmap, because the base treats null as an empty
    // picture.
    TBitmap32::Assign(src.get());
}

Ref<IBitmap32> TBitmap32Imp::Clone()
{
    // CreateSameClass is virtual, so a derived class that overrides it gets clones of its own kind
    // from this one method.
    TBitmap32Imp *copy = CreateSameClass(isCounted());
    // The copy always goes to the caller counted: its reference owns it.
    copy->prepareCountedHandOut();
    // The reference takes hold before the pixels are copied. If Assign raises, for instance
    // because memory runs out, the reference releases the unfinished copy.
    Ref<IBitmap32> result(static_cast<IBitmap32 *>(copy));
    // Assign brings size and pixels only, so draw mode, combine mode and resampler kind are
    // carried over one by one after it.
    copy->TBitmap32::Assign(static_cast<const TBitmap32 *>(this));
    copy->TBitmap32::SetDrawMode(DrawMode());
    copy->TBitmap32::SetCombineMode(CombineMode());
    copy->SetResamplerKind(GetResamplerKind());
    return result;
}

void TBitmap32Imp::LoadFromStream(IStream *stream)
{
    if (stream == nullptr) return;
    // A Windows bitmap says how long it is; the stream goes on after it.
    const std::int64_t start = stream->GetPosition();
    // Only the part from the current position onwards counts, so a picture may sit in the middle
    // of a larger stream.
    const std::int64_t left = stream->GetSize() - start;
    // The limit is 2^27 * 8 = 2^30 bytes, which also keeps the length within the 32-bit count
    // passed to ReadBuffer below.
    if (left <= 0 || left > MaxBitmapPixels * 8) return;
    QByteArray data(14, Qt::Uninitialized);
    // The whole remainder is the fallback, used when the header cannot be read or does not start
    // with "BM".
    std::int64_t length = left;
    if (left >= 14 && stream->Read(data.data(), 14) == 14 && data.startsWith("BM")) {
        const auto fileSize = qFromLittleEndian<std::uint32_t>(data.constData() + 2);
        // A stated size is used only if it is plausible. With 1000 bytes left, a header saying 600
        // reads 600 and leaves the stream just behind the picture; one saying 5000 is ignored and
        // all 1000 are read.
        if (fileSize >= 26 && fileSize <= left) length = fileSize;
    }
    // The probe has moved the stream by up to 14 bytes. Without going back, the decoder would get
    // data that lacks its header.
    stream->SetPosition(start);
    data.resize(qsizetype(length));
    stream->ReadBuffer(data.data(), std::int32_t(length));
    // Damaged data leaves the bitmap as it was.
    LoadGraphicFromBytes(data, QStringLiteral("bmp"), *this);
}

void TBitmap32Imp::LoadFromStreamAs(IStream *stream, const QString &extension)
{
    // Unlike LoadFromStream, null is not dropped here but passed on, so LoadGraphicFromStream
    // decides how a missing stream is answered.
    if (stream == nullptr) {
        LoadGraphicFromStream(nullptr, extension, this);
        return;
    }
    // Presents the interface stream as the stream type the loader takes, and holds a reference to
    // it until the load is over.
    TIStreamWrapper wrapper{Ref<IStream>(stream)};
    LoadGraphicFromStream(&wrapper, extension, this);
}

void TBitmap32Imp::SaveToStream(IStream *stream)
{
    if (stream == nullptr) return;
    // The picture is encoded completely in memory first, so a failure while encoding leaves the
    // target stream untouched.
    const QByteArray data = SaveBitmap32ToBmp(*this);
    stream->WriteBuffer(data.constData(), std::int32_t(data.size()));
}

void TBitmap32Imp::LoadFromResourceID(ModuleHandle instance, std::int32_t id)
{
    // The number becomes a decimal name, so id 101 is looked up as "101".
    LoadFromResourceName(instance, QString::number(id));
}

void TBitmap32Imp::LoadFromResourceName(ModuleHandle instance, const QString &name)
{
    TModuleResource res;
    if (!FindModuleResource(instance, QString::fromLatin1(RT_BITMAP), name, res))
        throw Exception(GraphicsStrings::Translate(GraphicsStrings::ResourceNotFound).arg(name));
    // fromRawData does not copy: the array points into the module's resource data and must not be
    // kept beyond this call.
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char *>(res.data), qsizetype(res.size));
    LoadGraphicFromBytes(data, QStringLiteral("bmp"), *this);
}

bool TBitmap32Imp::LoadFromResource(ModuleHandle instance, const QString &resName, const QString &extension)
{
    // Read in place from the module's data: no stream object from the
    // factory is needed, so icon sets load before the stream creators exist.
    TModuleResource res;
    if (!FindModuleResource(instance, QString::fromLatin1(RT_RCDATA), resName, res)) return false;
    // Failures while decoding are logged and turned into false, so the caller cannot tell them
    // from a missing resource by the result. LoadFromResourceName raises for a missing one
    // instead.
    try {
        const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char *>(res.data), res.size);
        return LoadGraphicFromBytes(data, extension, *this);
    } catch (...) {
        logFailure(lcGraphics(), "TBitmap32Imp::LoadFromResource");
        return false;
    }
}

void TBitmap32Imp::LoadFromFile(const QString &fileName)
{
    TBitmap32::LoadFromFile(fileName);
}

void TBitmap32Imp::SaveToFile(const QString &fileName)
{
    TBitmap32::SaveToFile(fileName);
}

void TBitmap32Imp::Draw(int dstX, int dstY, IBitmap32 *src)
{
    const BitmapArg s(src);
    TBitmap32::Draw(dstX, dstY, s.get());
}

void TBitmap32Imp::DrawPart(int dstX, int dstY, const TRect &srcRect, IBitmap32 *src)
{
    const BitmapArg s(src);
    TBitmap32::Draw(dstX, dstY, srcRect, s.get());
}

void TBitmap32Imp::DrawStretched(const TRect &dstRect, const TRect &srcRect, IBitmap32 *src)
{
    const BitmapArg s(src);
    TBitmap32::Draw(dstRect, srcRect, s.get());
}

// This bitmap is the source here. The base ignores a null target, so a dst that cannot be resolved
// draws nothing.
void TBitmap32Imp::DrawTo(IBitmap32 *dst)
{
    const BitmapArg d(dst);
    TBitmap32::DrawTo(d.get());
}

void TBitmap32Imp::DrawToPart(IBitmap32 *dst, int dstX, int dstY, const TRect &srcRect)
{
    const BitmapArg d(dst);
    TBitmap32::DrawTo(d.get(), dstX, dstY, srcRect);
}

void TBitmap32Imp::DrawToAt(IBitmap32 *dst, int dstX, int dstY)
{
    const BitmapArg d(dst);
    TBitmap32::DrawTo(d.get(), dstX, dstY);
}

void TBitmap32Imp::DrawToRect(IBitmap32 *dst, const TRect &dstRect)
{
    const BitmapArg d(dst);
    TBitmap32::DrawTo(d.get(), dstRect);
}

void TBitmap32Imp::DrawToStretched(IBitmap32 *dst, const TRect &dstRect, const TRect &srcRect)
{
    const BitmapArg d(dst);
    TBitmap32::DrawTo(d.get(), dstRect, srcRect);
}

// A dst that resolves to null means in place: this bitmap itself is flipped. The same holds for
// FlipVert and the three rotations.
void TBitmap32Imp::FlipHorz(IBitmap32 *dst)
{
    const BitmapArg d(dst);
    TBitmap32::FlipHorz(d.get());
}

void TBitmap32Imp::FlipVert(IBitmap32 *dst)
{
    const BitmapArg d(dst);
    TBitmap32::FlipVert(d.get());
}

void TBitmap32Imp::Rotate90(IBitmap32 *dst)
{
    const BitmapArg d(dst);
    TBitmap32::Rotate90(d.get());
}

void TBitmap32Imp::Rotate180(IBitmap32 *dst)
{
    const BitmapArg d(dst);
    TBitmap32::Rotate180(d.get());
}

void TBitmap32Imp::Rotate270(IBitmap32 *dst)
{
    const BitmapArg d(dst);
    TBitmap32::Rotate270(d.get());
}

std::uint8_t TBitmap32Imp::GetResamplerKind()
{
    // The namespace prefix is needed: inside the class the plain name finds this member, which
    // hides the free function and takes no argument.
    return lumivox::GetResamplerKind(this);
}

void TBitmap32Imp::SetResamplerKind(std::uint8_t value)
{
    lumivox::SetResamplerKind(this, value);
}

// --- creator ---

// --- tool routines ---

Ref<IBitmap32> LoadBitmap32FromResource(ModuleHandle instance, const QString &resName, const QString &extension,
                                        TDrawMode drawMode)
{
    Ref<IBitmap32> bitmap = NewBitmap32();
    bitmap->LoadFromResource(instance, resName, extension);
    // The result of LoadFromResource is not looked at. The bitmap is new, so being empty here
    // means that nothing was loaded.
    if (bitmap->Empty()) return {};
    bitmap->SetDrawMode(drawMode);
    return bitmap;
}

Ref<IBitmap32> LoadBitmap32FromBitmapResource(ModuleHandle instance, const QString &resName)
{
    Ref<IBitmap32> bitmap = NewBitmap32();
    // A missing resource raises in LoadFromResourceName and becomes a null result here. Errors of
    // types not derived from Exception still pass through.
    try {
        bitmap->LoadFromResourceName(instance, resName);
    } catch (const Exception &) {
        return {};
    }
    if (bitmap->Empty()) return {};
    return bitmap;
}

void DrawBitmap32ToDC(QPainter &dc, const TRect &rect, IBitmap32 *image)
{
    const BitmapArg img(image);
    if (img.get() == nullptr || img.get()->Empty() || rect.IsEmpty()) return;
    // The painter composes over what it shows, which is what copying the
    // background into a buffer first achieves on a device context.
    img.get()->DrawTo(dc, rect, img.get()->BoundsRect());
}

// A side of 0 is derived from the other one by the source's proportions; with both given, fit
// chooses between keeping the proportions and stretching to the full size. Source and target must
// be different bitmaps, since the target is resized before the source is drawn.
void StretchBitmap32Into(IBitmap32 *source, IBitmap32 *target, TColor32 backColor, int width, int height, bool fit,
                         bool center)
{
    const BitmapArg s(source);
    const BitmapArg d(target);
    TBitmap32 *src = s.get();
    TBitmap32 *dst = d.get();
    if (src == nullptr || dst == nullptr) return;
    // At least 1, so that an empty source does not lead to a division by zero below.
    const double sw = std::max(1, src->Width());
    const double sh = std::max(1, src->Height());
    TRect r;
    if (width == 0) {
        // A 200 x 100 source with height 50 gives 50 * 200 / 100 = 100, so the target is 100 x 50.
        // The lower limit of 1 keeps a very narrow picture from rounding to no width.
        dst->SetSize(std::max(1, RoundHalfEven(height * sw / sh)), height);
        r = dst->BoundsRect();
    } else if (height == 0) {
        dst->SetSize(width, std::max(1, RoundHalfEven(width * sh / sw)));
        r = dst->BoundsRect();
    } else if (!fit) {
        dst->SetSize(width, height);
        r = {0, 0, width, height};
    } else {
        FitRectProportional(src->BoundsRect(), {0, 0, width, height}, center, r);
        // Centred, the target keeps the requested size and gets margins around r; otherwise it is
        // cut to the fitted picture and has none.
        if (center)
            dst->SetSize(width, height);
        else
            dst->SetSize(r.Right, r.Bottom);
    }
    // A source that is not opaque may let the background show through, so the whole target is
    // filled before drawing.
    if (src->DrawMode() != dmOpaque) {
        dst->Clear(backColor);
    } else if (center) {
        // An opaque source covers r itself, so only the margins are filled. For r = {0, 25, 100,
        // 75} in 100 x 100 these are rows 0 to 24 and 75 to 99; the side strips are empty.
        const int w = dst->Width();
        const int h = dst->Height();
        dst->FillRectS(0, 0, w, r.Top, backColor);
        dst->FillRectS(0, r.Top, r.Left, r.Bottom, backColor);
        dst->FillRectS(0, r.Bottom, w, h, backColor);
        dst->FillRectS(r.Right, r.Top, w, r.Bottom, backColor);
    }
    src->DrawTo(dst, r);
}

void CopyBitmap32(IBitmap32 *source, IBitmap32 *target, TColor32 backColor)
{
    const BitmapArg s(source);
    const BitmapArg d(target);
    TBitmap32 *src = s.get();
    TBitmap32 *dst = d.get();
    if (dst == nullptr) return;
    // With nothing to blend, a plain copy is enough; a null source empties the target.
    if (src == nullptr || src->DrawMode() == dmOpaque) {
        dst->Assign(src);
        return;
    }
    dst->SetSize(src->Width(), src->Height());
    dst->Clear(backColor);
    dst->Draw(0, 0, src);
    // The background is now part of the pixels, so later draws of the target can copy them without
    // blending.
    dst->SetDrawMode(dmOpaque);
}

void SetBitmap32Saturation(IBitmap32 *bitmap, int value, bool absolute)
{
    const BitmapArg b(bitmap);
    TBitmap32 *bmp = b.get();
    if (bmp == nullptr) return;
    TColor32 *p = bmp->Bits();
    // The sides are widened before multiplying, so the count is not limited to int. An empty
    // bitmap gives 0 and its pixel pointer is never used.
    for (std::size_t i = 0, n = std::size_t(bmp->Width()) * std::size_t(bmp->Height()); i < n; ++i) {
        const TColor32 c = p[i];
        int h, s, v, r, g, bl;
        RGBToHSV(RedComponent(c), GreenComponent(c), BlueComponent(c), h, s, v);
        // Relative, a saturation of 200 with value 100 gives 300 and is limited to 255; absolute,
        // the same value gives 100.
        s = std::clamp(absolute ? value : s + value, 0, 255);
        HSVToRGB(h, s, v, r, g, bl);
        p[i] = Color32(r, g, bl, AlphaComponent(c));
    }
    // Writing through Bits notifies nobody, so the change is reported once after the loop.
    bmp->Changed();
}

} // namespace lumivox
