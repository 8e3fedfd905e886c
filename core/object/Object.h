#pragma once

#include "core/object/Guid.h"
#include "core/object/ModuleHandle.h"

#include <QString>
#include <memory>
#include <type_traits>
#include <utility>

namespace lumivox {

class TObject;
struct IInterface;

// Run-time class information: the class name that stored files and
// registries use (compared without regard to case), the parent class, a
// virtual constructor and the interfaces the class declares.
class LV_EXPORT MetaClass {
public:
    using Constructor = TObject *(*)();
    using Declares = bool (*)(const Guid &);

    MetaClass(const char *name, const MetaClass *parent, Constructor ctor, Declares declares,
              ModuleHandle module);
    virtual ~MetaClass() = default;
    MetaClass(const MetaClass &) = delete;
    MetaClass &operator=(const MetaClass &) = delete;

    QString className() const { return name_; }
    const MetaClass *parent() const { return parent_; }
    // True for the class itself and every class derived from base.
    bool inheritsFrom(const MetaClass &base) const;
    bool nameIs(const QString &name) const;
    // The virtual constructor; null for classes without a default constructor.
    TObject *newInstance() const { return ctor_ ? ctor_() : nullptr; }
    bool canCreate() const { return ctor_ != nullptr; }
    bool declaresInterface(const Guid &iid) const { return declares_ && declares_(iid); }
    // The module whose code defines the class.
    ModuleHandle module() const { return module_; }

private:
    QString name_;
    const MetaClass *parent_;
    Constructor ctor_;
    Declares declares_;
    ModuleHandle module_;
};

// Creates an object and runs its after-construction step (the counting
// bases drop or keep the construction reference there). Use this, or
// make<T>() for counted hand-outs, instead of plain new.
template <class T, class... A>
T *create(A &&...args)
{
    T *p = new T(std::forward<A>(args)...);
    p->afterConstruction();
    return p;
}

namespace detail {
template <class T>
TObject *constructorOf()
{
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        return create<T>();
    else
        return nullptr;
}
template <class T>
bool declaresOf(const Guid &iid)
{
    return T::declaresInterface(iid);
}
template <class T>
constexpr MetaClass::Constructor ctorPtr()
{
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        return &constructorOf<T>;
    else
        return nullptr;
}
} // namespace detail

// Declares the run-time class of Self with MetaParent as its parent class.
// The metaclass type comes from the parent (MetaParent::Meta<Self>), so a
// hierarchy with class functions supplies its own Meta template.
#define LV_CLASS(Self, MetaParent) LV_CLASS_META(Self, MetaParent, MetaParent)

// As LV_CLASS, with the Meta template taken from MetaOwner (a hierarchy's
// root class names itself here to bring in its own metaclass type).
#define LV_CLASS_META(Self, MetaParent, MetaOwner)                                               \
public:                                                                                          \
    static const typename MetaOwner::template Meta<Self> &staticClass()                          \
    {                                                                                            \
        static const typename MetaOwner::template Meta<Self> meta(#Self, &MetaParent::staticClass()); \
        return meta;                                                                             \
    }                                                                                            \
    const ::lumivox::MetaClass &classType() const override { return staticClass(); }             \
                                                                                                 \
private:

// The root of the class tree.
class LV_EXPORT TObject {
public:
    // The metaclass of a class derived from TObject.
    template <class T, class Base = MetaClass>
    class Meta : public Base {
    public:
        Meta(const char *name, const MetaClass *parent)
            : Base(name, parent, detail::ctorPtr<T>(), &detail::declaresOf<T>,
                   thisModuleHandle())
        {
        }
    };

    TObject() = default;
    virtual ~TObject();
    TObject(const TObject &) = delete;
    TObject &operator=(const TObject &) = delete;

    static const MetaClass &staticClass();
    virtual const MetaClass &classType() const { return staticClass(); }
    QString className() const { return classType().className(); }
    bool inheritsFrom(const MetaClass &base) const { return classType().inheritsFrom(base); }
    static bool declaresInterface(const Guid &) { return false; }

    // The object's IInterface when it is a counted object, else null.
    virtual IInterface *objectInterface() { return nullptr; }

    // Called by create<T>() once the constructors have run.
    virtual void afterConstruction() {}
    // Called by free() before the destructor; may throw to veto destruction.
    virtual void beforeDestruction() {}
    // Called when a holder that cannot report (a destructor) gives the object
    // up while references are still out: from then on those references own
    // it and the last one destroys it. Nothing for objects without a count.
    virtual void handOverToReferences() {}

    // Destroys the object unless beforeDestruction() vetoes (throws); a
    // vetoed object stays alive and usable.
    void free();
};

// Free and clear an owning pointer (nothing for null).
template <class T>
void freeAndNil(T *&p)
{
    if (T *q = std::exchange(p, nullptr)) q->free();
}

// Frees obj where a failure cannot be passed on (destructors, clean-up after
// an error): an object that refuses because references are still out is
// handed over to them (the last one destroys it) and the refusal is logged.
// Never throws.
void freeQuietly(TObject *obj) noexcept;

// freeAndNil for holders that cannot report; p is null afterwards.
template <class T>
void freeQuietlyAndNil(T *&p) noexcept
{
    freeQuietly(std::exchange(p, nullptr));
}

// Frees an owner-held object when its holder goes (for std::unique_ptr). A
// unique_ptr cannot pass on the destroy veto, so the deleter frees quietly.
struct TObjectDeleter {
    void operator()(TObject *obj) const noexcept;
};
template <class T>
using OwnedPtr = std::unique_ptr<T, TObjectDeleter>;

// Makes an object through meta's virtual constructor and answers it as a T;
// null when the class cannot be made or its objects are not Ts (the object
// made is freed again).
template <class T>
T *newInstanceOf(const MetaClass &meta)
{
    TObject *obj = meta.newInstance();
    if (!obj) return nullptr;
    if (T *t = dynamic_cast<T *>(obj)) return t;
    freeQuietly(obj);
    return nullptr;
}

template <class T>
bool isInstanceOf(const TObject *obj)
{
    return obj && obj->inheritsFrom(T::staticClass());
}

} // namespace lumivox
