#pragma once

#include "core/tree/TreeInt.h"

namespace lumivox {

class MetaClass;

// True when intf offers IGetObject and its object inherits from aClass.
bool ImplementsObjectOfClass(IInterface *intf, const MetaClass &aClass);
// The object behind IGetObject, or null.
TObject *GetImplementingObject(IInterface *intf);
// Walks up the owner chain from item's owner (item itself is not tested)
// and answers the first owner whose object inherits from aClass.
TObject *FindOwnerObjectOfClass(const Ref<ITreeItem> &item, const MetaClass &aClass);
// Item's owner as a list, or null.
Ref<ITreeItemList> GetOwnerList(const Ref<ITreeItem> &item);
// The item that holds item's list; null for items of the root list.
Ref<ITreeItem> GetParent(const Ref<ITreeItem> &item);
// Item's index in its owner list; -1 when the owner is not a list.
int IndexInOwner(const Ref<ITreeItem> &item);
// Whether ancestor is item's parent (or, recursively, any item above it).
bool IsAncestor(const Ref<ITreeItem> &item, const Ref<ITreeItem> &ancestor, bool recursive = true);
// Whether two references denote the same item.
bool SameItem(const Ref<ITreeItem> &a, const Ref<ITreeItem> &b);

// Navigation and moves written against the interfaces only, so they work
// for every implementation of the tree. Order is pre-order: parents before
// children, siblings in list order. Every operation answers null instead of
// failing where an item has no list, no children or no neighbour.
struct TTreeImplement {
    TTreeImplement() = delete;

    // Moves (or, with resolveLinks, copies where the entries can clone
    // themselves) the entries of source into target at index (-1: append),
    // keeping their order. An entry that is target's owner or one of its
    // ancestors is skipped, so no item ever ends up below itself; with
    // source == target the entries are reordered.
    static void MoveItems(const Ref<ITreeItemList> &source, const Ref<ITreeItemList> &target, int index,
                          bool resolveLinks);
    // Inserts newItem into before's list at before's index.
    static void InsertBefore(const Ref<ITreeItem> &newItem, const Ref<ITreeItem> &before);
    static Ref<ITreeItem> GetFirst(const Ref<ITree> &tree);
    static Ref<ITreeItem> GetLast(const Ref<ITree> &tree);
    // The last item in pre-order below item; null when it has no children.
    static Ref<ITreeItem> GetLastDescendant(const Ref<ITreeItem> &item);
    // The pre-order successor; with item null, the first root item.
    static Ref<ITreeItem> GetNext(const Ref<ITree> &tree, const Ref<ITreeItem> &item, bool descendFirst = true);
    static Ref<ITreeItem> GetPrevious(const Ref<ITree> &tree, const Ref<ITreeItem> &item);
    static Ref<ITreeItem> GetNextSibling(const Ref<ITreeItem> &item);
    static Ref<ITreeItem> GetPrevSibling(const Ref<ITreeItem> &item);
    // The first child, else the next sibling; never climbs.
    static Ref<ITreeItem> GetNextNode(const Ref<ITreeItem> &item);
};

// Visits every item of a tree in pre-order:
//   for (TITreeEnumerator e(tree); e.MoveNext();) use(e.Current());
class TITreeEnumerator {
public:
    explicit TITreeEnumerator(Ref<ITree> tree) : tree_(std::move(tree)) {}
    // False once there is no further item (and from then on).
    bool MoveNext();
    const Ref<ITreeItem> &Current() const { return current_; }

private:
    Ref<ITree> tree_;
    Ref<ITreeItem> current_;
    bool started_ = false;
};

} // namespace lumivox
