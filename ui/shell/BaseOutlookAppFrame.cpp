/*
 * Gives a page its optional parent background and applies its own size limits as the widget's
 * maximum size whenever it is resized.
 */
#include "ui/shell/BaseOutlookAppFrame.h"

#include "ui/controls/ParentImage.h"

#include <QPainter>

namespace lumivox {

TBaseOutlookAppFrame::TBaseOutlookAppFrame(QWidget *owner) : QWidget(owner)
{
    resize(320, 240);
    setAttribute(Qt::WA_AlwaysShowToolTips);
}

void TBaseOutlookAppFrame::SetParentBackground(bool value)
{
    if (parentBackground_ == value) return;
    parentBackground_ = value;
    update();
}

// A limit of -1 leaves the proposal alone: MaxWidth 500 with MaxHeight -1 gives a width of 500 and
// an unlimited height.
void TBaseOutlookAppFrame::FrameConstrainedResize(int &maxWidth, int &maxHeight) const
{
    if (MaxHeight != -1) maxHeight = MaxHeight;
    if (MaxWidth != -1) maxWidth = MaxWidth;
}

void TBaseOutlookAppFrame::paintEvent(QPaintEvent *)
{
    // Without the parent's background the page keeps the look Qt gives it.
    if (!parentBackground_) return;
    QPainter p(this);
    DrawParentImage(this, &p, true, true);
}

void TBaseOutlookAppFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    int maxWidth = QWIDGETSIZE_MAX;
    int maxHeight = QWIDGETSIZE_MAX;
    FrameConstrainedResize(maxWidth, maxHeight);
    // Sets the maximum just when it differs, because setMaximumSize can itself cause another
    // resize.
    if (maximumWidth() != maxWidth || maximumHeight() != maxHeight) setMaximumSize(maxWidth, maxHeight);
}

} // namespace lumivox
