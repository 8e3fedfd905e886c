/*
 * Sets up a tree view as a flat list without header, indentation or expanders, and refuses
 * children and dragging whatever node is asked about.
 */
#include "wizard/ButtonTreeView.h"

namespace lumivox {

TButtonTreeView::TButtonTreeView(QWidget *parent) : TITreeView(parent)
{
    setObjectName(QStringLiteral("ButtonTreeView"));
    AllowChildren = false;
    AllowDeleteKey = false;
    setRootIsDecorated(false);
    setHeaderHidden(true);
    setIndentation(0);
}

bool TButtonTreeView::CanHaveChildren(const QModelIndex &, const Ref<ITreeItem> &) { return false; }

bool TButtonTreeView::AllowDragging() { return false; }

} // namespace lumivox
