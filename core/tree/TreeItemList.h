#pragma once

#include "core/object/InterfaceImp.h"
#include "core/object/ObjectListEvent.h"
#include "core/tree/TreeInt.h"

namespace lumivox {

// The ready-made item list of a tree: an owner list that keeps one counted
// reference to each entry and answers with the entries' ITreeItem.
//
// An owning list sets the owner of every item it receives; an entry that
// leaves it (deletion, removal, clearing) loses its owner and its subtree
// before the list lets go of it. A non-owning list only lets go.
class TCustomTreeItemList
    : public Implements<TOwnerList, ITreeItemList, Via<ITreeItemList, IHasOwner>, ITreeItemListChange, IGetObject> {
    LV_CLASS(TCustomTreeItemList, TOwnerList)
public:
    TCustomTreeItemList() : TCustomTreeItemList(true) {}
    explicit TCustomTreeItemList(bool ownsObjects);
    ~TCustomTreeItemList() override;

    // IHasOwner: a counted reference to the owner.
    Ref<IInterface> GetOwner() override;
    void SetOwner(const Ref<IInterface> &owner) override;
    // An owner reference that keeps the owner alive only as long as the
    // owner keeps this list (an item's child list, a tree's root list):
    // the owner clears it before it goes, so no cycle forms.
    void SetUncountedOwner(IInterface *owner);

    int Count() override { return TObjectList::Count(); }
    Ref<ITreeItem> GetItem(int index) override;
    void SetItem(int index, const Ref<ITreeItem> &item) override;
    int Add(const Ref<ITreeItem> &item) override;
    void Insert(int index, const Ref<ITreeItem> &item) override;
    int IndexOf(const Ref<ITreeItem> &item) override;
    void Delete(int index) override { TObjectListEvent::Delete(index); }
    int Remove(const Ref<ITreeItem> &item) override;
    void Clear() override { TObjectListEvent::Clear(); }
    bool GetOwnsObjects() override { return OwnsObjects; }
    void SetOwnsObjects(bool value) override { OwnsObjects = value; }
    TObject *GetObject() override { return this; }

    // ITreeItemListChange: reports the item's entry as replaced.
    void ItemChanged(const Ref<ITreeItem> &item) override;

    // Takes the ownership flag and the five change events of another list
    // (a new child list reports to the same tree as its parent's list).
    void InheritFrom(const TCustomTreeItemList &list);
    // Leaves its tree: no owner, no events; then lets go of every entry.
    void DetachAndClear();

protected:
    void Notify(TObject *obj, TListNotification action) override;

private:
    void releaseEntry(TObject *obj);
    TObject *objectOf(const Ref<ITreeItem> &item) const;

    Ref<IInterface> owner_;
    IInterface *uncountedOwner_ = nullptr;
};

} // namespace lumivox
