#pragma once

// moc cannot read the object model's headers (concepts); it needs none of them.
#ifndef Q_MOC_RUN
#include "core/tree/TreeInt.h"
#endif

#include <QAbstractItemModel>
#include <memory>

namespace lumivox {

class TITreeView;

// The Qt model behind a TITreeView: one node per item of the tree model,
// built anew by each rebuild. A node holds its item, so nothing it shows
// can go away under it; the view asks the items for texts and states.
class TTreeItemModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // The format of the view's own drags.
    static const char *const MimeType;

    explicit TTreeItemModel(TITreeView *view);
    ~TTreeItemModel() override;

    // Replaces every node by the items of root (null: no nodes). The nodes
    // of the previous build stay alive until ReleaseOldNodes(), so their
    // data values cannot be taken by new objects while states are matched.
    void Rebuild(const Ref<ITreeItemList> &root);
    void ReleaseOldNodes();

    // The item of a node, as built (the view adds the pending rule).
    Ref<ITreeItem> NodeItem(const QModelIndex &index) const;
    // The node of an item's object, or an invalid index.
    QModelIndex IndexOfObject(const TObject *object) const;
    int columns = 1;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;
    bool dropMimeData(const QMimeData *, Qt::DropAction, int, int, const QModelIndex &) override { return false; }

    // Whether mime data is a drag of this model's view.
    bool IsOwnDrag(const QMimeData *data) const;

private:
    struct Node;
    Node *nodeOf(const QModelIndex &index) const;
    void addNodes(Node *parent, const Ref<ITreeItemList> &list, int depth);

    TITreeView *view_;
    std::unique_ptr<Node> root_;
    std::unique_ptr<Node> old_;
};

} // namespace lumivox
