/*
 * Answers class questions by walking the chain of parent metaclasses and ends objects in two ways:
 * free() lets a veto thrown by beforeDestruction() reach its caller, while freeQuietly() catches
 * and logs it, then hands the object over. TObjectDeleter takes the second way.
 */
#include "core/object/Object.h"

#include "core/base/Guarded.h"
#include "core/base/Log.h"


namespace lumivox {

MetaClass::MetaClass(const char *name, const MetaClass *parent, Constructor ctor, Declares declares,
                     ModuleHandle module)
    : name_(QString::fromLatin1(name)), parent_(parent), ctor_(ctor), declares_(declares), module_(module)
{
}

bool MetaClass::inheritsFrom(const MetaClass &base) const
{
    for (const MetaClass *c = this; c; c = c->parent_)
        if (c == &base) return true;
    // Classes compiled into another module have their own metaclass objects.
    for (const MetaClass *c = this; c; c = c->parent_)
        if (c->nameIs(base.name_)) return true;
    return false;
}

bool MetaClass::nameIs(const QString &name) const
{
    return name_.compare(name, Qt::CaseInsensitive) == 0;
}

TObject::~TObject() = default;

const MetaClass &TObject::staticClass()
{
    static const Meta<TObject> meta("TObject", nullptr);
    return meta;
}

void TObject::free()
{
    // A throw here skips the delete, which is how a veto leaves the object intact.
    beforeDestruction();
    delete this;
}

} // namespace lumivox

namespace lumivox {

void freeQuietly(TObject *obj) noexcept
{
    // freeQuietlyAndNil() passes an empty pointer on unchecked, so null has to end here.
    if (!obj) return;
    try {
        obj->free();
        return;
    } catch (...) {
        logFailure(lcObject(), "free (the object is kept for its references)");
    }
    obj->handOverToReferences();
}

void TObjectDeleter::operator()(TObject *obj) const noexcept
{
    freeQuietly(obj);
}

} // namespace lumivox
