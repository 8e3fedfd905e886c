#pragma once

// moc cannot read the object model's headers (concepts); it needs none of them.
#ifndef Q_MOC_RUN
#include "core/tree/TreeInt.h"
#endif

#include <QPointer>
#include <QTreeView>

namespace lumivox {

class TCustomImageList;
class TTreeItemModel;

// A tree view over the generic tree model: one node per item, rebuilt
// when the model reports a change (coalesced into one rebuild that keeps
// the expanded, selected and current nodes), items deleted with the Delete
// key, moved by drag and drop (Ctrl copies), and check boxes for items
// that offer ITreeItemCheck; an unchecked item greys its subtree.
//
// Items are reached only through ItemOf(); while a rebuild is pending no
// node has an item, so nothing reads a model that changed under the nodes.
class TITreeView : public QTreeView {
    Q_OBJECT
public:
    enum class TDropMode { None, InsertBefore, AddChild, InsertAfter };

    explicit TITreeView(QWidget *parent = nullptr);
    ~TITreeView() override;

    bool AllowChildren = true;
    bool AllowDeleteKey = true;
    // Prefixes each text with the item's position in its list ("3. ").
    bool NumerizeItems = false;
    bool AutoTrackChanges = true;

    // Shows tree (null: nothing) and, with AutoTrackChanges, follows it.
    virtual void SetItems(const Ref<ITree> &tree);
    Ref<ITree> Items() const { return tree_; }
    // Rebuilds the nodes now (or, inside BeginUpdate/EndUpdate, later).
    virtual void Refresh(bool keepState);
    // Rebuilds once the event loop comes round; requests in between are
    // one rebuild, which keeps the state when any of them asked for it.
    virtual void RefreshLater(bool keepState);
    bool IsRefreshPending() const { return refreshPending_; }
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();
    // Clears the model's root list, then the nodes.
    void Clear();

    virtual bool CanHaveChildren(const QModelIndex &node, const Ref<ITreeItem> &item);
    virtual void GetItemText(const Ref<ITreeItem> &item, int column, QString &text);
    virtual void GetItemHint(const Ref<ITreeItem> &item, int column, QString &text);
    virtual void GetItemImageIndex(const Ref<ITreeItem> &item, int column, int &index);
    virtual bool CanDeleteItem(const Ref<ITreeItem> &item);
    virtual bool AllowDragging();
    virtual bool CanDropNodes(const QModelIndex &target, const QModelIndexList &nodes, TDropMode mode);
    virtual bool CanDrop();
    // The listener on the model's change notifier.
    virtual void ItemsChanged(IInterface *sender, std::intptr_t value, std::intptr_t userValue);
    virtual void DeleteSelectedItems();

    // The item of a node; null for no node and while a rebuild is pending.
    Ref<ITreeItem> ItemOf(const QModelIndex &index) const;
    // The node of an item, or an invalid index.
    QModelIndex IndexOf(const Ref<ITreeItem> &item) const;
    // A node is enabled when neither its item nor an ancestor's is unchecked.
    bool NodeEnabled(const QModelIndex &index) const;
    // The selected nodes in tree order; resolved drops nodes whose ancestor
    // is selected too.
    QModelIndexList SelectedNodes(bool resolved) const;

    // Images for GetItemImageIndex (not owned).
    void SetImages(TCustomImageList *images);
    QIcon ImageIcon(int index) const;
    // Number of columns the items fill (1 by default).
    void SetColumnCount(int count);

    // Whether the selection may be dropped at target (mode as above);
    // copy = Ctrl held. Used while dragging and when dropping.
    bool CanDropAt(const QModelIndex &target, TDropMode mode, bool copy);
    // Moves (copy: clones where the items can) the selection to target.
    void DropAt(const QModelIndex &target, TDropMode mode, bool copy);
    // Where a drop at pos (viewport coordinates) lands.
    TDropMode DropModeAt(const QPoint &pos, QModelIndex *target) const;

    // Called by the model when the user switched a check box.
    void NodeCheckChanged(const QModelIndex &index, bool checked);

signals:
    // OnAllowDragging: allow comes preset to true.
    void allowDraggingRequested(bool *allow);
    // OnSelectionChanged: the selection or the current node changed.
    void itemSelectionChanged();
    // OnItemEnabledChanged: the user switched an item on or off.
    void itemEnabledChanged();
    // OnGetFocus.
    void gotFocus();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    void listen(bool on);
    void onRefreshPosted();

    TTreeItemModel *model_;
    Ref<ITree> tree_;
    Ref<IChangeNotifier> listening_;
    QPointer<TCustomImageList> images_;
    int updateCount_ = 0;
    bool refreshPending_ = false;
    bool pendingKeepState_ = false;
    bool refreshPosted_ = false;
    // After the next rebuild: give this node the focus (DeleteSelectedItems).
    bool focusAfterRebuild_ = false;
    Ref<ITreeItem> focusItem_;
};

} // namespace lumivox
