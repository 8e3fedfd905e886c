/*
 * Holds the process-wide list of property sheets and moves the properties of a list to and from
 * the registry. Each property passes through a memory stream wrapped in a container stream, and
 * its bytes form one binary value named by its GUID. Saving writes nothing more after the first
 * failure, whereas loading goes on with the remaining values. Loading fills properties already in
 * the list and adds none.
 */
#include "menu/PropertySheets.h"
#include "menu/MenuLog.h"
#include "core/base/Guarded.h"

#include "menu/PropertyList.h"

#include "core/object/InterfaceFactoryInt.h"

namespace lumivox {

namespace {

Ref<IPropertyList> sheets;

template <InterfaceType I>
Ref<I> newFromFactory()
{
    const Ref<IInterfaceFactory> factory = GetInterfaceFactory();
    if (!factory) raiseInterfaceNotCreated(I::iid);
    Ref<I> obj;
    factory->GetAsFromModule(I::iid, obj.put(), thisModuleHandle());
    return obj;
}

Ref<IVQFStream> openContainer(IStream *stream, std::uint8_t mode)
{
    Ref<IVQFStream> container = newFromFactory<IVQFStream>();
    container->Open(Ref<IStream>(stream), mode);
    return container;
}

Guid idOf(IProperty *property)
{
    const Ref<IPropertyID> id = query<IPropertyID>(property);
    return id ? id->GetID() : Guid{};
}

} // namespace

Ref<IPropertyList> GetPropertySheets()
{
    if (!sheets) sheets = Ref<IPropertyList>(make<TPropertyList>());
    return sheets;
}

void FreePropertySheets()
{
    // Drops only this reference: a caller still holding the list keeps it alive, and a later
    // GetPropertySheets would start a new, empty one.
    sheets.reset();
}

bool HasPropertySheets()
{
    const Ref<IPropertyList> list = GetPropertySheets();
    for (std::int32_t i = 0; i < list->GetCount(); ++i) {
        const Ref<IGUIDList> guids = list->GetItem(i)->GetGUIDList();
        if (guids && guids->GetCount() > 0) return true;
    }
    return false;
}

bool SaveStreamableToIStream(IVQFStreamable *obj, IStream *stream, std::uint8_t mode)
{
    // The container is a temporary that lives to the end of the full expression, so the raw
    // pointer stays valid during the call.
    return obj->SaveToStream(openContainer(stream, mode).get());
}

bool LoadStreamableFromIStream(IVQFStreamable *obj, IStream *stream, std::uint8_t mode)
{
    return obj->LoadFromStream(openContainer(stream, mode).get());
}

bool SaveSheetsToRegistry(IPropertyList *list, const QString &key, HKEY root)
{
    TRegistry reg(root);
    if (!reg.OpenKey(key, true)) return false;
    bool result = true;
    for (std::int32_t i = 0; i < list->GetCount(); ++i) {
        try {
            const Ref<IMemoryStream> stream = newFromFactory<IMemoryStream>();
            const Ref<IProperty> property = list->GetItem(i);
            // Once false, result stays false: if entry 1 of 0, 1, 2 fails, entry 2 is still saved
            // to memory, but only the value of entry 0 reaches the registry.
            result = SaveStreamableToIStream(property.get(), stream.get(), VQFMode::Headerless) && result;
            if (!result) continue;
            stream->SetPosition(0);
            // QByteArray copies the bytes, so the value no longer depends on the stream's buffer.
            const QByteArray data(static_cast<const char *>(stream->GetMemory()),
                                  static_cast<qsizetype>(stream->GetSize()));
            // A value that cannot be written is a failure like a failed save.
            result = reg.WriteBinaryData(idOf(property.get()).toString(), data);
        } catch (...) {
            logFailure(lcMenu(), "SaveSheetsToRegistry");
            result = false;
        }
    }
    return result;
}

bool LoadSheetsFromRegistry(IPropertyList *list, const QString &key, HKEY root)
{
    TRegistry reg(root);
    if (!reg.OpenKeyReadOnly(key)) return false;
    bool result = true;
    for (const QString &name : reg.GetValueNames()) {
        Guid id;
        // A name that is no GUID, or a GUID without an entry, is passed over and leaves the result
        // as it was.
        if (!Guid::tryParse(name, id)) continue;
        const Ref<IProperty> property = list->FindByID(id);
        if (!property) continue;
        try {
            QByteArray data;
            if (!reg.ReadBinaryData(name, data)) {
                result = false;
                continue;
            }
            const Ref<IMemoryStream> stream = newFromFactory<IMemoryStream>();
            if (!data.isEmpty()) stream->WriteBuffer(data.constData(), static_cast<std::int32_t>(data.size()));
            // Writing left the position at the end; the load has to start at the first byte.
            stream->SetPosition(0);
            result = LoadStreamableFromIStream(property.get(), stream.get(), VQFMode::Headerless) && result;
        } catch (...) {
            logFailure(lcMenu(), "LoadSheetsFromRegistry");
            result = false;
        }
    }
    return result;
}

} // namespace lumivox
