#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

namespace lumivox::test {

// What a user cannot see of a window: every visible child whose rectangle
// leaves its parent's, and every pair of visible siblings that overlap.
// Descends into plain containers (panels, frames, pages); the inner parts
// of a control (an edit's button, a list's scroll bars) are the control's
// own business. Each fault is a line naming the widgets and rectangles.
inline QString widgetName(const QWidget *w)
{
    const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    if (const auto *b = qobject_cast<const QAbstractButton *>(w)) return name + QStringLiteral(" \"") + b->text() + '"';
    if (const auto *l = qobject_cast<const QLabel *>(w)) return name + QStringLiteral(" \"") + l->text() + '"';
    return name;
}

inline bool isControl(const QWidget *w)
{
    return qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QComboBox *>(w)
           || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QLineEdit *>(w)
           || qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLabel *>(w);
}

inline QString rectText(const QRect &r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

inline void collectGeometryFaults(const QWidget *parent, QStringList &faults)
{
    QList<const QWidget *> shown;
    for (const QObject *o : parent->children()) {
        const auto *w = qobject_cast<const QWidget *>(o);
        if (!w || w->isWindow() || !w->isVisible()) continue;
        shown << w;
        // A caption cut short is no caption.
        const auto *label = qobject_cast<const QLabel *>(w);
        if ((qobject_cast<const QAbstractButton *>(w) || (label && !label->wordWrap() && label->pixmap().isNull()))
            && (w->width() < w->minimumSizeHint().width() || w->height() < w->minimumSizeHint().height()))
            faults << widgetName(w) + rectText(w->geometry()) + QStringLiteral(" is smaller than its text needs ")
                          + QStringLiteral("(%1x%2)").arg(w->minimumSizeHint().width()).arg(w->minimumSizeHint().height());
        if (!parent->rect().contains(w->geometry()))
            faults << widgetName(w) + rectText(w->geometry()) + QStringLiteral(" leaves ") + widgetName(parent)
                          + rectText(parent->rect());
    }
    for (int i = 0; i < shown.size(); ++i)
        for (int j = i + 1; j < shown.size(); ++j)
            if (shown[i]->geometry().intersects(shown[j]->geometry()))
                faults << widgetName(shown[i]) + rectText(shown[i]->geometry()) + QStringLiteral(" overlaps ")
                              + widgetName(shown[j]) + rectText(shown[j]->geometry());
    for (const QWidget *w : shown)
        if (!isControl(w)) collectGeometryFaults(w, faults);
}

inline QStringList GeometryFaults(const QWidget *root)
{
    QStringList faults;
    collectGeometryFaults(root, faults);
    return faults;
}

} // namespace lumivox::test
