// The slide-show objects: a full NextInTree walk over 100 000 objects
// against a plain recursive walk of the same lists; the base data of 10 000
// objects saved to a memory container against writing the same values
// directly with the container stream (the same bytes, checked); and the
// number of metadata reader calls when 1 000 objects are saved three times.
// The two sides of a comparison alternate in one run; the ratio is printed.
#include "core/base/StringListInt.h"
#include "core/object/InterfaceFactoryInt.h"
#include "core/object/Units.h"
#include "core/stream/VQFStream.h"
#include "core/stream/VQFStreamTools.h"
#include "slideshow/objects/MetaData.h"
#include "slideshow/objects/SlideShowObject.h"
#include "slideshow/objects/SlideShowObjectList.h"
#include "slideshow/SlideShowTestObjects.h"

#include <benchmark/benchmark.h>
#include <ctime>
#include <cstring>

using namespace lumivox;

namespace {

using test::TTestCollection;
using test::TTestFileObject;

// The least a reader can hand out: an item without entries or text that is not persistent and
// whose save reports success without writing a byte.
class TBenchItem : public Implements<TInterfaceImp, IMetaDataItem, IInterfaceIdent, IVQFStreamable> {
public:
    Guid GetIdent() override { return "{3C0B6E1A-8F2D-4A5E-9C71-2B4D6F8A0E13}"_guid; }
    bool SaveToStream(IVQFStream *) override { return true; }
    bool LoadFromStream(IVQFStream *) override { return true; }
    Ref<IInterfaceList> GetEntries() override { return {}; }
    bool GetPersistent() override { return false; }
    bool GetListEntries() override { return false; }
    QString GetValueText(const QString &, const QString &) override { return {}; }
    QString GetValueText2(const QString &, const QString &) override { return {}; }
};

// Accepts any file and counts both kinds of call in one total, so a file that is asked about once
// and read once adds 2.
class TCountingReader : public Implements<TInterfaceImp, IMetaDataReader> {
public:
    bool CanRead(const QString &) override
    {
        ++Calls;
        return true;
    }
    void Read(const QString &, IInterfaceList *items) override
    {
        ++Calls;
        // One item per read, so that the object has something to keep after its file was read.
        items->Add(Ref<IInterface>(make<TBenchItem>()));
    }
    std::int64_t Calls = 0;
};

// 100 collections of 9 collections of 110 objects: 100 000 objects.
TSlideShowObjectList *bigTree()
{
    // Each top collection brings 1 + 9 x (1 + 110) = 1000 objects, itself included, and 100 of
    // them make the 100 000 that the walk benchmark checks for.
    auto *top = create<TSlideShowObjectList>();
    for (int i = 0; i < 100; ++i) {
        auto *a = create<TTestCollection>();
        top->Add(a);
        for (int j = 0; j < 9; ++j) {
            auto *b = create<TTestCollection>();
            a->Children()->Add(b);
            for (int k = 0; k < 110; ++k) b->Children()->Add(create<TSlideShowObject>());
        }
    }
    return top;
}

int iterativeWalk(TSlideShowObjectList *top)
{
    int n = 0;
    // A null object starts the walk, and each result is passed back in to find its successor, so
    // the walk's state is just the current object; null ends it.
    for (TSlideShowObject *obj = top->NextInTree(nullptr, true); obj; obj = top->NextInTree(obj, true)) {
        benchmark::DoNotOptimize(obj);
        ++n;
    }
    return n;
}

// The yardstick: counts an object and then descends into its children, with the position in each
// list held on the call stack.
int recursiveWalk(TSlideShowObjectList *list)
{
    int n = 0;
    for (int i = 0; i < list->Count(); ++i) {
        TSlideShowObject *obj = list->GetObject(i);
        benchmark::DoNotOptimize(obj);
        ++n;
        // Objects without a child list return null here, which ends the descent.
        if (TSlideShowObjectList *children = obj->ChildList()) n += recursiveWalk(children);
    }
    return n;
}

// The sides are timed in the thread's CPU time: on a shared machine the wall
// clock measures mostly the other processes.
struct CpuClock {
    using time_point = double;
    static double now()
    {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        // Seconds and nanoseconds joined into one number: 2 s and 500 000 000 ns give 2.5. Work
        // done on other threads is not included.
        return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
    }
};

double seconds(double a, double b)
{
    return b - a;
}

void BM_SlideShowNextInTreeVsRecursiveWalk100k(benchmark::State &state)
{
    OwnedPtr<TSlideShowObjectList> top(bigTree());
    // Both walks must visit the whole tree before anything is timed; a walk that skipped a level
    // would look fast for the wrong reason.
    if (iterativeWalk(top.get()) != 100000 || recursiveWalk(top.get()) != 100000) {
        state.SkipWithError("the walks disagree");
        return;
    }
    double walk = 0, recursive = 0;
    for (auto _ : state) {
        // Three readings bound the two sides, t1 closing the first and opening the second, so both
        // run in each turn and drift in the machine's speed touches them alike.
        const auto t0 = CpuClock::now();
        benchmark::DoNotOptimize(iterativeWalk(top.get()));
        const auto t1 = CpuClock::now();
        benchmark::DoNotOptimize(recursiveWalk(top.get()));
        const auto t2 = CpuClock::now();
        walk += seconds(t0, t1);
        recursive += seconds(t1, t2);
    }
    // The sums cover all turns, so dividing by the iterations gives the mean per walk in
    // milliseconds.
    state.counters["next_in_tree_ms"] = 1000 * walk / double(state.iterations());
    state.counters["recursive_ms"] = 1000 * recursive / double(state.iterations());
    state.counters["ratio"] = recursive > 0 ? walk / recursive : 0; // target <= 2
}
BENCHMARK(BM_SlideShowNextInTreeVsRecursiveWalk100k)->Unit(benchmark::kMillisecond);

// The same values as the objects' save, written directly.
void writeDirectly(TVQFStream *s, const std::vector<TSlideShowObject *> &objects)
{
    // Mirrors the layout of an object's save: a sub chunk with false and 0, a sub chunk with the
    // GUID, then the Enabled flag outside both. The constants fit only freshly created objects, as
    // used here. When the saved base data changes, this has to change with it, or the comparison
    // of the bytes stops the benchmark.
    for (TSlideShowObject *obj : objects) {
        s->BeginWriteSubChunk();
        s->WriteBoolean(false);
        s->WriteInteger(0);
        s->EndWriteSubChunk();
        s->BeginWriteSubChunk();
        WriteGUID(s, obj->ObjectID);
        s->EndWriteSubChunk();
        s->WriteBoolean(obj->Enabled);
    }
}

void saveObjects(TVQFStream *s, const std::vector<TSlideShowObject *> &objects)
{
    for (TSlideShowObject *obj : objects) obj->SaveToVQFStream(s);
}

// Empties the container, puts a new stream on it and times only the write callback. Both sides go
// through here, so they start from the same state and format version.
template <class Write>
double timedWrite(TMemoryStream &m, Write &&write)
{
    m.SetSize(0);
    OwnedPtr<TVQFStream> s(create<TVQFStream>(&m, VQFMode::Headerless));
    s->SetFormatVersion(VQFFormat::SlideShowVersion);
    const auto t0 = CpuClock::now();
    write(s.get());
    // The second reading is taken before the local stream is destroyed, so its teardown is not
    // timed.
    return seconds(t0, CpuClock::now());
}

void BM_SlideShowSaveBaseDataVsDirectWrites10k(benchmark::State &state)
{
    std::vector<TSlideShowObject *> objects;
    for (int i = 0; i < 10000; ++i) objects.push_back(create<TSlideShowObject>());
    TMemoryStream saved, direct;
    // One untimed round per side fills both containers for the comparison of their bytes.
    timedWrite(saved, [&](TVQFStream *s) { saveObjects(s, objects); });
    timedWrite(direct, [&](TVQFStream *s) { writeDirectly(s, objects); });
    // The sizes are compared first, so that memcmp reads no further than either container reaches.
    if (saved.GetSize() != direct.GetSize() || std::memcmp(saved.Memory(), direct.Memory(), saved.GetSize()) != 0) {
        // No early return here: the objects are held by plain pointers and have to reach the free
        // loop at the end on this path too.
        state.SkipWithError("the two sides wrote different bytes");
    } else {
        double save = 0, writes = 0;
        for (auto _ : state) {
            save += timedWrite(saved, [&](TVQFStream *s) { saveObjects(s, objects); });
            writes += timedWrite(direct, [&](TVQFStream *s) { writeDirectly(s, objects); });
        }
        state.counters["save_ms"] = 1000 * save / double(state.iterations());
        state.counters["direct_ms"] = 1000 * writes / double(state.iterations());
        state.counters["ratio"] = writes > 0 ? save / writes : 0; // target <= 1.5
    }
    for (TSlideShowObject *obj : objects) obj->free();
}
BENCHMARK(BM_SlideShowSaveBaseDataVsDirectWrites10k)->Unit(benchmark::kMillisecond);

void BM_SlideShowMetaDataReaderCalls(benchmark::State &state)
{
    UnitList units;
    units.append(coreUnits());
    units.initialize();
    std::int64_t calls = 0;
    for (auto _ : state) {
        Ref<TCountingReader> reader = make<TCountingReader>();
        // Registered under this module's handle, by which UnregisterModule removes it at the end
        // of the turn, so each turn counts with its own reader.
        GetPluginInterfaceFactory()->RegisterSingleton(IMetaDataReader::iid, reader, thisModuleHandle());
        std::vector<TSlideShowObject *> objects;
        for (int i = 0; i < 1000; ++i) {
            auto *obj = create<TTestFileObject>();
            // All objects name the same file, so the count shows whether the reader is called per
            // object or per file.
            obj->FileName = QStringLiteral("/bilder/bild.jpg");
            objects.push_back(obj);
        }
        TMemoryStream m;
        OwnedPtr<TVQFStream> s(create<TVQFStream>(&m, VQFMode::Headerless));
        // The three rounds append to one stream; only calls to the reader matter here, not the
        // bytes.
        for (int round = 0; round < 3; ++round) saveObjects(s.get(), objects);
        // Assigned and not added up, so the counter holds the calls of the last turn: 1000 objects
        // with one question and one read each come to 2000, however many turns run.
        calls = reader->Calls;
        for (TSlideShowObject *obj : objects) obj->free();
        GetPluginInterfaceFactory()->UnregisterModule(thisModuleHandle());
    }
    // Reported: each object asks the reader once whether it takes the file
    // and reads it once; the second and third saves keep the items.
    state.counters["reader_calls"] = double(calls);
    units.finalize();
}
BENCHMARK(BM_SlideShowMetaDataReaderCalls)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
