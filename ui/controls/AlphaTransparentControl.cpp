/*
 * Gives a widget see-through edges by composing the parent's image and its own content in a
 * buffer, then copying that to the screen.
 */
#include "ui/controls/AlphaTransparentControl.h"

#include "ui/controls/ParentImage.h"

#include <QPainter>

namespace lumivox {

TAlphaTransparentControl::TAlphaTransparentControl(QWidget *parent)
    : QWidget(parent), buffer_(lumivox::create<TBitmap32>())
{
    setAttribute(Qt::WA_NoSystemBackground);
}

TAlphaTransparentControl::~TAlphaTransparentControl() = default;

void TAlphaTransparentControl::PaintTo(TBitmap32 *) {}

void TAlphaTransparentControl::paintEvent(QPaintEvent *)
{
    if (width() <= 0 || height() <= 0) return;
    buffer_->SetSize(width(), height());
    buffer_->Clear(clTransparent32);
    {
        // The block ends the painter before PaintTo draws into the same buffer.
        QImage target = buffer_->image();
        QPainter dc(&target);
        DrawParentImage(this, &dc, true, true);
    }
    PaintTo(buffer_.get());
    QPainter canvas(this);
    canvas.drawImage(0, 0, buffer_->image());
}

void TAlphaTransparentControl::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // A move alone need not trigger a paint in Qt, yet another part of the parent now lies behind.
    update();
}

} // namespace lumivox
