/*
 * Stores tree items as plain objects in an event-reporting object list and turns them back into
 * ITreeItem when they are read. Changes go through TObjectListEvent, while Notify keeps the
 * counted references in step with the entries. Lookups first try a position remembered in the item
 * itself, then search. Letting an entry go in an owning list also takes down its subtree, which
 * can run through further lists of this class.
 */
#include "core/tree/TreeItemList.h"

#include "core/base/CoreStrings.h"
#include "core/base/Exception.h"
#include "core/base/Guarded.h"
#include "core/base/Log.h"
#include "core/tree/TreeItem.h"

namespace lumivox {

TCustomTreeItemList::TCustomTreeItemList(bool ownsObjects) : Implements(ownsObjects) {}

TCustomTreeItemList::~TCustomTreeItemList()
{
    // The base destructors would free the entries as plain objects: let go
    // of them here, without reporting to a tree that may be gone.
    guardedStep(lcObject(), "~TCustomTreeItemList", [this] {
        clearEvents();
        uncountedOwner_ = nullptr;
        clearItems();
    });
}

Ref<IInterface> TCustomTreeItemList::GetOwner()
{
    if (owner_) return owner_;
    return Ref<IInterface>(uncountedOwner_);
}

// The counted and the uncounted owner exclude each other: setting one clears the other, so
// GetOwner has one answer.
void TCustomTreeItemList::SetOwner(const Ref<IInterface> &owner)
{
    uncountedOwner_ = nullptr;
    owner_ = owner;
}

void TCustomTreeItemList::SetUncountedOwner(IInterface *owner)
{
    owner_ = nullptr;
    uncountedOwner_ = owner;
}

// Throws for a null item or one without an object, so Add, Insert and SetItem fail before the list
// changes.
TObject *TCustomTreeItemList::objectOf(const Ref<ITreeItem> &item) const
{
    TObject *obj = item ? item->GetObject() : nullptr;
    if (obj == nullptr) throw Exception(CoreStrings::InterfaceNotSupported);
    return obj;
}

Ref<ITreeItem> TCustomTreeItemList::GetItem(int index)
{
    TObject *obj = TObjectList::GetItem(index);
    if (auto *item = dynamic_cast<TCustomTreeItem *>(obj)) {
        item->setIndexHint(index);
        return Ref<ITreeItem>(static_cast<ITreeItem *>(item));
    }
    return obj ? queryObject<ITreeItem>(obj) : Ref<ITreeItem>();
}

void TCustomTreeItemList::SetItem(int index, const Ref<ITreeItem> &item)
{
    TObjectListEvent::SetItem(index, objectOf(item));
}

int TCustomTreeItemList::Add(const Ref<ITreeItem> &item)
{
    TObject *obj = objectOf(item);
    // The count before the append is the index the new entry gets: 3 entries give hint 3.
    if (auto *ti = dynamic_cast<TCustomTreeItem *>(obj)) ti->setIndexHint(TObjectList::Count());
    return TObjectListEvent::Add(obj);
}

void TCustomTreeItemList::Insert(int index, const Ref<ITreeItem> &item)
{
    TObjectListEvent::Insert(index, objectOf(item));
}

int TCustomTreeItemList::IndexOf(const Ref<ITreeItem> &item)
{
    TObject *obj = item ? item->GetObject() : nullptr;
    if (obj == nullptr) return -1;
    const auto &entries = items();
    auto *ti = dynamic_cast<TCustomTreeItem *>(obj);
    if (ti) {
        const int hint = ti->indexHint();
        // A hint may be stale, so its slot must still hold this object. With hint 4 after entry 1
        // was deleted, the item stands at 3; the check fails, and the search finds and stores 3.
        if (hint >= 0 && hint < int(entries.size()) && entries[std::size_t(hint)] == obj) return hint;
    }
    const int index = TObjectList::IndexOf(obj);
    if (ti && index >= 0) ti->setIndexHint(index);
    return index;
}

int TCustomTreeItemList::Remove(const Ref<ITreeItem> &item)
{
    const int index = IndexOf(item);
    if (index < 0) return -1;
    TObjectListEvent::Delete(index);
    return index;
}

void TCustomTreeItemList::ItemChanged(const Ref<ITreeItem> &item)
{
    const int index = IndexOf(item);
    // An item that is no longer in this list is ignored.
    if (index >= 0) Replaced(index);
}

void TCustomTreeItemList::InheritFrom(const TCustomTreeItemList &list)
{
    OwnsObjects = list.OwnsObjects;
    OnChange = list.OnChange;
    OnAdded = list.OnAdded;
    OnDeleting = list.OnDeleting;
    OnReplaced = list.OnReplaced;
    OnItemAttached = list.OnItemAttached;
}

void TCustomTreeItemList::DetachAndClear()
{
    // Events go first, so clearing the entries reports nothing to the former tree.
    clearEvents();
    SetUncountedOwner(nullptr);
    clearItems();
}

void TCustomTreeItemList::Notify(TObject *obj, TListNotification action)
{
    if (obj == nullptr) return;
    switch (action) {
    case TListNotification::Added:
        // The list's counted reference.
        if (IInterface *i = obj->objectInterface()) i->addRef();
        break;
    case TListNotification::Deleted:
        releaseEntry(obj);
        break;
    case TListNotification::Extracted:
        // The caller of Extract takes over the list's reference.
        break;
    }
}

void TCustomTreeItemList::releaseEntry(TObject *obj)
{
    // Take over the list's reference: it goes when this function ends,
    // after the owner and the subtree were let go.
    const Ref<IInterface> hold = Ref<IInterface>::attach(obj->objectInterface());
    // A non-owning list drops just its reference, so an item listed in a selection keeps its owner
    // and children.
    if (!OwnsObjects) return;
    ItemDetaching(obj);
    if (auto item = queryObject<ITreeItem>(obj)) item->FreeChildren();
}

} // namespace lumivox
