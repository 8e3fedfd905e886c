#pragma once

#include "core/base/CoreStrings.h"
#include "core/base/Exception.h"
#include "core/object/Interface.h"
#include "core/object/Object.h"
#include "core/object/RefCountTools.h"

#include <atomic>

namespace lumivox {

// The counting rule shared by every counted base: the count is 1 while the
// constructors run; afterConstruction() drops that reference for counted
// objects and keeps it for owner-held ones. free() checks the count first
// and throws "Interface wird noch referenziert! …", leaving the object alive.
template <class Base>
class CountedObject : public Base, public IInterface {
public:
    using Base::Base;

    HResult queryInterface(const Guid &iid, void **obj) override
    {
        if (iid == IInterface::iid) {
            *obj = identity();
            addRef();
            return S_OK;
        }
        *obj = nullptr;
        return E_NOINTERFACE;
    }
    std::int32_t addRef() override { return LockedIncrement(refCount_); }
    // Adds a reference unless the count already reached 0, that is unless
    // the object is being destroyed; for threads that find a counted object
    // through a plain pointer.
    bool tryAddRef()
    {
        std::int32_t c = refCount_.load(std::memory_order_acquire);
        while (c > 0)
            if (refCount_.compare_exchange_weak(c, c + 1, std::memory_order_acq_rel)) return true;
        return false;
    }
    std::int32_t release() override
    {
        const std::int32_t r = LockedDecrement(refCount_);
        if (r == 0) delete this;
        return r;
    }

    IInterface *identity() { return static_cast<IInterface *>(this); }
    IInterface *objectInterface() override { return identity(); }
    std::int32_t refCount() const { return refCount_.load(std::memory_order_acquire); }
    bool isCounted() const { return counted_; }
    static bool declaresInterface(const Guid &iid) { return iid == IInterface::iid || Base::declaresInterface(iid); }

    void afterConstruction() override
    {
        Base::afterConstruction();
        if (counted_) LockedDecrement(refCount_);
    }
    void beforeDestruction() override
    {
        Base::beforeDestruction();
        const std::int32_t count = refCount();
        if (!destroyAllowed(count)) throw Exception(vetoMessage(count));
    }

    // An owner-held object given up while references are out becomes
    // counted: its last reference destroys it.
    void handOverToReferences() override { switchToCounted(); }

    // make<T>() hands out a counted reference: an owner-held object becomes
    // counted first.
    void prepareCountedHandOut() { switchToCounted(); }

protected:
    virtual bool destroyAllowed(std::int32_t count) const { return counted_ ? count == 0 : count == 1; }
    virtual QString vetoSeparator() const { return QStringLiteral(" "); }
    QString vetoMessage(std::int32_t count) const
    {
        return CoreStrings::InterfaceStillReferenced + QString::number(count) + vetoSeparator()
               + this->className();
    }

    // Owner-held → counted: drops the owner's reference without destroying.
    void switchToCounted()
    {
        if (counted_) return;
        counted_ = true;
        LockedDecrement(refCount_);
    }
    // Counted → owner-held: adds the owner's reference.
    void switchToOwnerHeld()
    {
        if (!counted_) return;
        counted_ = false;
        LockedIncrement(refCount_);
    }
    void setCountedBeforeConstructionEnds(bool counted) { counted_ = counted; }

private:
    std::atomic<std::int32_t> refCount_{1};
    bool counted_ = true;
};

// Delphi's Supports on an object reference.
template <InterfaceType I>
Ref<I> queryObject(TObject *obj)
{
    return obj ? query<I>(obj->objectInterface()) : Ref<I>();
}

// A list entry of Implements<>: the object also answers BaseI, a base
// interface of the listed interface Derived, through Derived's table.
template <InterfaceType Derived, InterfaceType BaseI>
    requires std::is_base_of_v<BaseI, Derived>
struct Via {};

// A list entry of Implements<>: queries for I go to another object, the
// one delegateFor() names (the object answers no I while it names none).
template <InterfaceType I>
struct Delegated {
    virtual IInterface *delegateFor(const Guid &iid) = 0;

protected:
    ~Delegated() = default;
};

namespace detail {
template <class I>
bool tryInterface(IInterface *self, void *ptr, const Guid &iid, void **obj)
{
    if (iid != I::iid) return false;
    *obj = ptr;
    self->addRef();
    return true;
}

// How one entry of the list answers a query: true when it decided (the
// result is then in hr).
template <class Entry>
struct ListEntry {
    template <class Self>
    static bool answer(Self *self, const Guid &iid, void **obj, HResult &hr)
    {
        if (!tryInterface<Entry>(self->identity(), static_cast<Entry *>(self), iid, obj)) return false;
        hr = S_OK;
        return true;
    }
    static bool declares(const Guid &iid) { return iid == Entry::iid; }
};
template <class Derived, class BaseI>
struct ListEntry<Via<Derived, BaseI>> {
    template <class Self>
    static bool answer(Self *self, const Guid &iid, void **obj, HResult &hr)
    {
        if (!tryInterface<BaseI>(self->identity(), static_cast<BaseI *>(static_cast<Derived *>(self)), iid, obj))
            return false;
        hr = S_OK;
        return true;
    }
    static bool declares(const Guid &iid) { return iid == BaseI::iid; }
};
template <class I>
struct ListEntry<Delegated<I>> {
    template <class Self>
    static bool answer(Self *self, const Guid &iid, void **obj, HResult &hr)
    {
        if (iid != I::iid) return false;
        IInterface *target = static_cast<Delegated<I> *>(self)->delegateFor(iid);
        if (target) {
            hr = target->queryInterface(iid, obj);
        } else {
            *obj = nullptr;
            hr = E_NOINTERFACE;
        }
        return true;
    }
    static bool declares(const Guid &iid) { return iid == I::iid; }
};
} // namespace detail

// Answers queryInterface for exactly the listed interfaces, chained to Base.
// An entry is an interface, Via<Derived, Base> for a base interface reached
// through a listed one, or Delegated<I> for an interface of another object.
template <class Base, class... I>
class Implements : public Base, public I... {
public:
    using Base::Base;

    HResult queryInterface(const Guid &iid, void **obj) override
    {
        HResult hr = E_NOINTERFACE;
        if ((detail::ListEntry<I>::answer(this, iid, obj, hr) || ...)) return hr;
        return Base::queryInterface(iid, obj);
    }
    std::int32_t addRef() override { return Base::addRef(); }
    std::int32_t release() override { return Base::release(); }
    static bool declaresInterface(const Guid &iid)
    {
        return (detail::ListEntry<I>::declares(iid) || ...) || Base::declaresInterface(iid);
    }
};

// The always-counted base.
class TInterfaceImp : public CountedObject<TObject> {
    LV_CLASS(TInterfaceImp, TObject)
};

// Counted objects are handed out through make<T>(), which answers a Ref.
template <class T, class... A>
Ref<T> make(A &&...args)
{
    T *p = create<T>(std::forward<A>(args)...);
    p->prepareCountedHandOut();
    return Ref<T>(p);
}

} // namespace lumivox
