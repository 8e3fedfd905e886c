/*
 * Keeps a widget-sized bitmap that is painted lazily: invalidating or resizing only clears a flag,
 * and the next Buffer() call, from the paint event or from a drawn button, resizes, clears and
 * lets the owner paint.
 */
#include "ui/controls/PaintBox32.h"

#include <QPainter>

namespace lumivox {

TPaintBox32::TPaintBox32(QWidget *parent) : QWidget(parent), buffer_(lumivox::create<TBitmap32>()) {}

TPaintBox32::~TPaintBox32() = default;

TBitmap32 *TPaintBox32::Buffer()
{
    if (!valid_ || buffer_->Width() != width() || buffer_->Height() != height()) {
        // A buffer that was just made anew is zero already: transparent.
        static_assert(clTransparent32 == 0);
        if (!buffer_->SetSize(width(), height())) buffer_->Clear(clTransparent32);
        // Set before the owner is called, so a handler that asks for Buffer() itself gets the
        // bitmap instead of recursing.
        valid_ = true;
        if (OnPaintBuffer) OnPaintBuffer(this);
    }
    return buffer_.get();
}

void TPaintBox32::Invalidate()
{
    valid_ = false;
    update();
}

void TPaintBox32::paintEvent(QPaintEvent *)
{
    TBitmap32 *buffer = Buffer();
    if (buffer->Empty()) return;
    QPainter canvas(this);
    canvas.drawImage(0, 0, buffer->image());
}

void TPaintBox32::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    valid_ = false;
}

} // namespace lumivox
