/*
 * Free functions around TBitmap32 that translate between a resampler and its stored number, copy
 * pixels out, merge alpha and load pictures. Kinds 0 to 2 are installed by class name, while 3 to
 * 6 go through SetKernelResampler with a fresh kernel. GetResamplerKind reverses this by comparing
 * class names, so the two functions must change together.
 */
#include "graphics/Bitmap32Tools.h"

#include "graphics/GraphicFormats.h"
#include "graphics/GraphicsStrings.h"

#include <cstring>

namespace lumivox {

void SetResamplerKind(TBitmap32 *bitmap, std::uint8_t kind)
{
    if (bitmap == nullptr) return;
    switch (kind) {
    case 0: bitmap->SetResamplerClassName(QStringLiteral("TNearestResampler")); break;
    case 1: bitmap->SetResamplerClassName(QStringLiteral("TDraftResampler")); break;
    case 2: bitmap->SetResamplerClassName(QStringLiteral("TLinearResampler")); break;
    case 3: SetKernelResampler(create<TCosineKernel>(), bitmap); break;
    case 4: SetKernelResampler(create<TSplineKernel>(), bitmap); break;
    case 5: SetKernelResampler(create<TLanczosKernel>(), bitmap); break;
    case 6: SetKernelResampler(create<TMitchellKernel>(), bitmap); break;
    default: break;
    }
}

std::uint8_t GetResamplerKind(const TBitmap32 *bitmap)
{
    // Null reads back as 0, so a caller cannot tell it from the nearest resampler.
    if (bitmap == nullptr) return 0;
    const TCustomResampler *r = bitmap->Resampler();
    const MetaClass &c = r->classType();
    if (c.nameIs(QStringLiteral("TDraftResampler"))) return 1;
    if (c.nameIs(QStringLiteral("TLinearResampler"))) return 2;
    if (!c.nameIs(QStringLiteral("TKernelResampler"))) return 0;
    // The cast holds only because the class name was matched just above; keep the checks in this
    // order.
    const MetaClass &k = static_cast<const TKernelResampler *>(r)->Kernel()->classType();
    if (k.nameIs(QStringLiteral("TCosineKernel"))) return 3;
    if (k.nameIs(QStringLiteral("TSplineKernel"))) return 4;
    if (k.nameIs(QStringLiteral("TLanczosKernel"))) return 5;
    if (k.nameIs(QStringLiteral("TMitchellKernel"))) return 6;
    return 0;
}

void SetKernelResampler(TCustomKernel *kernel, TBitmap32 *bitmap)
{
    if (bitmap == nullptr) {
        // Ownership passes with the call itself, so the kernel is freed even when there is no
        // bitmap to hold it.
        delete kernel;
        return;
    }
    auto *r = create<TKernelResampler>();
    r->SetKernel(kernel);
    r->KernelMode = kmTableNearest;
    bitmap->SetResampler(r);
}

QImage Bitmap32ToBitmap(const TBitmap32 *bitmap)
{
    if (bitmap == nullptr || bitmap->Empty()) return {};
    return bitmap->image().copy();
}

void CopyAlphaChannel(const TBitmap32 *src, TBitmap32 *dst)
{
    if (src == nullptr || dst == nullptr) return;
    // Pixels pair up by index, not by row: from 4x2 onto 2x3, n is 6 and the start of the source's
    // second row lands at the start of the destination's third.
    const std::size_t n = std::min(std::size_t(src->Width()) * std::size_t(src->Height()),
                                   std::size_t(dst->Width()) * std::size_t(dst->Height()));
    const TColor32 *s = src->Bits();
    TColor32 *d = dst->Bits();
    for (std::size_t i = 0; i < n; ++i) d[i] = (d[i] & 0x00FFFFFFu) | (s[i] & 0xFF000000u);
    dst->Changed();
}

bool LoadGraphicFromStream(TStream *stream, const QString &extension, TBitmap32 *bitmap)
{
    // Thrown outside the try block, so the handler below cannot turn it into false; it also comes
    // before the null checks.
    if (GraphicFormatFromExtension(extension) == nullptr)
        throw EInvalidGraphic(GraphicsStrings::Translate(GraphicsStrings::UnknownFileFormat).arg(extension));
    if (stream == nullptr || bitmap == nullptr) return false;
    try {
        const std::int64_t left = stream->GetSize() - stream->GetPosition();
        // No picture the program accepts needs more bytes than this.
        if (left <= 0 || left > MaxBitmapPixels * 8) return false;
        QByteArray data(qsizetype(left), Qt::Uninitialized);
        stream->ReadBuffer(data.data(), std::int32_t(left));
        return LoadGraphicFromBytes(data, extension, *bitmap);
    } catch (const Exception &) {
        // A stream that cannot be read is damaged data as well.
        return false;
    }
}

} // namespace lumivox
