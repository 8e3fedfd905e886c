/*
 * Shows an item tree as view nodes and turns keyboard, mouse and check box input into changes of
 * that tree. The nodes are never patched: a change reported by the tree's notifier only marks a
 * rebuild as pending, and the next paint or a queued call then runs Refresh(), which saves the
 * node states, rebuilds the model and restores them. While refreshPending_ is set ItemOf() answers
 * null, so code that needs items must fetch them before its first change to the tree. Deleting and
 * dropping both work inside BeginUpdate()/EndUpdate(), which turns any Refresh() into a later one.
 */
#include "ui/tree/ITreeView.h"
#include "ui/UiLog.h"

#include "core/object/SlideShowCloneInt.h"
#include "core/tree/TreeImplement.h"
#include "core/tree/TreeItemInfoInt.h"
#include "ui/images/CustomImageList.h"
#include "ui/tree/TreeItemModel.h"
#include "ui/tree/VirtualTreeViewTools.h"

#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <vector>

namespace lumivox {

// The model is a child of the view and calls back into it for texts, images and check changes.
// Switching off the edit triggers stops in-place text editing only; the delegate toggles check
// boxes without them.
TITreeView::TITreeView(QWidget *parent) : QTreeView(parent), model_(new TTreeItemModel(this))
{
    setModel(model_);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// The listener is bound to this object, so it has to leave the notifier before the view is gone.
TITreeView::~TITreeView()
{
    listen(false);
    tree_ = nullptr;
}

// Adds or removes ItemsChanged() on the tree's notifier. Any old registration is removed first,
// through the notifier kept in listening_, so the view is never registered twice and the removal
// reaches the notifier that was used for adding. AutoTrackChanges is read only here, so switching
// it takes effect at the next SetItems().
void TITreeView::listen(bool on)
{
    const TChangeNotifierEvent listener = TChangeNotifierEvent::of<&TITreeView::ItemsChanged>(this);
    if (listening_) {
        listening_->Remove(listener);
        listening_ = nullptr;
    }
    if (!on || !tree_ || !AutoTrackChanges) return;
    if (const Ref<ITreeNotifiers> notifiers = query<ITreeNotifiers>(tree_)) {
        listening_ = notifiers->GetListChangedNotifier();
        if (listening_) listening_->Add(listener, 0);
    }
}

void TITreeView::SetItems(const Ref<ITree> &tree)
{
    listen(false);
    // For a different tree the old nodes go first, while the old tree is still held; Refresh(true)
    // then finds no states to carry over. Setting the same tree again keeps its expanded and
    // selected nodes.
    if (!sameObject(tree.get(), tree_.get())) {
        model_->Rebuild(nullptr);
        model_->ReleaseOldNodes();
        tree_ = tree;
    }
    listen(true);
    Refresh(true);
}

// Only lowers the counter. A rebuild requested meanwhile runs from the queued call or the next
// paint, not from here.
void TITreeView::EndUpdate()
{
    if (updateCount_ > 0) --updateCount_;
}

// Order matters: states are read from the old nodes, the model is rebuilt, the states are matched
// to the new nodes, and only then are the old nodes released.
void TITreeView::Refresh(bool keepState)
{
    if (updateCount_ > 0) {
        RefreshLater(keepState);
        return;
    }
    // This rebuild also settles the pending one and takes over its wish to keep the state. The
    // flag has to fall before the rebuild, since ItemOf() gives the model no item, and so no text,
    // while it is set.
    if (refreshPending_) {
        refreshPending_ = false;
        keepState = keepState || pendingKeepState_;
        pendingKeepState_ = false;
    }
    TNodeStates states;
    if (tree_ && keepState) states = GetNodeStates(this);
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    model_->Rebuild(tree_ ? tree_->GetItems() : Ref<ITreeItemList>());
    if (tree_) RestoreNodeStates(this, std::move(states));
    // Runs after the states are restored, so the focus chosen by DeleteSelectedItems() overrides
    // the restored current node. If that item is null or no longer in the tree, selection and
    // current node are both cleared.
    if (focusAfterRebuild_) {
        focusAfterRebuild_ = false;
        const QModelIndex focus = IndexOf(focusItem_);
        focusItem_ = nullptr;
        if (focus.isValid()) {
            setCurrentIndex(focus);
        } else {
            selectionModel()->clear();
        }
    }
    // The old nodes held their items until the states were matched.
    model_->ReleaseOldNodes();
    setUpdatesEnabled(updates);
}

// Two triggers are set: the paint requested here may rebuild first, and the queued call covers a
// view that is not painted. refreshPosted_ keeps it to one queued call at a time.
void TITreeView::RefreshLater(bool keepState)
{
    refreshPending_ = true;
    pendingKeepState_ = pendingKeepState_ || keepState;
    viewport()->update();
    if (refreshPosted_) return;
    refreshPosted_ = true;
    QMetaObject::invokeMethod(this, &TITreeView::onRefreshPosted, Qt::QueuedConnection);
}

void TITreeView::onRefreshPosted()
{
    // Lowered first so that Refresh() can post again: inside an open update it ends up in
    // RefreshLater(), which queues another call until the update is closed. If a paint has already
    // rebuilt, nothing is left to do.
    refreshPosted_ = false;
    if (refreshPending_) Refresh(pendingKeepState_);
}

// The tree itself stays set. The nodes are dropped at once, so this also works when no
// notification arrives because AutoTrackChanges is off.
void TITreeView::Clear()
{
    if (tree_)
        if (const Ref<ITreeItemList> root = tree_->GetItems()) root->Clear();
    model_->Rebuild(nullptr);
    model_->ReleaseOldNodes();
}

bool TITreeView::CanHaveChildren(const QModelIndex &, const Ref<ITreeItem> &)
{
    return AllowChildren;
}

void TITreeView::GetItemText(const Ref<ITreeItem> &item, int, QString &text)
{
    if (const Ref<ITreeItemCaption> caption = query<ITreeItemCaption>(item)) text = caption->GetCaption();
    // The number is filled in before the caption is appended, so a "%1" inside a caption stays as
    // it is.
    if (NumerizeItems) text = QStringLiteral("%1. ").arg(IndexInOwner(item) + 1) + text;
}

void TITreeView::GetItemHint(const Ref<ITreeItem> &, int, QString &) {}

// Leaves index as the caller preset it; the model passes -1, for which ImageIcon() gives an empty
// icon.
void TITreeView::GetItemImageIndex(const Ref<ITreeItem> &, int, int &) {}

bool TITreeView::CanDeleteItem(const Ref<ITreeItem> &)
{
    return true;
}

bool TITreeView::AllowDragging()
{
    bool allow = true;
    // Receivers answer by writing through the pointer to this local variable, so they must be
    // connected directly, not queued.
    emit allowDraggingRequested(&allow);
    return allow;
}

bool TITreeView::CanDropNodes(const QModelIndex &, const QModelIndexList &, TDropMode)
{
    return CanDrop();
}

bool TITreeView::CanDrop()
{
    return true;
}

// Never rebuilds on the spot, because the call may come in the middle of a series of changes, such
// as the removal loop in DeleteSelectedItems().
void TITreeView::ItemsChanged(IInterface *, std::intptr_t, std::intptr_t)
{
    RefreshLater(true);
}

Ref<ITreeItem> TITreeView::ItemOf(const QModelIndex &index) const
{
    if (refreshPending_ || !index.isValid() || index.model() != model_) return {};
    return model_->NodeItem(index);
}

QModelIndex TITreeView::IndexOf(const Ref<ITreeItem> &item) const
{
    return item ? model_->IndexOfObject(item->GetObject()) : QModelIndex();
}

// Climbs from the node to the root and stops at the first unchecked item; items without a check
// box do not count. During a pending rebuild it answers true without touching any item.
bool TITreeView::NodeEnabled(const QModelIndex &index) const
{
    if (refreshPending_) return true;
    for (QModelIndex i = index.siblingAtColumn(0); i.isValid(); i = i.parent()) {
        const Ref<ITreeItemCheck> check = query<ITreeItemCheck>(model_->NodeItem(i));
        if (check && !check->GetChecked()) return false;
    }
    return true;
}

// Walks the model depth first, so collapsed nodes are included and a parent comes before its
// children. With A and its child B both selected, the result is A, B, or just A when resolved,
// since B goes wherever A goes.
QModelIndexList TITreeView::SelectedNodes(bool resolved) const
{
    QModelIndexList nodes;
    const QItemSelectionModel *sm = selectionModel();
    auto walk = [&](auto &&self, const QModelIndex &parent) -> void {
        for (int r = 0; r < model_->rowCount(parent); ++r) {
            const QModelIndex i = model_->index(r, 0, parent);
            const bool selected = sm->isSelected(i);
            if (selected) nodes << i;
            if (selected && resolved) continue;
            self(self, i);
        }
    };
    walk(walk, QModelIndex());
    return nodes;
}

void TITreeView::SetImages(TCustomImageList *images)
{
    images_ = images;
    viewport()->update();
}

QIcon TITreeView::ImageIcon(int index) const
{
    if (!images_ || index < 0 || index >= images_->Count()) return {};
    return images_->Icon(index);
}

// The model is reset because its column count changes; values below 1 become 1.
void TITreeView::SetColumnCount(int count)
{
    model_->columns = qMax(1, count);
    Refresh(true);
}

// Removes the selected items from their owner lists, last one first, skipping those
// CanDeleteItem() refuses. Refresh(true) runs inside the update and therefore only schedules the
// rebuild, which then applies focusItem_. If the first selected node is the topmost, there is none
// above it and focusItem_ is null.
void TITreeView::DeleteSelectedItems()
{
    BeginUpdate();
    const QModelIndexList selection = SelectedNodes(true);
    if (!selection.isEmpty()) {
        // The node before the first selected one in visible order.
        focusItem_ = ItemOf(indexAbove(selection.first()));
        focusAfterRebuild_ = true;
    }
    // The items are taken before the first removal: its notification
    // marks a rebuild pending, and from then on no node answers an item.
    std::vector<Ref<ITreeItem>> items;
    for (const QModelIndex &node : selection)
        if (Ref<ITreeItem> item = ItemOf(node)) items.push_back(std::move(item));
    for (auto it = items.crbegin(); it != items.crend(); ++it) {
        if (!CanDeleteItem(*it)) continue;
        if (const Ref<ITreeItemList> list = GetOwnerList(*it)) list->Remove(*it);
    }
    Refresh(true);
    EndUpdate();
}

void TITreeView::NodeCheckChanged(const QModelIndex &index, bool checked)
{
    const Ref<ITreeItemCheck> check = query<ITreeItemCheck>(ItemOf(index));
    // Setting the state an item already has is ignored, so itemEnabledChanged reports real
    // switches only.
    if (!check || check->GetChecked() == checked) return;
    check->SetChecked(checked);
    // The subtree's grey changes with it.
    viewport()->update();
    emit itemEnabledChanged();
}

TITreeView::TDropMode TITreeView::DropModeAt(const QPoint &pos, QModelIndex *target) const
{
    const QModelIndex index = indexAt(pos);
    if (target) *target = index.siblingAtColumn(0);
    if (!index.isValid()) return TDropMode::None;
    // The item view's own rule: a margin at the top and the bottom.
    const QRect rect = visualRect(index);
    // For a row 22 pixels high the margin is 22 / 5.5 = 4: offsets 0 to 3 insert before, 18 to 21
    // insert after, and 4 to 17 add a child. The bounds keep the margin between 2 and 12 for very
    // low or high rows.
    const int margin = qBound(2, qRound(qreal(rect.height()) / 5.5), 12);
    if (pos.y() - rect.top() < margin) return TDropMode::InsertBefore;
    if (rect.bottom() - pos.y() < margin) return TDropMode::InsertAfter;
    return TDropMode::AddChild;
}

bool TITreeView::CanDropAt(const QModelIndex &target, TDropMode mode, bool copy)
{
    const Ref<ITreeItem> targetItem = ItemOf(target);
    // Without a target item the drop goes to the root list, where no dragged item can end up below
    // itself.
    if (!targetItem) return true;
    if (mode == TDropMode::AddChild && !CanHaveChildren(target, targetItem)) return false;
    // One dragged item that may not go there refuses the whole drop.
    for (const QModelIndex &node : SelectedNodes(false)) {
        const Ref<ITreeItem> dragged = ItemOf(node);
        if (!dragged) continue;
        // A copy of a clonable item is new; anything else moves and must
        // not go below itself.
        if (copy && query<ISlideShowClone>(dragged)) continue;
        if (SameItem(targetItem, dragged) || IsAncestor(targetItem, dragged, true)) return false;
    }
    return true;
}

// The items are collected before anything moves, because the first change may mark a rebuild
// pending and make ItemOf() answer null. Without a target item they go to the root list.
void TITreeView::DropAt(const QModelIndex &target, TDropMode mode, bool copy)
{
    if (!tree_) return;
    const Ref<ITreeItemList> source = tree_->CreateItemList();
    for (const QModelIndex &node : SelectedNodes(false))
        if (const Ref<ITreeItem> item = ItemOf(node)) source->Add(item);

    Ref<ITreeItemList> list = tree_->GetItems();
    int index = -1;
    if (const Ref<ITreeItem> targetItem = ItemOf(target)) {
        const Ref<ITreeItemList> owner = GetOwnerList(targetItem);
        if (!owner) return;
        const int at = owner->IndexOf(targetItem);
        switch (mode) {
        case TDropMode::InsertBefore:
            list = owner;
            index = at;
            break;
        case TDropMode::InsertAfter:
            list = owner;
            // -1 stands for the end of the list. In a list of three, dropping after position 1
            // gives index 2, and dropping after position 2 gives -1.
            index = at + 1 >= owner->Count() ? -1 : at + 1;
            break;
        case TDropMode::AddChild:
            list = targetItem->GetChildren();
            break;
        case TDropMode::None:
            break;
        }
    }
    TTreeImplement::MoveItems(source, list, index, copy);
}

void TITreeView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete && AllowDeleteKey) {
        DeleteSelectedItems();
        // The rebuild is still pending at this point, so receivers get null from ItemOf().
        emit itemSelectionChanged();
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void TITreeView::focusInEvent(QFocusEvent *event)
{
    QTreeView::focusInEvent(event);
    emit gotFocus();
}

bool TITreeView::viewportEvent(QEvent *event)
{
    // A paint never shows nodes whose items may have changed.
    if (event->type() == QEvent::Paint && refreshPending_ && updateCount_ == 0) Refresh(false);
    return QTreeView::viewportEvent(event);
}

void TITreeView::startDrag(Qt::DropActions)
{
    if (!AllowDragging()) return;
    const QModelIndexList nodes = SelectedNodes(false);
    if (nodes.isEmpty()) return;
    // The drop moves the items itself: nothing is removed here afterwards.
    auto *drag = new QDrag(this);
    drag->setMimeData(model_->mimeData(nodes));
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

void TITreeView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!model_->IsOwnDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    QTreeView::dragEnterEvent(event);
    event->accept();
}

void TITreeView::dragMoveEvent(QDragMoveEvent *event)
{
    if (!model_->IsOwnDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    // The base view does the auto-scrolling and the drop indicator; its verdict on the event is
    // then replaced by that of CanDropAt().
    QTreeView::dragMoveEvent(event);
    const bool copy = event->modifiers().testFlag(Qt::ControlModifier);
    QModelIndex target;
    const TDropMode mode = DropModeAt(event->position().toPoint(), &target);
    if (CanDropAt(target, mode, copy)) {
        event->setDropAction(copy ? Qt::CopyAction : Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

// The base handler is not called, so the scrolling and the drag state it would have ended are
// ended here. The position is checked again with the same functions as in dragMoveEvent().
void TITreeView::dropEvent(QDropEvent *event)
{
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
    if (!model_->IsOwnDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    const bool copy = event->modifiers().testFlag(Qt::ControlModifier);
    QModelIndex target;
    const TDropMode mode = DropModeAt(event->position().toPoint(), &target);
    if (!CanDropAt(target, mode, copy)) {
        event->ignore();
        return;
    }
    event->setDropAction(copy ? Qt::CopyAction : Qt::MoveAction);
    event->accept();
    // A refusal here comes after the event was accepted, so the drag ends normally and nothing
    // moves.
    if (!CanDropNodes(target, SelectedNodes(false), mode)) return;
    BeginUpdate();
    try {
        DropAt(target, mode, copy);
    } catch (const std::exception &e) {
        // No exception may leave an event handler; the rebuild shows what moved.
        qCWarning(lcUi, "Tree view drop failed: %s", e.what());
    }
    EndUpdate();
    // Requested explicitly, as the view may not be listening to the tree.
    RefreshLater(true);
}

void TITreeView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    emit itemSelectionChanged();
}

// Shares its signal with selectionChanged(), so one click that changes both selection and current
// node emits it twice.
void TITreeView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTreeView::currentChanged(current, previous);
    emit itemSelectionChanged();
}

} // namespace lumivox
