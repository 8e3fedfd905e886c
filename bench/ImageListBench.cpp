// The named-image store and the sub image lists: start-up load of the glass
// icon set and of the menu program's set (time, image bytes, heap in use),
// and 1000 repaints of a 20-icon toolbar, drawn through the platform list
// (each image rendered from the store again) or from the pixmap cache.
#include "core/object/AfterInitialization.h"
#include "core/object/InterfaceFactoryInt.h"
#include "core/object/ModuleResources.h"
#include "core/object/Units.h"
#include "graphics/Bitmap32Imp.h"
#include "ui/images/ImageListImp.h"
#include "ui/images/ImageListLoader.h"
#include "ui/images/SubImageList.h"
#include "ui/images/TavoGlassIcons.h"

#include <QGuiApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <malloc.h>

using namespace lumivox;

namespace {

// Creates the application object once per process, since icons painted through pixmaps need one; a
// later call finds the instance and returns.
void ensureGuiApplication()
{
    if (QGuiApplication::instance()) return;
    // A platform chosen in the environment wins; otherwise "offscreen" lets the benchmarks run
    // without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to argc and argv, so both are static and outlive this
    // function.
    static int argc = 1;
    static char name[] = "lumivox_bench";
    static char *argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

// Heap bytes in use (the store keeps what it loaded).
long heapInUse()
{
    return long(mallinfo2().uordblks);
}

// The core units, the bitmap creator and a global store, as at start-up.
class Services {
public:
    Services()
    {
        units_.append(coreUnits());
        units_.initialize();
        GetInterfaceFactory()->RegisterCreator(IBitmap32::iid, make<TIBitmap32Creator>(), thisModuleHandle());
        RegisterModuleResources(thisModuleHandle(), QString::fromLatin1(TavoGlassResourceRoot));
        RegisterModuleResources(thisModuleHandle(), QStringLiteral(":/lumivox/icons/menu"));
        newStore();
    }
    ~Services()
    {
        UnregisterModuleResources(thisModuleHandle());
        // Members are destroyed after this body has run, so without this line the reference to the
        // store would be held past the finalize of the units.
        store = nullptr;
        units_.finalize();
    }
    // Swaps the global store for an empty one. The old registration goes first, so that a lookup
    // of IGlobalImageList finds the new store; the public member keeps the same object at hand for
    // the counters and for direct additions.
    void newStore()
    {
        GetInterfaceFactory()->Unregister(IGlobalImageList::iid);
        store = make<TImageListImp>();
        GetInterfaceFactory()->RegisterSingleton(IGlobalImageList::iid, Ref<IGlobalImageList>(store.get()),
                                                 thisModuleHandle());
    }
    std::int64_t imageBytes()
    {
        std::int64_t bytes = 0;
        for (int i = 0; i < store->GetCount(); ++i) {
            const Ref<IBitmap32> b = store->GetImage(i);
            // Four bytes per pixel, widened to 64 bits before the multiplication: a 16 x 16 image
            // adds 1024.
            bytes += std::int64_t(b->GetWidth()) * b->GetHeight() * 4;
        }
        return bytes;
    }

    Ref<TImageListImp> store;

private:
    UnitList units_;
};

// Runs load against a fresh store in each turn, with the clock stopped around the swap and the
// heap readings. load is given no store: it has to fill the registered global one, whose image
// count and bytes are read after the loop.
void loadSet(benchmark::State &state, void (*load)())
{
    Services services;
    long heapDelta = 0;
    for (auto _ : state) {
        state.PauseTiming();
        services.newStore();
        // Taken after the swap, so that memory given back by the previous store does not lower the
        // measured growth.
        const long before = heapInUse();
        state.ResumeTiming();
        load();
        state.PauseTiming();
        // Overwritten in each turn, so the counter shows the growth of the last load and not a
        // sum.
        heapDelta = heapInUse() - before;
        state.ResumeTiming();
    }
    state.counters["images"] = double(services.store->GetCount());
    state.counters["image_KiB"] = double(services.imageBytes()) / 1024.0;
    state.counters["heap_KiB"] = double(heapDelta) / 1024.0;
}

void loadMenuSet()
{
    LoadImageListFromResource(QStringLiteral("MenuIconsImageList"), QStringLiteral("MenuIcons"), 0);
}

void BM_StartUpLoad_GlassSet(benchmark::State &state)
{
    loadSet(state, &LoadTavoGlassIcons);
}
BENCHMARK(BM_StartUpLoad_GlassSet)->Unit(benchmark::kMillisecond);

void BM_StartUpLoad_MenuSet(benchmark::State &state)
{
    loadSet(state, &loadMenuSet);
}
BENCHMARK(BM_StartUpLoad_MenuSet)->Unit(benchmark::kMillisecond);

// 1000 repaints of a toolbar of 20 icons of 16 x 16, every third disabled.
constexpr int ToolbarIcons = 20;
constexpr int Repaints = 1000;
// A 16-pixel icon drawn 4 pixels into its cell leaves 4 on the other side; 20 cells make a bar 480
// pixels wide.
constexpr int Cell = 24;

QStringList toolbarNames(TImageListImp *store)
{
    QStringList names;
    // Steps of 7 spread the picks over the set and wrap at its end: with 100 names, i = 19 takes
    // name 133 % 100 = 33. The store must not be empty, as its count is the divisor.
    for (int i = 0; i < ToolbarIcons; ++i) names << store->GetName(i * 7 % store->GetCount());
    return names;
}

void BM_ToolbarRepaint1000_WithoutCache(benchmark::State &state)
{
    ensureGuiApplication();
    Services services;
    LoadTavoGlassIcons();
    TSubImageList list(16, 16);
    list.SetImageNames(toolbarNames(services.store.get()));
    QImage bar(ToolbarIcons * Cell, Cell, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        for (int r = 0; r < Repaints; ++r) {
            bar.fill(Qt::lightGray);
            QPainter p(&bar);
            // The last argument is false for i = 0, 3, ... 18, so 7 of the 20 icons are drawn
            // disabled.
            for (int i = 0; i < ToolbarIcons; ++i) list.Draw(p, i * Cell + 4, 4, i, i % 3 != 0);
        }
        benchmark::DoNotOptimize(bar.constBits());
    }
    // The value is multiplied by the iterations and divided by the time: 20 000 icons per turn, so
    // turns of 10 ms show 2 million per second.
    state.counters["icons_per_s"] =
        benchmark::Counter(double(ToolbarIcons) * Repaints, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ToolbarRepaint1000_WithoutCache)->Unit(benchmark::kMillisecond);

void BM_ToolbarRepaint1000_WithCache(benchmark::State &state)
{
    ensureGuiApplication();
    Services services;
    LoadTavoGlassIcons();
    TSubImageList list(16, 16);
    list.SetImageNames(toolbarNames(services.store.get()));
    QList<QIcon> icons;
    // The icons are made once, before the clock starts, and serve all repaints; made inside the
    // loop, they could not carry pixmaps from one repaint to the next.
    for (int i = 0; i < ToolbarIcons; ++i) icons << list.Icon(i);
    QImage bar(ToolbarIcons * Cell, Cell, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        for (int r = 0; r < Repaints; ++r) {
            bar.fill(Qt::lightGray);
            QPainter p(&bar);
            // Positions, sizes and the disabled icons match the variant without the cache; a
            // change to one loop belongs in the other too, or the times no longer compare.
            for (int i = 0; i < ToolbarIcons; ++i)
                icons[i].paint(&p, QRect(i * Cell + 4, 4, 16, 16), Qt::AlignCenter,
                               i % 3 != 0 ? QIcon::Normal : QIcon::Disabled);
        }
        benchmark::DoNotOptimize(bar.constBits());
    }
    state.counters["icons_per_s"] =
        benchmark::Counter(double(ToolbarIcons) * Repaints, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ToolbarRepaint1000_WithCache)->Unit(benchmark::kMillisecond);

// Adding n new names to an empty store, one shared 16 x 16 image: the time
// per addition must not grow with the number of names already stored.
void BM_StoreAdd(benchmark::State &state)
{
    Services services;
    const int n = int(state.range(0));
    QStringList names;
    // Names and image are made up front, so that formatting and allocating them stays out of the
    // time per addition.
    for (int i = 0; i < n; ++i) names << QStringLiteral("Icon%1").arg(i);
    const Ref<IBitmap32> image = NewBitmap32();
    image->SetSize(16, 16);
    for (auto _ : state) {
        state.PauseTiming();
        services.newStore();
        state.ResumeTiming();
        for (const QString &name : names) services.store->Add(image.get(), name);
    }
    // An inverted rate, time / (n x iterations) in seconds: 1000 additions in 2 ms show 2 µs.
    // Similar values for the three sizes mean that the cost does not grow with the store.
    state.counters["per_add"] = benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate
                                                                  | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StoreAdd)->Arg(1000)->Arg(10000)->Arg(24400)->Unit(benchmark::kMillisecond);

} // namespace
