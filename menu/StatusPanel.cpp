/*
 * Paints one line of text, elided afresh at each paint to the width the panel has then.
 */
#include "menu/StatusPanel.h"

#include <QPainter>

namespace lumivox {

TStatusPanel::TStatusPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StatusPanel"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TStatusPanel::setText(const QString &text)
{
    if (text == text_) return;
    text_ = text;
    update();
}

// Neither hint depends on the text, so setText needs only a repaint, no new layout.
QSize TStatusPanel::sizeHint() const { return {100, fontMetrics().height() + 2}; }
QSize TStatusPanel::minimumSizeHint() const { return {0, fontMetrics().height() + 2}; }

void TStatusPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A width of 100 leaves 96 for the text.
    const QRect area = rect().adjusted(2, 0, -2, 0);
    painter.drawText(area, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(text_, Qt::ElideMiddle, area.width()));
}

} // namespace lumivox
