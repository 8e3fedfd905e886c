/*
 * Carries the expanded, selected and current state of a QTreeView's nodes over a rebuild of its
 * model, matching nodes by their data value because indexes do not survive one. GetNodeStates is
 * called before the rebuild and RestoreNodeStates after it; both visit the tree through walk,
 * parents before children. GetNodeID is separate and builds a text from row positions alone.
 */
#include "ui/tree/VirtualTreeViewTools.h"

#include <QHash>
#include <QItemSelection>
#include <QTreeView>

namespace lumivox {

namespace {
// Reads the row count once per level, so visit must not add or remove rows.
template <class F>
void walk(const QAbstractItemModel *model, const QModelIndex &parent, F &&visit)
{
    const int rows = model->rowCount(parent);
    for (int r = 0; r < rows; ++r) {
        const QModelIndex index = model->index(r, 0, parent);
        visit(index);
        if (model->hasChildren(index)) walk(model, index, visit);
    }
}
} // namespace

TNodeStates GetNodeStates(const QTreeView *tree)
{
    TNodeStates states;
    const QAbstractItemModel *model = tree ? tree->model() : nullptr;
    if (!model) return states;
    const QItemSelectionModel *selection = tree->selectionModel();
    // The current index may lie in another column; walk yields column 0 only, so without this step
    // the comparison would miss it.
    const QModelIndex current = selection ? selection->currentIndex().siblingAtColumn(0) : QModelIndex();
    walk(model, QModelIndex(), [&](const QModelIndex &index) {
        TNodeState s;
        s.Expanded = tree->isExpanded(index);
        s.Selected = selection && selection->isSelected(index);
        s.Current = index == current;
        if (!s.Expanded && !s.Selected && !s.Current) return;
        s.Data = index.data(NodeDataRole).value<quintptr>();
        states.push_back(s);
    });
    return states;
}

void RestoreNodeStates(QTreeView *tree, TNodeStates states)
{
    QAbstractItemModel *model = tree ? tree->model() : nullptr;
    if (!model || states.empty()) return;
    QHash<quintptr, TNodeState> byData;
    // Of several records with the same data value the last one wins, since insert replaces.
    for (const TNodeState &s : states) byData.insert(s.Data, s);

    const bool updates = tree->updatesEnabled();
    tree->setUpdatesEnabled(false);
    QItemSelection selected;
    QModelIndex current;
    const int lastColumn = qMax(0, model->columnCount() - 1);
    walk(model, QModelIndex(), [&](const QModelIndex &index) {
        if (byData.isEmpty()) return;
        const auto it = byData.constFind(index.data(NodeDataRole).value<quintptr>());
        if (it == byData.constEnd()) return;
        // Only expands: a node without a record keeps whatever state it has.
        if (it->Expanded) tree->setExpanded(index, true);
        // Spans column 0 to the last one, so the whole row is selected again although only column
        // 0 was tested when saving.
        if (it->Selected) selected.select(index, index.siblingAtColumn(lastColumn));
        if (it->Current) current = index;
        // Used up: a later node with the same data value gets nothing, and an empty hash ends the
        // work.
        byData.erase(it);
    });
    if (QItemSelectionModel *sm = tree->selectionModel()) {
        // NoUpdate moves the current index without touching the selection, which the next call
        // replaces as a whole; with nothing recorded as selected it is cleared.
        if (current.isValid()) sm->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
        sm->select(selected, QItemSelectionModel::ClearAndSelect);
    }
    tree->setUpdatesEnabled(updates);
}

QString TGetUniqueVirtualTreeNodeID::GetNodeID(const QModelIndex &node)
{
    QString id;
    // Row 2 below top-level row 5 gives "2", then "5", then the root's "0": "250".
    for (QModelIndex i = node; i.isValid(); i = i.parent()) id += QString::number(i.row());
    // The invisible root node.
    return id + QLatin1Char('0');
}

} // namespace lumivox
