// Walks any input as a container: the header when the input starts with
// "VLMF" (headerless data otherwise), every chunk, nested chunks, nested
// containers, sub-chunks to any depth and every value kind. A damaged
// input must end in the documented errors: never a crash, a hang, a leak
// or an allocation larger than the input. After each block the walk must
// stand exactly behind it.
//
// Run with a scratch corpus first and the golden files as seeds:
//   VQFStreamFuzz corpus/ tests/data/containers
#include "core/object/ClassRegistry.h"
#include "core/object/InterfaceFactoryInt.h"
#include "core/settings/PropertyImp.h"
#include "core/object/Units.h"
#include "core/stream/VQFStream.h"
#include "core/stream/VQFStreamTools.h"

#include <QLoggingCategory>

#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace lumivox;

namespace {

void check(bool ok)
{
    if (!ok) std::abort();
}

constexpr int MaxDepth = 48;

// An object that the interface-object reader can make: it reads integers
// while its sub-chunk has data.
constexpr Guid FuzzIdent = "{5D6A1C1E-0B9D-4C59-8E0E-1B7B2E0C0A01}"_guid;

class TFuzzObject : public Implements<TInterfaceImp, IVQFStreamable, IInterfaceIdent> {
public:
    Guid GetIdent() override { return FuzzIdent; }
    bool SaveToStream(IVQFStream *) override { return true; }
    bool LoadFromStream(IVQFStream *s) override
    {
        while (!s->EndOfSubChunk()) s->ReadIntegerValue();
        return true;
    }
};

class TFuzzObjectMaker : public Implements<TInterfaceImp, ICreator, IInterfaceIdent> {
public:
    Guid GetIdent() override { return FuzzIdent; }
    Ref<IInterface> CreateInstance() override { return Ref<IInterface>(make<TFuzzObject>()); }
};

// Whether the next four bytes are tag; the position stays.
bool peekTag(TVQFStream &s, const char *tag)
{
    if (s.GetSize() - s.GetPosition() < 4) return false;
    char bytes[4];
    s.ReadBuffer(bytes, 4);
    s.SeekRelative(-4);
    return std::memcmp(bytes, tag, 4) == 0;
}

void walkContainer(TVQFStream &s, int depth);
void walkChunk(TVQFStream &s, int depth);

// The values of one sub-chunk, kinds taken in turn from `kind` on, until
// the sub-chunk has no data left. Every kind consumes at least one byte or
// raises, so the loop ends.
void walkSubChunk(TVQFStream &s, std::uint32_t kind, int depth)
{
    const std::int64_t start = s.GetPosition();
    const std::int32_t length = s.BeginReadSubChunk();
    check(length >= 0 && start + 4 + length <= s.GetSize());
    while (!s.EndOfSubChunk()) {
        switch (kind++ % 17) {
        case 0: s.ReadAnsiStringValue(); break;
        case 1: s.ReadWideStringValue(); break;
        case 2: s.ReadBooleanValue(); break;
        case 3: s.ReadByteValue(); break;
        case 4: s.ReadWordValue(); break;
        case 5: s.ReadIntegerValue(); break;
        case 6: s.ReadCardinalValue(); break;
        case 7: s.ReadInt64Value(); break;
        case 8: s.ReadSingleValue(); break;
        case 9: s.ReadDoubleValue(); break;
        case 10: s.ReadExtendedValue(); break;
        case 11: s.ReadClassValue(); break;
        case 12: {
            Guid g;
            ReadGUID(&s, g);
            break;
        }
        case 13: {
            std::uint8_t raw[3];
            s.ReadBuffer(raw, 3);
            break;
        }
        case 14:
            if (depth < MaxDepth) walkSubChunk(s, kind, depth + 1);
            else s.ReadByteValue();
            break;
        case 15: {
            Ref<IInterface> obj;
            LoadInterfaceObject(&s, obj);
            break;
        }
        case 16:
            if (depth < MaxDepth && peekTag(s, "CHNK")) walkChunk(s, depth + 1);
            else s.ReadFloat64Value();
            break;
        }
    }
    s.EndReadSubChunk();
    check(s.GetPosition() == start + 4 + length);
}

// One chunk: a nested container when its content starts with one, then
// nested chunks and sub-chunks until the chunk has no data left.
void walkChunk(TVQFStream &s, int depth)
{
    const std::int64_t start = s.GetPosition();
    TVQFChunkHeader h;
    s.BeginReadChunk(h);
    check(h.Size >= 12 && start + h.Size <= s.GetSize());
    if (depth < MaxDepth && peekTag(s, "VLMF")) {
        if (Ref<IVQFStream> nested = s.OpenEmbeddedStream(VQFEmbedded::Read, false)) {
            walkContainer(*dynamic_cast<TVQFStream *>(nested.get()), depth + 1);
            const std::int64_t before = s.GetPosition();
            s.CloseEmbeddedStream(nested.get());
            check(s.GetPosition() >= before);
        }
    }
    while (!s.EndOfChunk()) {
        if (depth < MaxDepth && peekTag(s, "CHNK"))
            walkChunk(s, depth + 1);
        else
            walkSubChunk(s, std::uint32_t(h.Id), depth + 1);
    }
    s.EndReadChunk();
    check(s.GetPosition() == start + h.Size);
}

void walkContainer(TVQFStream &s, int depth)
{
    check(s.GetPosition() >= 0);
    while (!s.EndOfStream()) walkChunk(s, depth);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("lumivox.*=false"));
    static UnitList units;
    units.append(coreUnits());
    units.initialize();
    RegisterClass(TPropertyHeader::staticClass());
    GetPluginInterfaceFactory()->RegisterSingleton(IInterfaceIdent::iid, make<TFuzzObjectMaker>(), thisModuleHandle());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > (1u << 20)) return 0;
    TMemoryStream memory;
    memory.WriteBuffer(data, std::int32_t(size));
    memory.SetPosition(0);
    const bool headed = size >= 4 && std::memcmp(data, "VLMF", 4) == 0;
    TVQFStream *s = nullptr;
    try {
        s = create<TVQFStream>(&memory, headed ? VQFMode::Read : VQFMode::Headerless);
        walkContainer(*s, 0);
    } catch (const Exception &) {
        // EVQFError or the read error: the documented ends of a damaged input.
    }
    if (s) s->free();
    // Reading never changes the data.
    check(memory.GetSize() == std::int64_t(size));
    check(size == 0 || std::memcmp(memory.Memory(), data, size) == 0);
    return 0;
}
