#pragma once

#include "ui/tree/ITreeView.h"

namespace lumivox {

// The tree of toolbar buttons on the visualization page: a flat list of
// check boxes. Its entries take no children, cannot be dragged and are not
// deleted by the Delete key (each one stands for a button of the menu).
class TButtonTreeView : public TITreeView {
    Q_OBJECT
public:
    explicit TButtonTreeView(QWidget *parent = nullptr);

    bool CanHaveChildren(const QModelIndex &node, const Ref<ITreeItem> &item) override;
    bool AllowDragging() override;
};

} // namespace lumivox
