// Undo steps and group edits of the show document next to floors that do
// the same work directly. Each comparison runs both sides in turn
// (A B A B ...) and prints the ratios A/B (bench/PairedRatio.h).
//
// Targets: recording a delete step of 1 000 objects, deleting them and
// undoing the step at most 1.5x saving the same objects as a document to
// a new file, freeing them, loading the file and removing it (the life of
// a step file; the same durability on both sides: written, never synced);
// 5 000 InsertObjects at index 0 of a 10 000-object list
// at most 3x the same inserts into a vector of pointers renumbered after
// each. ScaleDurations over 1 000 objects for 10 passes is reported.
#include "BenchCoreUnits.h"
#include "../PairedRatio.h"

#include "core/object/ClassRegistry.h"
#include "core/object/Units.h"
#include "core/stream/FileStream.h"
#include "core/stream/VQFStream.h"
#include "slideshow/SlideShowTestObjects.h"
#include "slideshow/document/SlideShow.h"
#include "slideshow/objects/DurationScalingInfo.h"
#include "slideshow/objects/SlideShowObject.h"
#include "slideshow/objects/SlideShowObjectList.h"
#include "slideshow/undo/SlideShowUndoList.h"
#include "slideshow/undo/SlideShowUndoStep.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

using namespace lumivox;

namespace {

using test::TTestDurationObject;

struct Setup {
    Setup()
    {
        EnsureBenchCoreUnits();
        RegisterClass(TTestDurationObject::staticClass());
        qputenv("TMPDIR", QFile::encodeName(root.path()));
    }
    QTemporaryDir root;
};

Setup &setup()
{
    static Setup s;
    return s;
}

TTestDurationObject *benchObject(int i)
{
    auto *obj = create<TTestDurationObject>();
    obj->Duration = 1000 + i;
    return obj;
}

void fill(TSlideShow *show, int count)
{
    for (int i = 0; i < count; ++i) show->Objects->Add(benchObject(i));
}

void BM_DeleteUndo_vs_SaveLoad(benchmark::State &state)
{
    setup();
    const QString file = setup().root.filePath(QStringLiteral("show.lvs"));
    bench::PairedRatio ratio;
    for (auto _ : state) {
        OwnedPtr<TSlideShow> a(create<TSlideShow>());
        fill(a.get(), 1000);
        // The selection the host deletes: the objects themselves (Assign
        // would make the list an owning one of copies).
        OwnedPtr<TSlideShowObjectList> all(create<TSlideShowObjectList>(nullptr, false));
        for (int i = 0; i < a->Objects->Count(); ++i) all->Add(a->Objects->GetObject(i));
        const double ta = bench::PairedRatio::time([&] {
            a->UndoList->AddStep(all.get(), QString(), UndoKind::Delete);
            all->Clear(); // the selection goes with the objects
            a->Objects->Clear();
            if (!a->UndoList->Undo() || a->Objects->Count() != 1000) state.SkipWithError("undo failed");
        });
        OwnedPtr<TSlideShow> b(create<TSlideShow>());
        fill(b.get(), 1000);
        const double tb = bench::PairedRatio::time([&] {
            {
                TFileStream out(file, TFileOpenMode::fmCreate);
                b->Objects->SaveToStream(&out);
                out.Flush();
            }
            b->Objects->Clear();
            TFileStream in(file, TFileOpenMode::fmOpenRead);
            std::int32_t skip = 0;
            std::uint8_t flags = 0;
            b->Objects->LoadObjectsFromStream(&in, 0, -1, false, false, false, skip, flags);
            if (b->Objects->Count() != 1000) state.SkipWithError("load failed");
            QFile::remove(file);
        });
        ratio.add(ta, tb);
    }
    ratio.report(state, "undo", "document");
}
BENCHMARK(BM_DeleteUndo_vs_SaveLoad)->Unit(benchmark::kMillisecond)->Iterations(41);

void BM_InsertObjects_vs_Vector(benchmark::State &state)
{
    setup();
    bench::PairedRatio ratio;
    for (auto _ : state) {
        OwnedPtr<TSlideShowObjectList> list(create<TSlideShowObjectList>());
        for (int i = 0; i < 10000; ++i) list->Add(benchObject(i));
        std::vector<TSlideShowObject *> fresh;
        for (int i = 0; i < 5000; ++i) fresh.push_back(benchObject(i));
        OwnedPtr<TSlideShowObjectList> one(create<TSlideShowObjectList>(nullptr, false));
        const double ta = bench::PairedRatio::time([&] {
            for (TSlideShowObject *obj : fresh) {
                one->Clear();
                one->Add(obj);
                list->InsertObjects(one.get(), 0, false, false, false, false);
            }
        });
        if (list->Count() != 15000) state.SkipWithError("insert failed");

        std::vector<TSlideShowObject *> vec;
        for (int i = 0; i < 10000; ++i) vec.push_back(benchObject(i));
        std::vector<TSlideShowObject *> more;
        for (int i = 0; i < 5000; ++i) more.push_back(benchObject(i));
        const double tb = bench::PairedRatio::time([&] {
            for (TSlideShowObject *obj : more) {
                vec.insert(vec.begin(), obj);
                for (std::size_t i = 0; i < vec.size(); ++i) vec[i]->Index = std::int32_t(i);
            }
        });
        benchmark::DoNotOptimize(vec.data());
        for (TSlideShowObject *obj : vec) obj->free();
        ratio.add(ta, tb);
    }
    ratio.report(state, "list", "vector");
}
BENCHMARK(BM_InsertObjects_vs_Vector)->Unit(benchmark::kMillisecond)->Iterations(7);

void BM_ScaleDurations(benchmark::State &state)
{
    setup();
    OwnedPtr<TSlideShow> show(create<TSlideShow>());
    fill(show.get(), 1000);
    // Every third object is capped, so that every pass has work left.
    for (int i = 0; i < 1000; i += 3) show->Objects->GetObject(i)->CreateDurationScalingInfo()->MaxDuration = 1500;
    for (auto _ : state) {
        benchmark::DoNotOptimize(show->Objects->ScaleDurations(3000000, nullptr, 0.0, -1, 9));
    }
    state.counters["objects"] = 1000;
    state.counters["passes"] = 10;
}
BENCHMARK(BM_ScaleDurations)->Unit(benchmark::kMillisecond);

} // namespace
