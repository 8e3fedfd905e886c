/*
 * Turns the change callbacks of a tree's item lists into notifications. The constructor makes the
 * notifiers and the root list, then hangs handlers on that list. Each handler finds the tree
 * through a shared link and calls the matching virtual method, which has tell() pack list, index
 * and sometimes the item into an info record for one notifier. The destructor cuts the link before
 * it empties the root list.
 */
#include "core/tree/CustomTree.h"

#include "core/base/Guarded.h"
#include "core/base/Log.h"
#include "core/tree/TreeItemList.h"

namespace lumivox {

namespace {
Ref<ITreeItemList> listOf(TObject *sender)
{
    auto *list = dynamic_cast<TCustomTreeItemList *>(sender);
    // Null when the sender is no TCustomTreeItemList; tell() then leaves the item empty.
    return Ref<ITreeItemList>(static_cast<ITreeItemList *>(list));
}
} // namespace

TCustomTree::TCustomTree() : link_(std::make_shared<Link>())
{
    for (auto &n : notifiers_) n = make<TThreadSafeChangeNotifier>();
    link_->tree = this;
    root_ = make<TCustomTreeItemList>(true);
    root_->SetUncountedOwner(static_cast<ITree *>(this));

    // The handlers hold the link, not this: one that outlives the tree finds null there instead of
    // a dangling pointer.
    const std::shared_ptr<Link> link = link_;
    root_->OnChange = [link](TObject *sender) {
        if (link->tree) link->tree->ListChanged(listOf(sender));
    };
    root_->OnAdded = [link](TObject *sender, int index) {
        if (link->tree) link->tree->ItemAdded(listOf(sender), index);
    };
    root_->OnDeleting = [link](TObject *sender, int index) {
        if (link->tree) link->tree->ItemDeleting(listOf(sender), index);
    };
    root_->OnReplaced = [link](TObject *sender, int index) {
        if (link->tree) link->tree->ItemReplaced(listOf(sender), index);
    };
    root_->OnItemAttached = [link](TObject *sender, int index) {
        if (link->tree) link->tree->ItemAttached(listOf(sender), index);
    };
}

TCustomTree::~TCustomTree()
{
    // Must precede the clearing, or the handlers would call into a tree that is being destroyed.
    link_->tree = nullptr;
    guardedStep(lcObject(), "~TCustomTree", [this] { root_->DetachAndClear(); });
    root_ = nullptr;
}

Ref<ITreeItemList> TCustomTree::GetItems()
{
    return Ref<ITreeItemList>(static_cast<ITreeItemList *>(root_.get()));
}

Ref<ITreeItemList> TCustomTree::CreateItemList()
{
    Ref<TCustomTreeItemList> list = make<TCustomTreeItemList>(false);
    return Ref<ITreeItemList>(static_cast<ITreeItemList *>(list.get()));
}

void TCustomTree::tell(int notifier, const Ref<ITreeItemList> &list, int index, bool withItem)
{
    TTreeChangeNotifierInfo info;
    info.Tree = Ref<ITree>(static_cast<ITree *>(this));
    info.List = list;
    info.Index = index;
    // An index outside the list leaves Item empty instead of reaching GetItem.
    if (withItem && list && index >= 0 && index < list->Count()) info.Item = list->GetItem(index);
    // The notifier gets the address of a local, valid only until this function returns.
    notifiers_[notifier]->Notify(reinterpret_cast<std::intptr_t>(&info), identity());
}

void TCustomTree::ListChanged(const Ref<ITreeItemList> &list)
{
    tell(0, list, -1, false);
}

void TCustomTree::ItemAdded(const Ref<ITreeItemList> &list, int index)
{
    tell(1, list, index, true);
}

void TCustomTree::ItemDeleting(const Ref<ITreeItemList> &list, int index)
{
    // Sent without the item: observers get just the list and the index.
    tell(2, list, index, false);
}

void TCustomTree::ItemReplaced(const Ref<ITreeItemList> &list, int index)
{
    tell(3, list, index, true);
}

void TCustomTree::ItemAttached(const Ref<ITreeItemList> &list, int index)
{
    tell(4, list, index, true);
}

void TCustomTree::Clear()
{
    root_->Clear();
}

void TCustomTree::ResetOwnsObjects()
{
    root_->OwnsObjects = root_->OwnsObjects;
}

} // namespace lumivox
