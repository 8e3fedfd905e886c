#include "core/settings/PropertyImp.h"

#include "core/base/CoreStrings.h"
#include "core/object/InterfaceFactoryInt.h"
#include "core/stream/VQFStreamTools.h"

#include <memory>

namespace lumivox {

TCustomProperty::TCustomProperty() : ChangeNotifier(getInterface<IChangeNotifier>()) {}

HResult TCustomProperty::queryInterface(const Guid &iid, void **obj)
{
    if (iid == IVQFStreamable::iid) {
        *obj = static_cast<IVQFStreamable *>(static_cast<IProperty *>(this));
        addRef();
        return S_OK;
    }
    return Implements::queryInterface(iid, obj);
}

bool TCustomProperty::declaresInterface(const Guid &iid)
{
    return iid == IVQFStreamable::iid || Implements::declaresInterface(iid);
}

bool TCustomProperty::LoadFromStream(IVQFStream *)
{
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
    TObject *obj = classType().newInstance();
    auto *prop = dynamic_cast<TCustomProperty *>(obj);
    if (!prop) {
        if (obj) obj->free();
        throw Exception(CoreStrings::Translate(CoreStrings::AbstractMethod));
    }
    // Counted from here on, whatever the class's default: nobody else owns it.
    prop->GetCountedInterface().detach();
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
    throw Exception(CoreStrings::Translate(CoreStrings::AbstractMethod));
}

// --- TProperty -------------------------------------------------------------

namespace {
struct HeaderDeleter {
    void operator()(TPropertyHeader *h) const { h->free(); }
};
using HeaderPtr = std::unique_ptr<TPropertyHeader, HeaderDeleter>;

HeaderPtr makeHeader(const MetaClass &cls)
{
    TObject *obj = cls.newInstance();
    if (auto *h = dynamic_cast<TPropertyHeader *>(obj)) return HeaderPtr(h);
    if (obj) obj->free();
    return HeaderPtr(create<TPropertyHeader>());
}
} // namespace

bool TProperty::SaveToStream(IVQFStream *stream)
{
    const HeaderPtr header = makeHeader(HeaderClass());
    FillHeader(*header);
    return WriteHeader(stream, *header) && WriteData(stream, *header);
}

bool TProperty::LoadFromStream(IVQFStream *stream)
{
    const HeaderPtr header = makeHeader(HeaderClass());
    return ReadHeader(stream, *header) && ReadData(stream, *header);
}

bool TProperty::WriteHeader(IVQFStream *stream, TPropertyHeader &header)
{
    return WriteSubChunkGuarded(stream, [&] { stream->WriteInteger(header.Version); });
}

bool TProperty::ReadHeader(IVQFStream *stream, TPropertyHeader &header)
{
    return ReadSubChunkGuarded(stream, [&] { stream->ReadInteger(header.Version); });
}

} // namespace lumivox
