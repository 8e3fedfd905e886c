/*
 * Mirrors an item list as a tree of nodes and serves it to Qt through indexes that carry a node
 * pointer. Rebuild() replaces all nodes at once and parks the previous ones until
 * ReleaseOldNodes(), so the view can match old states in between. Display data is fetched through
 * the view's ItemOf() and its overridable getters, which leaves nodes blank while a rebuild is
 * pending. Check box changes travel the other way, from setData() to the view.
 */
#include "ui/tree/TreeItemModel.h"

#include "core/tree/TreeItemInfoInt.h"
#include "ui/tree/ITreeView.h"
#include "ui/tree/VirtualTreeViewTools.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIODevice>
#include <QDataStream>
#include <QMimeData>
#include <QPalette>
#include <vector>

namespace lumivox {

const char *const TTreeItemModel::MimeType = "application/x-lumivox-treeview-nodes";

// Each node is owned by its parent's vector through a unique_ptr, so its address stays the same
// when the vector grows and can be stored in indexes and in parent. The root is a hidden node
// without item or parent.
struct TTreeItemModel::Node {
    Ref<ITreeItem> item;
    // Serves as the item's identity: it is compared or handed out as a number, never called
    // through.
    TObject *object = nullptr;
    Node *parent = nullptr;
    int row = 0;
    std::vector<std::unique_ptr<Node>> children;
};

// The view is still under construction here, so its pointer is only stored.
TTreeItemModel::TTreeItemModel(TITreeView *view) : QAbstractItemModel(view), view_(view), root_(std::make_unique<Node>())
{
}

TTreeItemModel::~TTreeItemModel() = default;

void TTreeItemModel::addNodes(Node *parent, const Ref<ITreeItemList> &list, int depth)
{
    // A deeper nesting than any real tree means the items form a cycle.
    if (!list || depth > 10000) return;
    const int n = list->Count();
    parent->children.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        auto node = std::make_unique<Node>();
        node->item = list->GetItem(i);
        if (!node->item) continue;
        node->object = node->item->GetObject();
        node->parent = parent;
        // Rows count the nodes added, not list positions: a list of A, null, C gives A row 0 and C
        // row 1, which keeps row equal to the index in children.
        node->row = int(parent->children.size());
        Node *added = node.get();
        parent->children.push_back(std::move(node));
        if (added->item->HasChildren()) addNodes(added, added->item->GetChildList(), depth + 1);
    }
}

// Every index handed out earlier becomes invalid with the reset. Holding the old nodes keeps their
// items referenced until the view has restored its states. Only one old generation is kept, and a
// null list leaves just the bare root.
void TTreeItemModel::Rebuild(const Ref<ITreeItemList> &root)
{
    beginResetModel();
    old_ = std::move(root_);
    root_ = std::make_unique<Node>();
    addNodes(root_.get(), root, 0);
    endResetModel();
}

void TTreeItemModel::ReleaseOldNodes()
{
    old_.reset();
}

// An invalid index means the hidden root, as is usual in Qt models. A valid one must stem from the
// current nodes, because its pointer is used unchecked.
TTreeItemModel::Node *TTreeItemModel::nodeOf(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<Node *>(index.internalPointer()) : root_.get();
}

Ref<ITreeItem> TTreeItemModel::NodeItem(const QModelIndex &index) const
{
    return index.isValid() ? nodeOf(index)->item : Ref<ITreeItem>();
}

// Searches the whole tree with an explicit stack instead of recursion, so its cost grows with the
// number of nodes. An object that occurs more than once yields the first node met.
QModelIndex TTreeItemModel::IndexOfObject(const TObject *object) const
{
    if (!object) return {};
    std::vector<Node *> stack{root_.get()};
    while (!stack.empty()) {
        Node *n = stack.back();
        stack.pop_back();
        for (const auto &c : n->children) {
            if (c->object == object) return createIndex(c->row, 0, c.get());
            stack.push_back(c.get());
        }
    }
    return {};
}

QModelIndex TTreeItemModel::index(int row, int column, const QModelIndex &parent) const
{
    const Node *p = nodeOf(parent);
    if (row < 0 || column < 0 || column >= columns || row >= int(p->children.size())) return {};
    return createIndex(row, column, p->children[std::size_t(row)].get());
}

// Top-level nodes have the hidden root as parent and so report an invalid index. A parent index is
// in column 0, the only column with children.
QModelIndex TTreeItemModel::parent(const QModelIndex &child) const
{
    if (!child.isValid()) return {};
    const Node *p = nodeOf(child)->parent;
    if (!p || p == root_.get()) return {};
    return createIndex(p->row, 0, const_cast<Node *>(p));
}

int TTreeItemModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() && parent.column() != 0) return 0;
    return int(nodeOf(parent)->children.size());
}

int TTreeItemModel::columnCount(const QModelIndex &) const
{
    return columns;
}

bool TTreeItemModel::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

QVariant TTreeItemModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid()) return {};
    // Answered before the item is asked for, so a node can be identified even while a rebuild is
    // pending.
    if (role == NodeDataRole) return QVariant::fromValue(quintptr(nodeOf(index)->object));
    const Ref<ITreeItem> item = view_->ItemOf(index);
    if (!item) return {};
    switch (role) {
    case Qt::DisplayRole: {
        QString text;
        view_->GetItemText(item, index.column(), text);
        return text;
    }
    case Qt::ToolTipRole: {
        QString hint;
        view_->GetItemHint(item, index.column(), hint);
        // Without a hint of its own a node shows its text as the tool tip.
        if (hint.isEmpty()) view_->GetItemText(item, index.column(), hint);
        return hint.isEmpty() ? QVariant() : QVariant(hint);
    }
    case Qt::DecorationRole: {
        int image = -1;
        view_->GetItemImageIndex(item, index.column(), image);
        return view_->ImageIcon(image);
    }
    case Qt::CheckStateRole: {
        if (index.column() != 0) return {};
        const Ref<ITreeItemCheck> check = query<ITreeItemCheck>(item);
        if (!check) return {};
        return check->GetChecked() ? Qt::Checked : Qt::Unchecked;
    }
    case Qt::ForegroundRole:
        // Disabled items and everything below them are drawn in grey text
        // (a selected node keeps the selection's colours).
        if (!view_->NodeEnabled(index)) return view_->palette().brush(QPalette::Disabled, QPalette::Text);
        return {};
    default:
        return {};
    }
}

bool TTreeItemModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid()) return false;
    const bool checked = value.toInt() == Qt::Checked;
    view_->NodeCheckChanged(index, checked);
    // Sent even if the view ignored the change, so the box is drawn again from the item's actual
    // state.
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags TTreeItemModel::flags(const QModelIndex &index) const
{
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    // A node stays enabled even if its item is unchecked; the grey text comes from data() alone.
    // Otherwise the user could not tick the box again.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (index.column() == 0 && query<ITreeItemCheck>(nodeOf(index)->item)) f |= Qt::ItemIsUserCheckable;
    return f;
}

QStringList TTreeItemModel::mimeTypes() const
{
    return {QString::fromLatin1(MimeType)};
}

QMimeData *TTreeItemModel::mimeData(const QModelIndexList &) const
{
    // The drag names its view; the nodes are the view's selection.
    auto *data = new QMimeData;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The view's address is only a number for comparison and is never turned back into a pointer.
    out << qint64(QCoreApplication::applicationPid()) << quint64(quintptr(view_));
    data->setData(QString::fromLatin1(MimeType), bytes);
    return data;
}

bool TTreeItemModel::IsOwnDrag(const QMimeData *data) const
{
    if (!data || !data->hasFormat(QString::fromLatin1(MimeType))) return false;
    QDataStream in(data->data(QString::fromLatin1(MimeType)));
    qint64 pid = 0;
    quint64 view = 0;
    in >> pid >> view;
    // Both values must match, since a view in another process may have the same address. A
    // truncated block leaves zeros, which match no view.
    return pid == QCoreApplication::applicationPid() && view == quint64(quintptr(view_));
}

Qt::DropActions TTreeItemModel::supportedDropActions() const
{
    return Qt::MoveAction | Qt::CopyAction;
}

Qt::DropActions TTreeItemModel::supportedDragActions() const
{
    return Qt::MoveAction | Qt::CopyAction;
}

} // namespace lumivox
