#pragma once

#include "ui/controls/AlphaTransparentControl.h"

#include <QString>

namespace lumivox {

// How an image fills its control.
enum TStretchMode { smNoneCenter, smProportionalMin, smProportionalMax, smStretch };

// An image with alpha (a warning sign with soft edges, a logo) over its
// parent's background. The image is a data resource (RCDATA) of the
// program in the format named by BitmapResourceFileExt; it is loaded at the
// first paint. A missing resource or an unknown format shows nothing and
// raises nothing.
class TAlphaImage : public TAlphaTransparentControl {
    Q_OBJECT
public:
    explicit TAlphaImage(QWidget *parent = nullptr);
    ~TAlphaImage() override;

    TStretchMode StretchMode() const { return stretchMode_; }
    void SetStretchMode(TStretchMode value);
    // Draw through a transformation object; none can be set, so nothing is
    // drawn while this is on.
    bool UseTransformation() const { return useTransformation_; }
    void SetUseTransformation(bool value);
    // Resampler class (by name) set before each drawing, and the kernel
    // class used when that is "TKernelResampler".
    QString ResamplerClassname() const { return resamplerClassname_; }
    void SetResamplerClassname(const QString &value);
    QString ResamplerKernelClassname() const { return resamplerKernelClassname_; }
    void SetResamplerKernelClassname(const QString &value);
    // Another name drops the loaded image; the new one comes at the next paint.
    QString BitmapResourceName() const { return bitmapResourceName_; }
    void SetBitmapResourceName(const QString &value);
    QString BitmapResourceFileExt() const { return bitmapResourceFileExt_; }
    void SetBitmapResourceFileExt(const QString &value);

protected:
    void PaintTo(TBitmap32 *buffer) override;

private:
    void loadBitmap();

    TStretchMode stretchMode_ = smProportionalMin;
    bool useTransformation_ = false;
    QString resamplerClassname_ = QStringLiteral("TDraftResampler");
    QString resamplerKernelClassname_ = QStringLiteral("TMitchellKernel");
    QString bitmapResourceName_;
    QString bitmapResourceFileExt_ = QStringLiteral("PNG");
    OwnedPtr<TBitmap32> bitmap_; // loaded by the control itself, null until needed
};

} // namespace lumivox
