/*
 * Writes and reads GUIDs, saves objects together with the identity they are made from again, and
 * copies an object's state by way of memory. A saved object fills a sub-chunk: the GUID text of
 * its identity, then its own data. Loading reads that text, looks for a registered provider with
 * the same identity, lets it create an object and has that object read the rest. The sub-chunk is
 * closed also after an exception, so the stream can go on with what follows.
 */
#include "core/stream/VQFStreamTools.h"
#include "core/base/Log.h"
#include "core/base/Guarded.h"

#include "core/object/InterfaceFactoryInt.h"

#include <type_traits>

namespace lumivox {

namespace {
// Runs body inside an open block and closes the block also when body
// raises; the body's exception is the one that propagates.
template <class Body, class Close>
auto withinBlock(Body body, Close close)
{
    try {
        if constexpr (std::is_void_v<decltype(body())>) {
            body();
            close();
        } else {
            auto result = body();
            close();
            return result;
        }
    } catch (...) {
        try {
            close();
        } catch (...) {
            logFailure(lcStream(), "withinBlock");
        }
        throw;
    }
}

Ref<IInterfaceList> identityProviders()
{
    const Ref<IPluginInterfaceFactory> factory = GetPluginInterfaceFactory();
    if (!factory) return {};
    if (const Ref<IPluginInterfaceFactoryEx> ex = query<IPluginInterfaceFactoryEx>(factory)) {
        Ref<IInterfaceList> list = ex->GetCreatedInstancesPreferModule(IInterfaceIdent::iid, thisModuleHandle());
        const Ref<IInterfaceList> singletons = ex->GetSingletonsPreferModule(IInterfaceIdent::iid, thisModuleHandle());
        // Singletons come after the created instances, so loadTagged, which takes the first match,
        // prefers a created instance of the same identity.
        for (int i = 0; singletons && i < singletons->Count(); ++i) list->Add(singletons->Get(i));
        return list;
    }
    Ref<IInterfaceList> list = factory->GetCreatedInstances(IInterfaceIdent::iid);
    const Ref<IInterfaceList> singletons = factory->GetSingletons(IInterfaceIdent::iid);
    for (int i = 0; singletons && i < singletons->Count(); ++i) list->Add(singletons->Get(i));
    return list;
}
// The object named by the GUID text at the stream's position, loaded.
Ref<IInterface> loadTagged(IVQFStream *stream)
{
    Guid wanted;
    if (!Guid::tryParse(stream->ReadAnsiStringValue(), wanted)) return {};
    const Ref<IInterfaceList> providers = identityProviders();
    for (int i = 0; providers && i < providers->Count(); ++i) {
        const Ref<IInterfaceIdent> ident = query<IInterfaceIdent>(providers->Get(i));
        if (!ident || ident->GetIdent() != wanted) continue;
        const Ref<ICreator> creator = query<ICreator>(ident);
        // The search ends at the first match: when that provider is no ICreator, the answer is
        // null and later ones are not tried.
        if (!creator) return {};
        Ref<IInterface> obj = creator->CreateInstance();
        // The result of LoadFromStream is not passed on: the object is returned also when it
        // answers false or cannot be streamed at all.
        if (const Ref<IVQFStreamable> streamable = query<IVQFStreamable>(obj)) streamable->LoadFromStream(stream);
        return obj;
    }
    return {};
}

} // namespace

void WriteGUID(IVQFStream *stream, const Guid &guid)
{
    const auto bytes = guid.toBytes();
    stream->WriteBuffer(bytes.data(), std::int32_t(bytes.size()));
}

void ReadGUID(IVQFStream *stream, Guid &guid)
{
    std::uint8_t bytes[16];
    stream->ReadBuffer(bytes, 16);
    guid = Guid::fromBytes(bytes);
}

bool SaveInterfaceObject(IVQFStream *stream, IInterface *obj)
{
    stream->BeginWriteSubChunk();
    return withinBlock(
        [&] {
            // The identity goes first because loadTagged needs it before it has an object to read
            // the rest.
            stream->WriteAnsiString(as<IInterfaceIdent>(obj)->GetIdent().toString());
            return as<IVQFStreamable>(obj)->SaveToStream(stream);
        },
        [stream] { stream->EndWriteSubChunk(); });
}

void LoadInterfaceObject(IVQFStream *stream, Ref<IInterface> &obj)
{
    // Cleared first, so the caller holds null, not an older object, when reading raises.
    obj.reset();
    stream->BeginReadSubChunk();
    withinBlock([&] { obj = loadTagged(stream); }, [stream] { stream->EndReadSubChunk(); });
}

bool CloneStreamable(IVQFStreamable *source, IVQFStreamable *target)
{
    const Ref<IMemoryStream> memory = getInterface<IMemoryStream>();
    const Ref<IVQFStream> vqf = getInterface<IVQFStream>();
    vqf->Open(memory, VQFMode::Headerless);
    bool result = source->SaveToStream(vqf.get());
    if (result) {
        // A headerless body is read from the current position, which saving has moved, so it goes
        // back to the start.
        vqf->SeekAbsolute(0);
        result = target->LoadFromStream(vqf.get());
    }
    return result;
}

} // namespace lumivox
