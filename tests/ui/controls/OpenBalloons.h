#pragma once

#include "ui/controls/BalloonHintWindow.h"

#include <QApplication>
#include <QList>

namespace lumivox::test {

// The balloon hints on screen, those closing left out.
inline QList<TBalloonHintWindow *> openBalloons()
{
    QList<TBalloonHintWindow *> result;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *b = qobject_cast<TBalloonHintWindow *>(w);
        if (b && !b->isClosing()) result << b;
    }
    return result;
}

} // namespace lumivox::test
