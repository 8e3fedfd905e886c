/*
 * Draws an image-list image, with changed saturation and alpha when disabled, and wraps that
 * drawing as a QIcon. BarGlyphIcon creates an engine holding the list and an index; its paint
 * centres the glyph and calls DrawBarGlyphAlpha, which looks the image up afresh through
 * namedImage. pixmap goes through the same paint. If the list is gone or has no such image, no
 * glyph is drawn.
 */
#include "ui/images/BarGlyphAlpha.h"
#include "core/base/Guarded.h"
#include "ui/UiLog.h"

#include "graphics/Bitmap32Imp.h"
#include "graphics/RectTools.h"
#include "ui/images/CustomImageList.h"
#include "ui/images/ImageListInt.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>

namespace lumivox {

namespace {

Ref<IBitmap32> namedImage(TCustomImageList *list, int index)
{
    // The list need not offer this interface; a null list or one without it yields null, and thus
    // no glyph.
    auto *named = dynamic_cast<IGetImageBitmap32 *>(list);
    if (named == nullptr) return {};
    try {
        return named->GetImageBitmap32(index);
    } catch (...) {
        // Logged and swallowed, so the exception does not travel out through Qt's painting code.
        logFailure(lcUi(), "BarGlyphAlpha");
        return {}; // an index outside the names shows no glyph
    }
}

class TBarGlyphIconEngine : public QIconEngine {
public:
    TBarGlyphIconEngine(TCustomImageList *list, int index) : list_(list), index_(index) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        if (!list_) return;
        // A 24 by 24 list in a 32 by 32 rect at (0, 0) puts the glyph at (4, 4), since (32 - 24) /
        // 2 = 4.
        const int w = std::min(list_->Width(), rect.width());
        const int h = std::min(list_->Height(), rect.height());
        const TRect glyph{rect.x() + (rect.width() - w) / 2, rect.y() + (rect.height() - h) / 2, 0, 0};
        const TRect button{rect.x(), rect.y(), rect.x() + rect.width(), rect.y() + rect.height()};
        DrawBarGlyphAlpha(*painter, QBrush(), button, true, mode != QIcon::Disabled, index_, list_, nullptr,
                          {glyph.Left, glyph.Top, glyph.Left + w, glyph.Top + h});
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            // The inner scope ends the painter before the image is moved into the pixmap.
            QPainter p(&image);
            paint(&p, QRect(QPoint(0, 0), size), mode, state);
        }
        return QPixmap::fromImage(std::move(image));
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine *clone() const override { return new TBarGlyphIconEngine(list_, index_); }
    QString key() const override { return QStringLiteral("lumivox.barglyph"); }

private:
    // Goes null when the list is destroyed, so an icon may outlive its list and then paints
    // nothing.
    QPointer<TCustomImageList> list_;
    int index_;
};

} // namespace

void DrawBarGlyphAlpha(QPainter &dc, const QBrush &brush, const TRect &buttonRect, bool copyBackground,
                       bool enabled, int imageIndex, TCustomImageList *imageList, const QImage *bitmap,
                       const TRect &glyphRect)
{
    const bool noBitmap = bitmap == nullptr || bitmap->isNull();
    int w = 0;
    int h = 0;
    if (noBitmap) {
        if (imageList) {
            w = imageList->Width();
            h = imageList->Height();
        }
    } else {
        w = bitmap->width();
        h = bitmap->height();
    }
    // The painter shows the background already; only a fill replaces it.
    if (!copyBackground)
        dc.fillRect(QRect(buttonRect.Left, buttonRect.Top, buttonRect.Width(), buttonRect.Height()), brush);
    if (!noBitmap || imageList == nullptr) return;
    Ref<IBitmap32> image = namedImage(imageList, imageIndex);
    if (!image || image->Empty()) return;
    if (!enabled) {
        // The changes go to a copy, so the image obtained from the list keeps its look for enabled
        // painting.
        image = image->Clone();
        SetBitmap32Saturation(image.get(), -75, false);
        image->SetMasterAlpha(200);
    }
    TRect target;
    FitRectProportional(image->BoundsRect(), {glyphRect.Left, glyphRect.Top, glyphRect.Left + w, glyphRect.Top + h},
                        true, target);
    DrawBitmap32ToDC(dc, target, image.get());
}

QIcon BarGlyphIcon(TCustomImageList *imageList, int index)
{
    // QIcon takes ownership of the engine and deletes it.
    return QIcon(new TBarGlyphIconEngine(imageList, index));
}

} // namespace lumivox
