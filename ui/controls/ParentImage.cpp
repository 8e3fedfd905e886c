/*
 * Paints a child widget's backdrop by rendering its parent, then the overlapping siblings below
 * it, through the given painter. Parent and sibling carry a dynamic property while they render,
 * and marked siblings are skipped; otherwise two controls that fetch their backgrounds from each
 * other could recurse without end.
 */
#include "ui/controls/ParentImage.h"

#include <QPainter>
#include <QVariant>
#include <QWidget>

namespace lumivox {

namespace {

constexpr const char *PaintingCopyProperty = "lumivoxPaintingCopy";

bool paintingCopy(const QWidget *w)
{
    return w->property(PaintingCopyProperty).toBool();
}

// Marks a widget as being painted into a copy for the life of the guard.
class CopyMark {
public:
    explicit CopyMark(QWidget *w) : w_(w), was_(paintingCopy(w))
    {
        w_->setProperty(PaintingCopyProperty, true);
    }
    // Puts back the state found at the start, so an inner guard on the same widget does not lift
    // the outer one's mark. An invalid QVariant removes the property.
    ~CopyMark() { w_->setProperty(PaintingCopyProperty, was_ ? QVariant(true) : QVariant()); }
    CopyMark(const CopyMark &) = delete;
    CopyMark &operator=(const CopyMark &) = delete;

private:
    QWidget *w_;
    bool was_;
};

} // namespace

bool IsGraphicControl(const QWidget *widget)
{
    return widget->focusPolicy() == Qt::NoFocus;
}

bool DrawParentImage(QWidget *control, QPainter *dc, bool paintGraphicControls, bool paintWinControls)
{
    if (control == nullptr || dc == nullptr || control->isWindow()) return false;
    QWidget *parent = control->parentWidget();
    if (parent == nullptr) return false;

    // The parent's origin seen from the control: for a control at (30, 20) it is (-30, -20), and a
    // sibling at (35, 20) is drawn at (5, 0).
    const QPoint origin = -control->pos();
    const QRect own = control->geometry();
    CopyMark parentMark(parent);
    dc->save();
    dc->setClipRect(QRect(origin, parent->size()), Qt::IntersectClip);
    // The parent's background and its own painting, without children; the
    // region's top-left corner lands on the control's.
    parent->render(dc, QPoint(0, 0), QRegion(own), QWidget::DrawWindowBackground);
    for (QObject *child : parent->children()) {
        if (child == control) break; // only what lies below
        auto *sibling = qobject_cast<QWidget *>(child);
        if (sibling == nullptr || sibling->isWindow() || sibling->isHidden() || paintingCopy(sibling)) continue;
        if (!sibling->geometry().intersects(own)) continue;
        const bool graphic = IsGraphicControl(sibling);
        if ((graphic && !paintGraphicControls) || (!graphic && !paintWinControls)) break;
        CopyMark siblingMark(sibling);
        sibling->render(dc, origin + sibling->pos(), QRegion(),
                        QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    dc->restore();
    return true;
}

} // namespace lumivox
