/*
 * Gives property values their copying, cloning, resetting and notifying, built on the stream
 * methods that subclasses override. Clone and reset both create a fresh object of the same class
 * and then call Assign, so state that a class doesn't store isn't carried over. TProperty splits
 * storing into a header and data, with the header first.
 */
#include "core/settings/PropertyImp.h"

#include "core/base/CoreStrings.h"
#include "core/object/InterfaceFactoryInt.h"
#include "core/stream/VQFStreamTools.h"

#include <memory>

namespace lumivox {

TCustomProperty::TCustomProperty() : ChangeNotifier(getInterface<IChangeNotifier>()) {}

bool TCustomProperty::LoadFromStream(IVQFStream *)
{
    // The base has no state to store, which counts as success.
    return true;
}

bool TCustomProperty::SaveToStream(IVQFStream *)
{
    return true;
}

void TCustomProperty::Assign(IVQFStreamable *source)
{
    CloneStreamable(source, this);
}

Ref<TCustomProperty> TCustomProperty::newOfSameClass() const
{
    auto *prop = newInstanceOf<TCustomProperty>(classType());
    if (!prop) throw Exception(CoreStrings::AbstractMethod);
    // Counted from here on, whatever the class's default: nobody else owns it.
    prop->GetCountedInterface().detach();
    // Takes over the reference that detach() left behind without counting again; one count too
    // many would keep the object from ever being freed.
    return Ref<TCustomProperty>::attach(prop);
}

Ref<IProperty> TCustomProperty::Clone()
{
    const Ref<TCustomProperty> copy = newOfSameClass();
    copy->Assign(this);
    return Ref<IProperty>(static_cast<IProperty *>(copy.get()));
}

void TCustomProperty::ResetToDefaults()
{
    // The defaults are whatever the class's constructor sets, so a subclass needs no reset code
    // for its stored fields.
    const Ref<TCustomProperty> defaults = newOfSameClass();
    Assign(defaults.get());
}

Ref<IGUIDList> TCustomProperty::GetGUIDList()
{
    return getInterface<IGUIDList>();
}

void TCustomProperty::Changed()
{
    ChangeNotifier->Notify(0, nullptr);
}

void TCustomProperty::ChangedWith(std::int32_t event, IInterface *data)
{
    ChangeNotifier->Notify(event, data);
}

Guid TCustomProperty::GetID()
{
    throw Exception(CoreStrings::AbstractMethod);
}

// --- TProperty -------------------------------------------------------------

namespace {
struct HeaderDeleter {
    void operator()(TPropertyHeader *h) const { h->free(); }
};
using HeaderPtr = std::unique_ptr<TPropertyHeader, HeaderDeleter>;

HeaderPtr makeHeader(const MetaClass &cls)
{
    if (auto *h = newInstanceOf<TPropertyHeader>(cls)) return HeaderPtr(h);
    // A HeaderClass() that yields no TPropertyHeader falls back to the plain one, which still
    // carries the version.
    return HeaderPtr(create<TPropertyHeader>());
}
} // namespace

bool TProperty::SaveToStream(IVQFStream *stream)
{
    const HeaderPtr header = makeHeader(HeaderClass());
    FillHeader(*header);
    // Data is written only after the header succeeded.
    return WriteHeader(stream, *header) && WriteData(stream, *header);
}

bool TProperty::LoadFromStream(IVQFStream *stream)
{
    const HeaderPtr header = makeHeader(HeaderClass());
    // ReadData relies on the version just read: data saved with version 2 arrives with 2 in the
    // header, even if Version() now returns 3.
    return ReadHeader(stream, *header) && ReadData(stream, *header);
}

bool TProperty::WriteHeader(IVQFStream *stream, TPropertyHeader &header)
{
    return WriteSubChunkGuarded(stream, [&] { stream->WriteInteger(header.Version); });
}

bool TProperty::ReadHeader(IVQFStream *stream, TPropertyHeader &header)
{
    // Must read the same fields in the same order as WriteHeader writes them, so a subclass with a
    // larger header overrides both.
    return ReadSubChunkGuarded(stream, [&] { stream->ReadInteger(header.Version); });
}

} // namespace lumivox
