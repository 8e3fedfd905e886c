/*
 * Adds events, grouped updates and owner links to the plain list. Each changing method lets
 * TObjectList do the work and then reports through a virtual method such as Added() or Replaced(),
 * which ends in Changed(); deletions are reported beforehand. Between BeginUpdate() and the
 * matching EndUpdate() these reports only set changed_, and one OnChange follows at the end.
 * TOwnerList uses the attach and delete steps to set and clear the owner of its items.
 */
#include "core/object/ObjectListEvent.h"

namespace lumivox {

TObjectListEvent::TObjectListEvent(bool ownsObjects)
{
    OwnsObjects = ownsObjects;
    setCountedBeforeConstructionEnds(false);
    // A virtual call made in a constructor runs this class's version, even when a derived class
    // overrides InitEvents().
    InitEvents();
}

void TObjectListEvent::InitEvents()
{
    updateCount_ = 0;
    changed_ = false;
    OnChange = nullptr;
    OnAdded = nullptr;
    OnDeleting = nullptr;
    OnReplaced = nullptr;
}

void TObjectListEvent::clearEvents()
{
    // InitEvents() leaves the attach and update handlers alone, so they are cleared separately
    // here.
    InitEvents();
    OnItemAttached = nullptr;
    OnBeginUpdate = nullptr;
    OnEndUpdate = nullptr;
}

void TObjectListEvent::Changed()
{
    if (updateCount_ == 0 && OnChange) OnChange(this);
    changed_ = true;
}

void TObjectListEvent::Added(int index)
{
    if (updateCount_ == 0 && OnAdded) OnAdded(this, index);
    Changed();
}

void TObjectListEvent::Deleting(int index)
{
    if (updateCount_ == 0 && OnDeleting) OnDeleting(this, index);
    Changed();
}

void TObjectListEvent::Replaced(int index)
{
    if (updateCount_ == 0 && OnReplaced) OnReplaced(this, index);
    Changed();
}

// Unlike the other reports this one ignores updateCount_, since the owner link has to be made
// during an update as well.
void TObjectListEvent::ItemAttached(int index)
{
    if (OnItemAttached) OnItemAttached(this, index);
}

void TObjectListEvent::BeginUpdate()
{
    if (updateCount_ == 0) {
        if (OnBeginUpdate) OnBeginUpdate(this);
        changed_ = false;
    }
    ++updateCount_;
}

// Calls nest: after two BeginUpdate() calls and three Add() calls, the first EndUpdate() just
// lowers the count to 1, and the second fires OnEndUpdate and then a single OnChange. A call
// without a matching BeginUpdate() does nothing.
void TObjectListEvent::EndUpdate()
{
    if (updateCount_ <= 0) return;
    if (--updateCount_ > 0) return;
    if (OnEndUpdate) OnEndUpdate(this);
    if (changed_) {
        // The count is already 0 here, so this fires OnChange; it also sets changed_ again, hence
        // the reset after it.
        Changed();
        changed_ = false;
    }
}

bool TObjectListEvent::Supports(const Guid &iid)
{
    void *obj = nullptr;
    if (queryInterface(iid, &obj) != S_OK) return false;
    // The successful query took a reference, which is given back at once because just the answer
    // matters.
    release();
    return true;
}

Ref<IInterface> TObjectListEvent::GetCountedInterface()
{
    switchToCounted();
    return Ref<IInterface>(identity());
}

int TObjectListEvent::Add(TObject *obj)
{
    const int index = TObjectList::Add(obj);
    // Attaching comes first so that an OnAdded handler already sees the item with its owner set.
    ItemAttached(index);
    Added(index);
    return index;
}

void TObjectListEvent::Insert(int index, TObject *obj)
{
    TObjectList::Insert(index, obj);
    ItemAttached(index);
    Added(index);
}

void TObjectListEvent::SetItem(int index, TObject *obj)
{
    TObjectList::SetItem(index, obj);
    ItemAttached(index);
    Replaced(index);
}

void TObjectListEvent::Delete(int index)
{
    // The index is checked before the report, so a bad one throws without firing OnDeleting;
    // handlers still find the item at its index.
    checkIndex(index, Count());
    Deleting(index);
    TObjectList::Delete(index);
}

int TObjectListEvent::Remove(TObject *obj)
{
    // An object that is not in the list is not reported.
    const int index = IndexOf(obj);
    if (index < 0) return -1;
    Deleting(index);
    TObjectList::Delete(index);
    return index;
}

void TObjectListEvent::Move(int from, int to)
{
    TObjectList::Move(from, to);
    Changed();
}

void TObjectListEvent::Clear()
{
    BeginUpdate();
    try {
        clearItems();
    } catch (...) {
        // Some items may be gone already, so the change is reported and the update closed before
        // the exception goes on; otherwise updateCount_ would stay raised and silence later
        // events.
        Changed();
        EndUpdate();
        throw;
    }
    Changed();
    EndUpdate();
}

void TObjectListEvent::beforeDestruction()
{
    // No event fires for the items deleted while the list goes.
    clearEvents();
    CountedObject<TObjectList>::beforeDestruction();
}

void TOwnerList::ItemAttached(int index)
{
    TObjectListEvent::ItemAttached(index);
    if (!OwnsObjects) return;
    if (auto owned = queryObject<IHasOwner>(GetItem(index))) owned->SetOwner(Ref<IInterface>(identity()));
}

void TOwnerList::ItemDetaching(TObject *item)
{
    if (!OwnsObjects) return;
    if (auto owned = queryObject<IHasOwner>(item)) owned->SetOwner(nullptr);
}

void TOwnerList::Notify(TObject *obj, TListNotification action)
{
    // The owner is cleared while the item still exists; the call below may free it.
    if (action == TListNotification::Deleted && obj) ItemDetaching(obj);
    TObjectListEvent::Notify(obj, action);
}

void TOwnerList::beforeDestruction()
{
    clearEvents();
    // Items give their owner references back before the count is checked.
    clearItems();
    TObjectListEvent::beforeDestruction();
}

} // namespace lumivox
