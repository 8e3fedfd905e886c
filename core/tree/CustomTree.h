#pragma once

#include "core/object/InterfacedPlugin.h"
#include "core/tree/TreeInt.h"

#include <memory>

namespace lumivox {

class TCustomTreeItemList;

// The ready-made tree: a root list (owning) and five thread-safe change
// notifiers, told about every change in any list of the tree. A change made
// on another thread is reported on the GUI thread while that thread waits.
//
// The root list's owner reference to the tree is not counted, so a tree that
// nobody else references goes; it lets go of every item when it goes.
class TCustomTree
    : public Implements<TInterfacedPlugin, ITree, ITreeNotifiers, IHasOwner, IGetObject, IGetTCustomTree> {
    LV_CLASS(TCustomTree, TInterfacedPlugin)
public:
    TCustomTree();
    ~TCustomTree() override;

    // ITree
    Ref<ITreeItemList> GetItems() override;
    TObject *GetObject() override { return this; }
    Ref<ITreeItemList> CreateItemList() override;
    // ITreeNotifiers
    Ref<IChangeNotifier> GetListChangedNotifier() override { return notifiers_[0]; }
    Ref<IChangeNotifier> GetItemAddedNotifier() override { return notifiers_[1]; }
    Ref<IChangeNotifier> GetItemDeletingNotifier() override { return notifiers_[2]; }
    Ref<IChangeNotifier> GetItemChangedNotifier() override { return notifiers_[3]; }
    Ref<IChangeNotifier> GetItemAttachedNotifier() override { return notifiers_[4]; }
    // IHasOwner
    Ref<IInterface> GetOwner() override { return owner_; }
    void SetOwner(const Ref<IInterface> &owner) override { owner_ = owner; }
    TCustomTree *GetTCustomTree() override { return this; }

    // What the lists of the tree report; each tells its notifier.
    virtual void ListChanged(const Ref<ITreeItemList> &list);
    virtual void ItemAdded(const Ref<ITreeItemList> &list, int index);
    virtual void ItemDeleting(const Ref<ITreeItemList> &list, int index);
    virtual void ItemReplaced(const Ref<ITreeItemList> &list, int index);
    virtual void ItemAttached(const Ref<ITreeItemList> &list, int index);
    // Clears the root list.
    virtual void Clear();
    // Sets the root list's ownership to its current value (changes nothing).
    void ResetOwnsObjects();

private:
    // Shared with the handlers of every list of the tree; cleared when the
    // tree goes, so a list that outlives it reports to nobody.
    struct Link {
        TCustomTree *tree = nullptr;
    };
    void tell(int notifier, const Ref<ITreeItemList> &list, int index, bool withItem);

    Ref<IInterface> owner_;
    Ref<IChangeNotifier> notifiers_[5];
    Ref<TCustomTreeItemList> root_;
    std::shared_ptr<Link> link_;
};

} // namespace lumivox
