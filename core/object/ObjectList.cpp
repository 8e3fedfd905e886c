/*
 * Keeps object pointers in a vector and reports items that enter or leave through the virtual
 * Notify(), which is also the one place where an owned item is freed. Delete, Remove, SetItem and
 * Clear end in that free when OwnsObjects is set; Extract takes an item out without it. Null
 * entries are allowed, and Add, Insert, SetItem and Delete send no notification for them.
 */
#include "core/object/ObjectList.h"
#include "core/base/Log.h"
#include "core/base/Guarded.h"

#include "core/base/CoreStrings.h"
#include "core/base/Exception.h"

namespace lumivox {

TObjectList::~TObjectList()
{
    try {
        clearItems();
    } catch (...) {
        logFailure(lcObject(), "~TObjectList");
    }
}

void TObjectList::checkIndex(int index, int limit) const
{
    if (index < 0 || index >= limit)
        throw Exception(CoreStrings::ListIndexOutOfBounds.arg(index));
}

TObject *TObjectList::GetItem(int index) const
{
    checkIndex(index, Count());
    return items_[std::size_t(index)];
}

void TObjectList::SetItem(int index, TObject *obj)
{
    checkIndex(index, Count());
    TObject *old = items_[std::size_t(index)];
    // Storing the same object again must stop here, or an owning list would free the object it
    // still holds.
    if (old == obj) return;
    items_[std::size_t(index)] = obj;
    if (old) Notify(old, TListNotification::Deleted);
    if (obj) Notify(obj, TListNotification::Added);
}

int TObjectList::Add(TObject *obj)
{
    items_.push_back(obj);
    if (obj) Notify(obj, TListNotification::Added);
    return Count() - 1;
}

void TObjectList::Insert(int index, TObject *obj)
{
    // The limit is one higher than elsewhere so that an insert can append: with 3 items, 0 to 3
    // are valid.
    checkIndex(index, Count() + 1);
    items_.insert(items_.begin() + index, obj);
    if (obj) Notify(obj, TListNotification::Added);
}

void TObjectList::Delete(int index)
{
    checkIndex(index, Count());
    TObject *obj = items_[std::size_t(index)];
    // The item leaves the vector before Notify() may free it, so code run by that free no longer
    // finds it here.
    items_.erase(items_.begin() + index);
    if (obj) Notify(obj, TListNotification::Deleted);
}

int TObjectList::Remove(TObject *obj)
{
    const int i = IndexOf(obj);
    if (i >= 0) Delete(i);
    return i;
}

TObject *TObjectList::Extract(TObject *obj)
{
    const int i = IndexOf(obj);
    if (i < 0) return nullptr;
    items_.erase(items_.begin() + i);
    Notify(obj, TListNotification::Extracted);
    return obj;
}

int TObjectList::IndexOf(const TObject *obj) const
{
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i] == obj) return int(i);
    return -1;
}

void TObjectList::Move(int from, int to)
{
    if (from == to) return;
    checkIndex(from, Count());
    checkIndex(to, Count());
    TObject *obj = items_[std::size_t(from)];
    // The target counts positions after the removal: moving 0 to 2 in A B C D gives B C A D.
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + to, obj);
}

void TObjectList::Exchange(int a, int b)
{
    checkIndex(a, Count());
    checkIndex(b, Count());
    std::swap(items_[std::size_t(a)], items_[std::size_t(b)]);
}

void TObjectList::Clear()
{
    clearItems();
}

void TObjectList::clearItems()
{
    while (!items_.empty()) Delete(Count() - 1);
}

void TObjectList::Notify(TObject *obj, TListNotification action)
{
    if (action == TListNotification::Deleted && OwnsObjects) obj->free();
}

} // namespace lumivox
