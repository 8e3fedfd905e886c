/*
 * Defines the list interface and its mutex-guarded implementation, which the plug-in factory uses
 * to hand out its results. Entries are Ref values, so an object stays alive at least as long as it
 * is listed.
 */
#pragma once

#include "core/object/InterfaceImp.h"

#include <mutex>
#include <vector>

namespace lumivox {

// A counted list of interface references (the platform's interface list).
struct IInterfaceList : IInterface {
    static constexpr Guid iid = "{285DEA8A-B865-11D1-AAA7-00C04FB17A72}"_guid;
    virtual Ref<IInterface> Get(int index) = 0;
    virtual int Count() = 0;
    virtual void Put(int index, const Ref<IInterface> &item) = 0;
    virtual void Clear() = 0;
    virtual void Delete(int index) = 0;
    virtual Ref<IInterface> First() = 0;
    // Answers the first match, or -1 when the item is not listed.
    virtual int IndexOf(const Ref<IInterface> &item) = 0;
    virtual int Add(const Ref<IInterface> &item) = 0;
    virtual void Insert(int index, const Ref<IInterface> &item) = 0;
    virtual Ref<IInterface> Last() = 0;
    // Removes only the first match and answers the index it had, or -1 if nothing was removed.
    virtual int Remove(const Ref<IInterface> &item) = 0;
};

class TInterfaceList : public Implements<TInterfaceImp, IInterfaceList> {
    LV_CLASS(TInterfaceList, TInterfaceImp)
public:
    Ref<IInterface> Get(int index) override;
    int Count() override;
    void Put(int index, const Ref<IInterface> &item) override;
    void Clear() override;
    void Delete(int index) override;
    Ref<IInterface> First() override;
    int IndexOf(const Ref<IInterface> &item) override;
    int Add(const Ref<IInterface> &item) override;
    void Insert(int index, const Ref<IInterface> &item) override;
    Ref<IInterface> Last() override;
    int Remove(const Ref<IInterface> &item) override;

private:
    void checkIndex(int index, int limit) const;
    // Recursive, so that code run by releasing an entry under the lock, as Put can do, may call
    // the list again on the same thread without deadlock.
    std::recursive_mutex lock_;
    std::vector<Ref<IInterface>> items_;
};

// Typed access to a list entry.
template <InterfaceType I>
Ref<I> listItemAs(IInterfaceList *list, int index)
{
    // Get throws for a bad index before any query is made.
    return query<I>(list->Get(index));
}

} // namespace lumivox
