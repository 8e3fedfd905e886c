#include "core/tree/TreeItem.h"

#include "core/base/Guarded.h"
#include "core/base/Log.h"
#include "core/tree/TreeItemList.h"

namespace lumivox {

TCustomTreeItem::TCustomTreeItem() = default;

TCustomTreeItem::~TCustomTreeItem()
{
    // A child still referenced elsewhere outlives its parent item.
    guardedStep(lcObject(), "~TCustomTreeItem", [this] { FreeChildren(); });
}

void TCustomTreeItem::SetOwner(const Ref<IInterface> &owner)
{
    owner_ = owner;
}

Ref<ITreeItemList> TCustomTreeItem::GetChildren()
{
    if (!children_) {
        Ref<TCustomTreeItemList> list = make<TCustomTreeItemList>();
        // Every list of a tree reports to the same tree.
        if (auto holder = query<IGetObject>(owner_))
            if (auto *parentList = dynamic_cast<TCustomTreeItemList *>(holder->GetObject()))
                list->InheritFrom(*parentList);
        list->SetUncountedOwner(static_cast<ITreeItem *>(this));
        children_ = std::move(list);
    }
    return Ref<ITreeItemList>(static_cast<ITreeItemList *>(children_.get()));
}

void TCustomTreeItem::FreeChildren()
{
    if (!children_) return;
    // The list may outlive this item in another holder's hands: it leaves
    // empty and without owner.
    Ref<TCustomTreeItemList> list = std::move(children_);
    list->DetachAndClear();
}

Ref<ITreeItemList> TCustomTreeItem::GetChildList()
{
    if (!children_) return {};
    return Ref<ITreeItemList>(static_cast<ITreeItemList *>(children_.get()));
}

bool TCustomTreeItem::HasChildren()
{
    return children_ && children_->Count() > 0;
}

void TCustomTreeItem::Changed()
{
    if (auto list = query<ITreeItemListChange>(owner_)) list->ItemChanged(Ref<ITreeItem>(static_cast<ITreeItem *>(this)));
}

} // namespace lumivox
