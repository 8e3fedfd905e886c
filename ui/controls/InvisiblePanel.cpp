/*
 * Turns off both ways Qt would fill this widget's background.
 */
#include "ui/controls/InvisiblePanel.h"

namespace lumivox {

TInvisiblePanel::TInvisiblePanel(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(false);
    setAttribute(Qt::WA_NoSystemBackground);
}

} // namespace lumivox
