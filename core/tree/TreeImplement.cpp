/*
 * Finds its way through a tree by ownership: an item's owner is queried as a list, and that list's
 * owner as an item, until one of the queries gives null. The free functions wrap these two steps,
 * and the navigation builds on them together with each list's IndexOf and GetItem, so no position
 * is stored between calls. MoveItems uses the same owner lookups to detach entries and to refuse
 * cycles. The enumerator repeats GetNext from the item it last reached.
 */
#include "core/tree/TreeImplement.h"

#include "core/object/Object.h"
#include "core/object/SlideShowCloneInt.h"

#include <vector>

namespace lumivox {

bool ImplementsObjectOfClass(IInterface *intf, const MetaClass &aClass)
{
    TObject *obj = GetImplementingObject(intf);
    return obj && obj->inheritsFrom(aClass);
}

TObject *GetImplementingObject(IInterface *intf)
{
    // The reference taken here ends with the function and the result is a bare pointer, so the
    // caller must keep intf alive while using it.
    const Ref<IGetObject> g = query<IGetObject>(intf);
    return g ? g->GetObject() : nullptr;
}

TObject *FindOwnerObjectOfClass(const Ref<ITreeItem> &item, const MetaClass &aClass)
{
    if (!item) return nullptr;
    Ref<IInterface> owner = item->GetOwner();
    // Ends at a null owner or at one without IHasOwner; each owner is tested before the climb goes
    // past it.
    while (owner) {
        if (ImplementsObjectOfClass(owner.get(), aClass)) return GetImplementingObject(owner.get());
        const Ref<IHasOwner> next = query<IHasOwner>(owner);
        if (!next) break;
        owner = next->GetOwner();
    }
    return nullptr;
}

Ref<ITreeItemList> GetOwnerList(const Ref<ITreeItem> &item)
{
    return item ? query<ITreeItemList>(item->GetOwner()) : Ref<ITreeItemList>();
}

Ref<ITreeItem> GetParent(const Ref<ITreeItem> &item)
{
    const Ref<ITreeItemList> list = GetOwnerList(item);
    // A root list is owned by the tree, which is not an ITreeItem, so the query gives null there.
    return list ? query<ITreeItem>(list->GetOwner()) : Ref<ITreeItem>();
}

int IndexInOwner(const Ref<ITreeItem> &item)
{
    const Ref<ITreeItemList> list = GetOwnerList(item);
    return list ? list->IndexOf(item) : -1;
}

bool SameItem(const Ref<ITreeItem> &a, const Ref<ITreeItem> &b)
{
    if (a.get() == b.get()) return true;
    if (!a || !b) return false;
    // Compares the implementing objects first, since one item may be reached through different
    // interface pointers; sameObject decides only when a has no object.
    TObject *oa = a->GetObject();
    return oa ? oa == b->GetObject() : sameObject(a.get(), b.get());
}

bool IsAncestor(const Ref<ITreeItem> &item, const Ref<ITreeItem> &ancestor, bool recursive)
{
    if (!ancestor) return false;
    for (Ref<ITreeItem> p = GetParent(item); p; p = GetParent(p)) {
        if (SameItem(p, ancestor)) return true;
        if (!recursive) break;
    }
    return false;
}

namespace {
Ref<ITreeItem> lastOf(const Ref<ITreeItemList> &list)
{
    if (!list) return {};
    const int n = list->Count();
    return n > 0 ? list->GetItem(n - 1) : Ref<ITreeItem>();
}

// Follows the last child at each level; an item without children comes back itself, and null stays
// null.
Ref<ITreeItem> descendToLast(Ref<ITreeItem> item)
{
    while (item) {
        Ref<ITreeItem> last = lastOf(item->GetChildList());
        if (!last) break;
        item = std::move(last);
    }
    return item;
}

// Runs a removal with the list's ownership switched off, so that the
// entry keeps its owner and subtree; the flag comes back in every case.
template <class F>
void withoutOwnership(const Ref<ITreeItemList> &list, F &&remove)
{
    const bool owns = list->GetOwnsObjects();
    list->SetOwnsObjects(false);
    try {
        remove();
    } catch (...) {
        list->SetOwnsObjects(owns);
        throw;
    }
    list->SetOwnsObjects(owns);
}
} // namespace

Ref<ITreeItem> TTreeImplement::GetFirst(const Ref<ITree> &tree)
{
    const Ref<ITreeItemList> root = tree ? tree->GetItems() : Ref<ITreeItemList>();
    return root && root->Count() > 0 ? root->GetItem(0) : Ref<ITreeItem>();
}

Ref<ITreeItem> TTreeImplement::GetLast(const Ref<ITree> &tree)
{
    return descendToLast(lastOf(tree ? tree->GetItems() : Ref<ITreeItemList>()));
}

Ref<ITreeItem> TTreeImplement::GetLastDescendant(const Ref<ITreeItem> &item)
{
    if (!item) return {};
    // Starts at the last child, not at item, so that a childless item gives null instead of
    // itself.
    return descendToLast(lastOf(item->GetChildList()));
}

Ref<ITreeItem> TTreeImplement::GetNext(const Ref<ITree> &tree, const Ref<ITreeItem> &item, bool descendFirst)
{
    // A given tree without root items ends the walk at once, whatever item is; a null tree skips
    // this test.
    if (tree) {
        const Ref<ITreeItemList> root = tree->GetItems();
        if (!root || root->Count() == 0) return {};
    }
    if (!item) return GetFirst(tree);
    // With descendFirst false the whole subtree of item is passed over.
    if (descendFirst) {
        const Ref<ITreeItemList> children = item->GetChildList();
        if (children && children->Count() > 0) return children->GetItem(0);
    }
    Ref<ITreeItem> current = item;
    // With root items A and D, and B and C below A: C has no next sibling, so the climb reaches A
    // at index 0, and 0 + 1 < 2 gives D. After D the root list's owner is no item, and the result
    // is null.
    while (current) {
        const Ref<ITreeItemList> list = GetOwnerList(current);
        if (!list) return {};
        const int i = list->IndexOf(current);
        if (i >= 0 && i + 1 < list->Count()) return list->GetItem(i + 1);
        // Climb; the tree above the root list ends the walk.
        current = query<ITreeItem>(list->GetOwner());
    }
    return {};
}

// Mirrors GetNext: the item before a sibling's successor is the deepest last item below that
// sibling, or the sibling itself when it has no children. A first child leads to its parent, a
// first root item to null.
Ref<ITreeItem> TTreeImplement::GetPrevious(const Ref<ITree> &, const Ref<ITreeItem> &item)
{
    const Ref<ITreeItemList> list = GetOwnerList(item);
    if (!list) return {};
    const int i = list->IndexOf(item);
    if (i > 0) {
        const Ref<ITreeItem> sibling = list->GetItem(i - 1);
        Ref<ITreeItem> last = GetLastDescendant(sibling);
        return last ? last : sibling;
    }
    return query<ITreeItem>(list->GetOwner());
}

Ref<ITreeItem> TTreeImplement::GetNextSibling(const Ref<ITreeItem> &item)
{
    const Ref<ITreeItemList> list = GetOwnerList(item);
    if (!list) return {};
    const int i = list->IndexOf(item);
    // Without the test for i >= 0, an item not found (-1) would give the entry at index 0.
    return i >= 0 && i + 1 < list->Count() ? list->GetItem(i + 1) : Ref<ITreeItem>();
}

Ref<ITreeItem> TTreeImplement::GetPrevSibling(const Ref<ITreeItem> &item)
{
    const Ref<ITreeItemList> list = GetOwnerList(item);
    if (!list) return {};
    const int i = list->IndexOf(item);
    return i > 0 ? list->GetItem(i - 1) : Ref<ITreeItem>();
}

Ref<ITreeItem> TTreeImplement::GetNextNode(const Ref<ITreeItem> &item)
{
    if (!item) return {};
    if (item->HasChildren()) return item->GetChildList()->GetItem(0);
    return GetNextSibling(item);
}

void TTreeImplement::InsertBefore(const Ref<ITreeItem> &newItem, const Ref<ITreeItem> &before)
{
    const Ref<ITreeItemList> list = GetOwnerList(before);
    if (!list) return;
    const int i = list->IndexOf(before);
    // Does nothing when the owner list does not contain before.
    if (i >= 0) list->Insert(i, newItem);
}

void TTreeImplement::MoveItems(const Ref<ITreeItemList> &source, const Ref<ITreeItemList> &target, int index,
                               bool resolveLinks)
{
    if (!source || !target) return;
    // The entries as they stand: source may be target and change meanwhile.
    std::vector<Ref<ITreeItem>> entries;
    entries.reserve(std::size_t(source->Count()));
    for (int i = 0; i < source->Count(); ++i) entries.push_back(source->GetItem(i));

    const bool reorder = sameObject(source.get(), target.get());
    const Ref<ITreeItem> targetOwner = query<ITreeItem>(target->GetOwner());

    // Taken by value, so that a clone can replace it without touching the saved entries.
    for (Ref<ITreeItem> entry : entries) {
        if (!entry) continue;
        bool cloned = false;
        if (resolveLinks) {
            if (const Ref<ISlideShowClone> clonable = query<ISlideShowClone>(entry)) {
                // An entry that cannot be cloned, or whose clone is no ITreeItem, is moved like
                // the others. A clone skips the cycle test and the detaching below.
                if (Ref<ITreeItem> copy = query<ITreeItem>(clonable->CloneAsInterface())) {
                    entry = std::move(copy);
                    cloned = true;
                }
            }
        }
        if (!cloned) {
            // An item put below itself would form a cycle: leave it where it is.
            if (targetOwner && (SameItem(entry, targetOwner) || IsAncestor(targetOwner, entry, true))) continue;

            // The owner can differ from source, as source may list items that another list owns.
            const Ref<ITreeItemList> owner = GetOwnerList(entry);
            const bool ownedByTarget = owner && sameObject(owner.get(), target.get());
            if (reorder || ownedByTarget) {
                const int at = target->IndexOf(entry);
                if (at >= 0) {
                    withoutOwnership(target, [&] { target->Delete(at); });
                    // Taking out an entry ahead of the insertion point shifts that point down by
                    // one. Say target owns A, B, C, D, source lists A and B, and index is 3:
                    // removing A makes it 2, A goes in after C and index is 3 again; B does the
                    // same, giving C, A, B, D.
                    if (index != -1 && at < index) --index;
                }
            } else if (owner && !sameObject(owner.get(), source.get())) {
                // A third list owns the entry, so it is detached there before target takes it.
                withoutOwnership(owner, [&] { owner->Remove(entry); });
            }
        }
        // An index at or past the end appends as well, and is then set to the new count so that
        // the next entry follows this one. An index of -1 stays as it is.
        if (index == -1 || index >= target->Count()) {
            target->Add(entry);
            if (index != -1) index = target->Count();
        } else {
            target->Insert(index, entry);
            ++index;
        }
    }
}

bool TITreeEnumerator::MoveNext()
{
    // A null current_ means both "not begun" and "finished"; the flag tells them apart. Without
    // it, GetNext with a null item would start again at the first root item.
    if (!started_) {
        started_ = true;
        current_ = TTreeImplement::GetFirst(tree_);
        return bool(current_);
    }
    if (!current_) return false;
    current_ = TTreeImplement::GetNext(tree_, current_, true);
    return bool(current_);
}

} // namespace lumivox
