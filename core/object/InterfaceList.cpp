/*
 * Implements a list of counted references whose access to the vector is guarded by one mutex.
 * First and Remove do not lock themselves but rely on the methods they call.
 */
#include "core/object/InterfaceList.h"

namespace lumivox {

// Reads no shared state: the caller holds the lock and passes the size in. limit is exclusive, and
// a negative index throws too.
void TInterfaceList::checkIndex(int index, int limit) const
{
    if (index < 0 || index >= limit)
        throw Exception(CoreStrings::ListIndexOutOfBounds.arg(index));
}

Ref<IInterface> TInterfaceList::Get(int index)
{
    std::lock_guard g(lock_);
    checkIndex(index, int(items_.size()));
    return items_[std::size_t(index)];
}

int TInterfaceList::Count()
{
    std::lock_guard g(lock_);
    return int(items_.size());
}

void TInterfaceList::Put(int index, const Ref<IInterface> &item)
{
    std::lock_guard g(lock_);
    checkIndex(index, int(items_.size()));
    items_[std::size_t(index)] = item;
}

void TInterfaceList::Clear()
{
    // Declared before the guard and so destroyed after it: the references are released once the
    // mutex is free, and destructors they trigger do not run under the lock.
    std::vector<Ref<IInterface>> gone;
    std::lock_guard g(lock_);
    gone.swap(items_);
}

void TInterfaceList::Delete(int index)
{
    Ref<IInterface> gone;
    std::lock_guard g(lock_);
    checkIndex(index, int(items_.size()));
    gone = std::move(items_[std::size_t(index)]);
    items_.erase(items_.begin() + index);
}

Ref<IInterface> TInterfaceList::First()
{
    return Get(0);
}

int TInterfaceList::IndexOf(const Ref<IInterface> &item)
{
    std::lock_guard g(lock_);
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i] == item) return int(i);
    return -1;
}

int TInterfaceList::Add(const Ref<IInterface> &item)
{
    std::lock_guard g(lock_);
    items_.push_back(item);
    return int(items_.size()) - 1;
}

void TInterfaceList::Insert(int index, const Ref<IInterface> &item)
{
    std::lock_guard g(lock_);
    // One past the end is allowed: with 3 entries the limit is 4, so index 3 appends and 4 throws.
    checkIndex(index, int(items_.size()) + 1);
    items_.insert(items_.begin() + index, item);
}

Ref<IInterface> TInterfaceList::Last()
{
    std::lock_guard g(lock_);
    // An empty list gives index -1 and throws, where back() would be undefined.
    checkIndex(int(items_.size()) - 1, int(items_.size()));
    return items_.back();
}

int TInterfaceList::Remove(const Ref<IInterface> &item)
{
    const int i = IndexOf(item);
    if (i >= 0) Delete(i);
    return i;
}

} // namespace lumivox
