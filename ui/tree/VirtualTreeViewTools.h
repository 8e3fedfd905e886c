#pragma once

#include <QModelIndex>
#include <QString>
#include <QtGlobal>
#include <vector>

class QTreeView;
class QAbstractItemModel;

namespace lumivox {

// The role under which a tree model answers a node's data value: a number
// that identifies what the node shows (for TITreeView, the item's object).
inline constexpr int NodeDataRole = Qt::UserRole + 1;

// The saved state of one node that was expanded, selected or current.
struct TNodeState {
    quintptr Data = 0;
    bool Expanded = false;
    bool Selected = false;
    bool Current = false;
};
using TNodeStates = std::vector<TNodeState>;

// Records every node, in the tree's full order, that is expanded, selected
// or current, keyed by its data value (NodeDataRole).
TNodeStates GetNodeStates(const QTreeView *tree);
// Gives every node whose data value has a record that record's state; each
// record is used once. Records of nodes that are gone are dropped.
void RestoreNodeStates(QTreeView *tree, TNodeStates states);

// A textual node identity: the node's index among its siblings, then the
// index of each ancestor in turn, up to and including the invisible root
// (index 0), without separators.
struct TGetUniqueVirtualTreeNodeID {
    static QString GetNodeID(const QModelIndex &node);
};

} // namespace lumivox
