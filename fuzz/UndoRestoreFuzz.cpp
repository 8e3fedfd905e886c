// Replays any input as an undo file of each step kind on a show with a
// collection. A damaged input must fail without a crash, a hang, a leak or
// an unbounded allocation, and leave every object at its index in a list
// that names it; an input that is not a whole undo file changes nothing.
//
// Run with a scratch corpus first and the golden files as seeds:
//   UndoRestoreFuzz corpus/ fuzz/corpus/undo_restore -rss_limit_mb=512
#include "core/object/ClassRegistry.h"
#include "core/object/Units.h"
#include "core/stream/VQFStream.h"
#include "slideshow/document/SlideShow.h"
#include "slideshow/objects/SlideShowObject.h"
#include "slideshow/objects/SlideShowObjectList.h"
#include "slideshow/undo/SlideShowUndoList.h"
#include "slideshow/undo/SlideShowUndoStep.h"

#include <QByteArray>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <cstring>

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

// Whether data is a container whose header promises exactly its size.
bool wholeFile(const std::uint8_t *data, std::size_t size)
{
    if (size < 32 || std::memcmp(data, "VLMF", 4) != 0) return false;
    std::int64_t size64 = 0;
    std::memcpy(&size64, data + 24, 8);
    return size64 == std::int64_t(size);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > (1 << 20) || g_root.isEmpty()) return 0;
    const QString name = QString::fromLocal8Bit(g_root) + QStringLiteral("/input.nvu");
    OwnedPtr<TSlideShow> show(create<TSlideShow>());
    fill(show.get());
    for (int kind = 0; kind <= 4; ++kind) {
        {
            QFile f(name);
            check(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            check(f.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size));
        }
        const QByteArray before = dump(show->Objects);
        std::unique_ptr<TSlideShowUndoStep> step = NewUndoStep(kind);
        step->StepFileName = name;
        const bool ok = step->Restore(show.get());
        step.reset(); // deletes the file
        check(!QFile::exists(name));
        consistent(show->Objects, 0);
        if (!wholeFile(data, size)) check(!ok && dump(show->Objects) == before);
    }
    return 0;
}
