// Loads any input as the stored data of a show object that names a file,
// so that its metadata items are read as well (self-describing objects of a
// registered item class). A damaged input must give a failed load, never a
// crash, a hang or a leak; the object must still report the load. An input
// that loads must save again, and what it saves must load to the same
// object.
//
// Run with a scratch corpus first and the golden files as seeds:
//   SlideShowObjectLoadFuzz corpus/ fuzz/corpus/slideshow_object tests/data/slideshow
#include "core/base/StringListInt.h"
#include "core/object/InterfaceFactoryInt.h"
#include "core/object/Units.h"
#include "core/stream/VQFStream.h"
#include "slideshow/objects/MetaData.h"
#include "slideshow/objects/SlideShowObject.h"

#include <QLoggingCategory>

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace lumivox;

namespace {

void check(bool ok)
{
    if (!ok) std::abort();
}

constexpr Guid FuzzItemIdent = "{0F6C2B7E-4D11-4C55-9A3E-7E1D2C3B4A50}"_guid;

// A metadata item that keeps the integers of its sub-chunk.
class TFuzzItem : public Implements<TInterfaceImp, IMetaDataItem, IInterfaceIdent, IVQFStreamable> {
public:
    Ref<IInterfaceList> GetEntries() override { return {}; }
    bool GetPersistent() override { return true; }
    bool GetListEntries() override { return false; }
    QString GetValueText(const QString &, const QString &) override { return {}; }
    QString GetValueText2(const QString &, const QString &) override { return {}; }
    Guid GetIdent() override { return FuzzItemIdent; }
    bool SaveToStream(IVQFStream *s) override
    {
        for (std::int32_t v : values_) s->WriteInteger(v);
        return true;
    }
    bool LoadFromStream(IVQFStream *s) override
    {
        while (!s->EndOfSubChunk()) values_.push_back(s->ReadIntegerValue());
        return true;
    }

private:
    std::vector<std::int32_t> values_;
};

class TFuzzItemMaker : public Implements<TInterfaceImp, ICreator, IInterfaceIdent> {
public:
    Guid GetIdent() override { return FuzzItemIdent; }
    Ref<IInterface> CreateInstance() override { return Ref<IInterface>(make<TFuzzItem>()); }
};

class TFuzzFileObject : public Implements<TSlideShowObject, IFilenameContainer> {
    LV_CLASS(TFuzzFileObject, TSlideShowObject)
public:
    QString GetFileName() override { return QStringLiteral("fuzz.jpg"); }
    void SetFileName(const QString &) override {}
    Ref<IStringList> GetFileNames() override { return {}; }
    void ReplaceFileName(const QString &, const QString &) override {}
    Ref<IStringList> GetRawFileNames() override { return {}; }
    QString GetOtherFileName() override { return QStringLiteral("fuzz.jpg"); }
    void FileNamesChanged() override {}
    int GetContainerValue() override { return 0; }
};

struct Loaded {
    bool ok = false;
    int loads = 0;
};

Loaded load(TSlideShowObject *obj, const void *data, std::size_t size)
{
    Loaded result;
    obj->OnChange = [&](TObject *, TChangeKinds kind, std::intptr_t) { result.loads += kind == ChangeKind::Loaded; };
    TMemoryStream m;
    if (size > 0) m.WriteBuffer(data, std::int32_t(size));
    m.SetPosition(0);
    result.ok = obj->LoadFromStream(&m);
    obj->OnChange = nullptr;
    return result;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("lumivox.*=false"));
    static UnitList units;
    units.append(coreUnits());
    units.initialize();
    // Finalise the units at exit before the statics they created in their
    // initialisation are destroyed (the list's own destructor runs after).
    std::atexit([] { units.finalize(); });
    GetPluginInterfaceFactory()->RegisterSingleton(IInterfaceIdent::iid, make<TFuzzItemMaker>(), thisModuleHandle());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > (1 << 20)) return 0;
    TSlideShowObject *obj = create<TFuzzFileObject>();
    const Loaded first = load(obj, data, size);
    check(first.loads == 1);
    if (first.ok) {
        TMemoryStream saved;
        check(obj->SaveToStream(&saved));
        TSlideShowObject *again = create<TFuzzFileObject>();
        const Loaded second = load(again, saved.Memory(), std::size_t(saved.GetSize()));
        check(second.ok && second.loads == 1);
        check(again->ObjectID == obj->ObjectID && again->Enabled == obj->Enabled);
        check(again->MetaData->Items()->Count() == obj->MetaData->Items()->Count());
        again->free();
    }
    obj->free();
    return 0;
}
