#pragma once

#include "core/object/Guid.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace lumivox {

using HResult = std::int32_t;
inline constexpr HResult S_OK = 0;
inline constexpr HResult E_NOINTERFACE = static_cast<HResult>(0x80004002u);

// The root of every interface: data-free, identified by a GUID, counted.
struct IInterface {
    static constexpr Guid iid = "{00000000-0000-0000-C000-000000000046}"_guid;
    virtual HResult queryInterface(const Guid &iid, void **obj) = 0;
    virtual std::int32_t addRef() = 0;
    virtual std::int32_t release() = 0;

protected:
    ~IInterface() = default;
};

template <class T>
concept InterfaceType = std::is_base_of_v<IInterface, T> && requires { T::iid; };

namespace detail {
// Implementation classes derive from IInterface more than once; their
// identity() names the one IInterface that stands for the object.
template <class T>
IInterface *toIInterface(T *p)
{
    if (p == nullptr) return nullptr;
    if constexpr (std::is_convertible_v<T *, IInterface *>)
        return static_cast<IInterface *>(p);
    else
        return p->identity();
}
} // namespace detail

// Intrusive counted reference: copy = addRef, move steals, destruction releases.
template <class T>
class Ref {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    Ref(T *p) noexcept : p_(p) { if (p_) p_->addRef(); }
    Ref(const Ref &o) noexcept : p_(o.p_) { if (p_) p_->addRef(); }
    Ref(Ref &&o) noexcept : p_(std::exchange(o.p_, nullptr)) {}

    template <class U>
        requires(!std::is_same_v<T, U> && (std::is_convertible_v<U *, T *> || std::is_same_v<T, IInterface>))
    Ref(const Ref<U> &o) noexcept : Ref(convert(o.get())) {}

    template <class U>
        requires(!std::is_same_v<T, U> && (std::is_convertible_v<U *, T *> || std::is_same_v<T, IInterface>))
    Ref(U *p) noexcept : Ref(convert(p)) {}

    ~Ref() { reset(); }

    Ref &operator=(const Ref &o) noexcept
    {
        Ref tmp(o);
        swap(tmp);
        return *this;
    }
    Ref &operator=(Ref &&o) noexcept
    {
        Ref tmp(std::move(o));
        swap(tmp);
        return *this;
    }

    // Takes over a reference that was already counted for the caller.
    static Ref attach(T *p) noexcept
    {
        Ref r;
        r.p_ = p;
        return r;
    }
    T *detach() noexcept { return std::exchange(p_, nullptr); }

    void reset() noexcept
    {
        if (T *p = std::exchange(p_, nullptr)) p->release();
    }
    // For out parameters of queryInterface and the factory's Get…As calls.
    void **put() noexcept
    {
        reset();
        return reinterpret_cast<void **>(&p_);
    }

    T *get() const noexcept { return p_; }
    T *operator->() const noexcept { return p_; }
    T &operator*() const noexcept { return *p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    void swap(Ref &o) noexcept { std::swap(p_, o.p_); }

    friend bool operator==(const Ref &a, const Ref &b) noexcept { return a.p_ == b.p_; }
    friend bool operator==(const Ref &a, std::nullptr_t) noexcept { return a.p_ == nullptr; }

private:
    template <class U>
    static T *convert(U *p)
    {
        if constexpr (std::is_convertible_v<U *, T *>)
            return static_cast<T *>(p);
        else
            return detail::toIInterface(p);
    }
    T *p_ = nullptr;
};

// Delphi's Supports: null when the object does not implement I.
template <InterfaceType I, class P>
Ref<I> query(P *p)
{
    if (p == nullptr) return {};
    void *out = nullptr;
    if (p->queryInterface(I::iid, &out) != S_OK) return {};
    return Ref<I>::attach(static_cast<I *>(out));
}
template <InterfaceType I, class P>
Ref<I> query(const Ref<P> &p) { return query<I>(p.get()); }

// Throws EIntfCastError when the object does not implement I.
[[noreturn]] void throwIntfCastError();

template <InterfaceType I, class P>
Ref<I> as(P *p)
{
    Ref<I> r = query<I>(p);
    if (!r) throwIntfCastError();
    return r;
}
template <InterfaceType I, class P>
Ref<I> as(const Ref<P> &p) { return as<I>(p.get()); }

// Whether two interface references denote the same object.
template <class A, class B>
bool sameObject(A *a, B *b)
{
    return query<IInterface>(a).get() == query<IInterface>(b).get();
}

} // namespace lumivox
