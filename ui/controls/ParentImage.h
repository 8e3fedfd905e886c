#pragma once

class QPainter;
class QWidget;

namespace lumivox {

// Paints what lies behind Control into DC, whose origin is Control's
// top-left corner: the parent's background and its own painting, then
// every visible sibling below Control that overlaps it, in stacking order.
// Siblings that never take the focus count as graphic controls, the others
// as windowed ones; the loop stops at the first sibling of a kind that is
// not to be painted. A widget that is being painted into such a copy is
// not painted again into another one.
//
// This is the one place where the drawn controls learn their background:
// the parent renders itself (QWidget::render) into the control's back
// buffer. False for a control without parent or without a DC (outside its
// own painting a widget has no device context to paint into).
bool DrawParentImage(QWidget *control, QPainter *dc, bool paintGraphicControls, bool paintWinControls);

// Whether the widget stands for a graphic (non-windowed) control: one
// that never takes the focus.
bool IsGraphicControl(const QWidget *widget);

} // namespace lumivox
