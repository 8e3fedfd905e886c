// Pastes any input from a fake clipboard into a show with a collection.
// Foreign or damaged input must insert nothing or what could be read,
// without a crash, a hang, a leak or an unbounded allocation; every pasted
// object gets a fresh identity; undoing the paste gives the show back as
// it was.
//
// Run with a scratch corpus first and the golden files as seeds:
//   ClipboardPasteFuzz corpus/ fuzz/corpus/clipboard_paste -rss_limit_mb=512
#include "core/object/ClassRegistry.h"
#include "core/object/Units.h"
#include "core/stream/VQFStream.h"
#include "slideshow/document/SlideShow.h"
#include "slideshow/objects/SlideShowObject.h"
#include "slideshow/objects/SlideShowObjectList.h"
#include "slideshow/undo/SlideShowUndoList.h"
#include "slideshow/undo/SlideShowUndoStep.h"
#include "slideshow/objects/SlideShowClipboard.h"

#include <QByteArray>
#include <QSet>

#include <cstdint>
#include <cstdlib>

using namespace lumivox;

namespace {

void check(bool ok)
{
    if (!ok) std::abort();
}

class TTestDurationObject : public TSlideShowObject {
    LV_CLASS(TTestDurationObject, TSlideShowObject)
public:
    std::int32_t Duration = 0;
    std::int32_t GetDuration() override { return Duration; }
    bool SaveToVQFStream(IVQFStream *s) override
    {
        const bool ok = TSlideShowObject::SaveToVQFStream(s);
        s->WriteInteger(Duration);
        return ok;
    }
    bool LoadFromVQFStream(IVQFStream *s) override
    {
        if (!TSlideShowObject::LoadFromVQFStream(s)) return false;
        try {
            Duration = s->ReadIntegerValue();
        } catch (...) {
            return false;
        }
        return true;
    }
};

class TTestCollection : public Implements<TSlideShowObject, ICollection> {
    LV_CLASS(TTestCollection, TSlideShowObject)
public:
    ~TTestCollection() override { freeQuietlyAndNil(children_); }
    TSlideShowObjectList *GetCollectionChildren() override { return children_; }
    void CreateCollectionChildren() override
    {
        if (!children_) children_ = create<TSlideShowObjectList>(this);
    }
    void beforeDestruction() override
    {
        Implements<TSlideShowObject, ICollection>::beforeDestruction();
        freeAndNil(children_);
    }

private:
    TSlideShowObjectList *children_ = nullptr;
};

// D0 D1 D2 K(c0 c1) D3: the golden files' show and a collection.
void fill(TSlideShow *show)
{
    for (int i = 0; i < 3; ++i) {
        auto *obj = create<TTestDurationObject>();
        obj->Duration = 1000 * (i + 1);
        show->Objects->Add(obj);
    }
    auto *k = create<TTestCollection>();
    show->Objects->Add(k);
    k->CreateCollectionChildren();
    for (int i = 0; i < 2; ++i) k->GetCollectionChildren()->Add(create<TTestDurationObject>());
    show->Objects->Add(create<TTestDurationObject>());
}

// Every object sits at its index in a list that names it, all the way down.
int consistent(TSlideShowObjectList *list, int depth)
{
    check(depth < 300);
    int count = 0;
    for (int i = 0; i < list->Count(); ++i) {
        TSlideShowObject *obj = list->GetObject(i);
        check(obj && obj->Index == i && obj->OwnerList == list);
        ++count;
        if (TSlideShowObjectList *children = obj->ChildList()) {
            check(children->Owner == obj);
            count += consistent(children, depth + 1);
        }
    }
    return count;
}

// Class, duration and identity of every object in pre-order.
QByteArray dump(TSlideShowObjectList *list)
{
    QByteArray out;
    for (int i = 0; i < list->Count(); ++i) {
        TSlideShowObject *obj = list->GetObject(i);
        out += obj->className().toUtf8() + ' ' + QByteArray::number(obj->GetDuration()) + ' ' +
               obj->ObjectID.toString().toUtf8() + '\n';
        if (TSlideShowObjectList *children = obj->ChildList()) out += '(' + dump(children) + ')';
    }
    return out;
}

QByteArray g_root;

void initialise()
{
    static UnitList units;
    units.append(coreUnits());
    units.initialize();
    RegisterClass(TTestDurationObject::staticClass());
    RegisterClass(TTestCollection::staticClass());
    std::atexit([] { units.finalize(); });
    // Undo files go to a scratch root of their own.
    char pattern[] = "/tmp/lvfuzz-XXXXXX";
    if (mkdtemp(pattern)) {
        g_root = pattern;
        setenv("TMPDIR", pattern, 1);
    }
}

class TFuzzClipboard : public IClipboardBackend {
public:
    bool HasData() override { return true; }
    QByteArray GetData() override { return Bytes; }
    void SetData(const QByteArray &bytes) override { Bytes = bytes; }
    QByteArray Bytes;
};

TFuzzClipboard g_clipboard;

void identities(TSlideShowObjectList *list, QSet<QString> &ids, int &count)
{
    for (int i = 0; i < list->Count(); ++i) {
        ids.insert(list->GetObject(i)->ObjectID.toString());
        ++count;
        if (TSlideShowObjectList *children = list->GetObject(i)->ChildList()) identities(children, ids, count);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    initialise();
    SetClipboardBackend(&g_clipboard);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > (1 << 20) || g_root.isEmpty()) return 0;
    g_clipboard.Bytes = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
    OwnedPtr<TSlideShow> show(create<TSlideShow>());
    fill(show.get());
    const QByteArray before = dump(show->Objects);
    const int index = size > 0 ? data[size - 1] % 7 - 1 : -1;
    check(show->Objects->PasteFromClipboard(index, true));
    const int total = consistent(show->Objects, 0);
    // Fresh identities: no two objects of the show share one.
    QSet<QString> ids;
    int count = 0;
    identities(show->Objects, ids, count);
    check(count == total && ids.size() == count);
    if (total != 7) {
        check(show->UndoList->Count() == 1);
        check(show->UndoList->Undo());
        check(dump(show->Objects) == before);
    } else {
        check(dump(show->Objects) == before);
    }
    show.reset();
    return 0;
}
