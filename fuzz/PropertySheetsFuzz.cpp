// Stores any bytes in the settings hive as a value of the menu program's
// property sheets and loads the sheets from the hive, as its window does
// when it opens; the same bytes are also read as a whole stored sheet list.
// The list holds two sheets of a plug-in (a version header, a number and,
// from version 1 on, a title). Whatever the value holds and whatever its
// name, the load must end without a crash, a hang or a leak, and each sheet
// must be left in a state that it saves and loads again to the same bytes;
// so must a list that loaded.
//
// The input: byte 0 picks the value's name: 0 and 1 the sheets' GUIDs, 2
// the second in lower case without braces, any other number n the next
// n - 3 bytes as its text. The rest is the value.
//
//   PropertySheetsFuzz corpus/ fuzz/corpus/property_sheets
#include "menu/PropertyList.h"
#include "menu/PropertySheets.h"

#include "core/base/GUIDListImp.h"
#include "core/object/ChangeNotifier.h"
#include "core/object/InterfaceFactoryInt.h"
#include "core/object/Units.h"
#include "core/settings/PropertyImp.h"
#include "core/stream/StreamImp.h"
#include "core/stream/VQFStream.h"

#include "fuzz/FuzzHive.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace lumivox;

namespace {

void check(bool ok, int line = __builtin_LINE())
{
    if (ok) return;
    std::fprintf(stderr, "PropertySheetsFuzz: check in line %d failed\n", line);
    std::abort();
}

const QString Key = QStringLiteral("\\Software\\Velmorin\\Fuzz\\Sheets");
constexpr Guid IdA = "{3E8F1C52-9A0B-4D7E-8C21-6B5F0A9D4E13}"_guid;
constexpr Guid IdB = "{C4D2A9E0-1F37-4B86-A5E9-0D8C7B6F2A41}"_guid;

// A plug-in's settings sheet: version 1 added the title.
class TFuzzSheet : public TProperty {
    LV_CLASS(TFuzzSheet, TProperty)
public:
    Guid GetID() override { return Id; }
    void SetID(const Guid &id) override { Id = id; }

    Guid Id;
    std::int32_t Level = 5;
    QString Title;

protected:
    std::int32_t Version() const override { return 1; }
    bool WriteData(IVQFStream *s, TPropertyHeader &) override
    {
        s->WriteInteger(Level);
        s->WriteAnsiString(Title);
        return true;
    }
    bool ReadData(IVQFStream *s, TPropertyHeader &header) override
    {
        Level = s->ReadIntegerValue();
        if (header.Version >= 1) Title = s->ReadAnsiStringValue();
        return true;
    }
};

Ref<IPropertyList> newList()
{
    Ref<IPropertyList> list(make<TPropertyList>());
    for (const Guid &id : {IdA, IdB}) {
        const Ref<TFuzzSheet> sheet = make<TFuzzSheet>();
        sheet->Id = id;
        list->Add(Ref<IProperty>(static_cast<IProperty *>(sheet.get())));
    }
    return list;
}

QByteArray saved(IVQFStreamable *obj)
{
    const Ref<TMemoryStreamImp> stream = make<TMemoryStreamImp>();
    check(SaveStreamableToIStream(obj, stream.get(), VQFMode::Headerless));
    return QByteArray(static_cast<const char *>(stream->Memory()), qsizetype(stream->GetSize()));
}

bool load(IVQFStreamable *obj, const void *data, std::size_t size)
{
    const Ref<TMemoryStreamImp> stream = make<TMemoryStreamImp>();
    if (size > 0) stream->WriteBuffer(data, std::int32_t(size));
    stream->SetPosition(0);
    return LoadStreamableFromIStream(obj, stream.get(), VQFMode::Headerless);
}

// Saves obj; a fresh copy loads what it saved and saves the same.
void checkStoresAgain(IVQFStreamable *obj, IVQFStreamable *fresh)
{
    const QByteArray first = saved(obj);
    check(load(fresh, first.constData(), std::size_t(first.size())));
    check(saved(fresh) == first);
}

fuzz::ScratchHive *g_hive = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("lumivox.*=false"));
    static fuzz::ScratchHive hive(Key);
    g_hive = &hive;
    static UnitList units;
    units.append(coreUnits());
    units.initialize();
    // Finalised at exit before the statics made in their initialisation go.
    std::atexit([] { units.finalize(); });
    // The streams, containers, notifiers and GUID lists the programs'
    // standard registration provides.
    const Ref<IInterfaceFactory> f = GetInterfaceFactory();
    f->RegisterCreator(IMemoryStream::iid, make<TIMemoryStreamCreator>(), thisModuleHandle());
    f->RegisterCreator(IVQFStream::iid, make<TIVQFStreamCreator>(), thisModuleHandle());
    f->RegisterCreator(IChangeNotifier::iid, make<TIChangeNotifierCreator>(), thisModuleHandle());
    f->RegisterCreator(IGUIDList::iid, make<TIGUIDListCreator>(), thisModuleHandle());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1 || size > 65536) return 0;
    std::size_t used = 1;
    QString name;
    switch (data[0]) {
    case 0: name = IdA.toString(); break;
    case 1: name = IdB.toString(); break;
    case 2: name = IdB.toString().toLower().mid(1, 36); break;
    default:
        used = std::min<std::size_t>(size, 1 + std::size_t(data[0] - 3));
        name = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(used - 1));
        break;
    }
    const std::uint8_t *value = data + used;
    const std::size_t length = size - used;

    const Ref<IPropertyList> sheets = newList();
    g_hive->store(name, value, int(length));
    LoadSheetsFromRegistry(sheets.get(), Key, HKEY_CURRENT_USER);
    for (std::int32_t i = 0; i < sheets->GetCount(); ++i)
        checkStoresAgain(sheets->GetItem(i).get(), newList()->GetItem(i).get());

    const Ref<IPropertyList> list = newList();
    if (load(list.get(), value, length)) checkStoresAgain(list.get(), newList().get());
    return 0;
}
