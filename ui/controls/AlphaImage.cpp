/*
 * Paints a picture from the program's resources over the background that the base class has
 * already put in the buffer. The setters only store values and ask for a repaint where needed; the
 * first PaintTo loads the picture, then applies the resampler and the stretch mode at each paint.
 */
#include "ui/controls/AlphaImage.h"
#include "core/base/Guarded.h"
#include "ui/UiLog.h"

#include "graphics/GraphicFormats.h"
#include "graphics/RectTools.h"
#include "graphics/Resamplers.h"
#include "core/object/ModuleResources.h"

#include <QByteArray>

namespace lumivox {

TAlphaImage::TAlphaImage(QWidget *parent) : TAlphaTransparentControl(parent) {}

TAlphaImage::~TAlphaImage() = default;

void TAlphaImage::SetStretchMode(TStretchMode value)
{
    if (stretchMode_ == value) return;
    stretchMode_ = value;
    update();
}

void TAlphaImage::SetUseTransformation(bool value)
{
    if (useTransformation_ == value) return;
    useTransformation_ = value;
    update();
}

void TAlphaImage::SetResamplerClassname(const QString &value)
{
    resamplerClassname_ = value;
    update();
}

void TAlphaImage::SetResamplerKernelClassname(const QString &value)
{
    resamplerKernelClassname_ = value;
    update();
}

void TAlphaImage::SetBitmapResourceName(const QString &value)
{
    if (bitmapResourceName_ == value) return;
    bitmapResourceName_ = value;
    // A null bitmap is what makes the next PaintTo load again.
    bitmap_.reset();
    update();
}

void TAlphaImage::SetBitmapResourceFileExt(const QString &value)
{
    // Read only while loading, so a picture already loaded stays; set it before the first paint or
    // before a new resource name.
    bitmapResourceFileExt_ = value;
}

void TAlphaImage::loadBitmap()
{
    if (bitmapResourceName_.isEmpty() || bitmapResourceFileExt_.isEmpty()) return;
    // Created before the lookup, so after a failure an empty bitmap remains and later paints do
    // not search again.
    bitmap_.reset(lumivox::create<TBitmap32>());
    TModuleResource res;
    if (!FindModuleResource(thisModuleHandle(), QString::fromLatin1(RT_RCDATA), bitmapResourceName_, res)) return;
    try {
        // Wraps the resource bytes without copying them; they have to stay valid until the
        // decoding below is done.
        const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char *>(res.data), res.size);
        LoadGraphicFromBytes(data, bitmapResourceFileExt_, *bitmap_);
    } catch (...) {
        logFailure(lcUi(), "TAlphaImage: reading the picture");
        // An unknown format or damaged data leaves the image empty; the
        // control then shows only its background.
    }
}

void TAlphaImage::PaintTo(TBitmap32 *buffer)
{
    if (!bitmap_) loadBitmap();
    if (!bitmap_ || bitmap_->Empty()) return;
    if (useTransformation_) return; // no transformation object exists

    bitmap_->SetResamplerClassName(resamplerClassname_);
    if (resamplerClassname_.compare(QLatin1String("TKernelResampler"), Qt::CaseInsensitive) == 0) {
        if (auto *kernel = dynamic_cast<TKernelResampler *>(bitmap_->Resampler()))
            kernel->SetKernelClassName(resamplerKernelClassname_);
    }
    // Blends by alpha, so the background in the buffer shows through soft edges.
    bitmap_->SetDrawMode(dmBlend);

    const TRect client{0, 0, width(), height()};
    const TRect src = bitmap_->BoundsRect();
    TRect dst;
    switch (stretchMode_) {
    case smNoneCenter:
        // A picture 50 wide in a control 200 wide starts at 75; one 200 wide in a control 50 wide
        // starts at -75, so its middle stays centred.
        buffer->Draw((client.Right - src.Right) / 2, (client.Bottom - src.Bottom) / 2, bitmap_.get());
        return;
    case smProportionalMin: FitRectProportional(src, client, true, dst); break;
    case smProportionalMax: FillRectProportional(src, client, true, dst); break;
    case smStretch: dst = client; break;
    }
    buffer->Draw(dst, src, bitmap_.get());
}

} // namespace lumivox
