// The show document's save and load of a large show (10 000 objects and
// 1 000 collections of 10) next to floors that do the same work directly.
// Each comparison runs both sides in turn (A B A B ...) on the same bytes
// and prints the ratios A/B (bench/PairedRatio.h).
//
// Targets: loading at most 4x a raw container walk of the same bytes that
// reads every value without creating objects; saving to and loading from
// a file at most 1.2x the same work in memory plus one write (or read) of
// the bytes with the same durability (temporary file, fsync, rename). The
// peak resident memory of the process is reported as "peak_rss_mb".
#include "BenchCoreUnits.h"
#include "../PairedRatio.h"

#include "core/object/ClassRegistry.h"
#include "core/object/Units.h"
#include "core/stream/FileStream.h"
#include "core/stream/VQFStream.h"
#include "slideshow/SlideShowTestObjects.h"
#include "slideshow/document/SlideShow.h"
#include "slideshow/objects/SlideShowObject.h"
#include "slideshow/objects/SlideShowObjectList.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

using namespace lumivox;

namespace {

using test::TTestCollection;
using test::TTestDurationObject;

struct Setup {
    Setup()
    {
        EnsureBenchCoreUnits();
        RegisterClass(TTestDurationObject::staticClass());
        RegisterClass(TTestCollection::staticClass());
    }
};

void ensureSetup()
{
    static Setup setup;
}

TTestDurationObject *benchObject(int i)
{
    auto *obj = create<TTestDurationObject>();
    obj->Duration = 1000 + i;
    return obj;
}

OwnedPtr<TSlideShow> bigShow()
{
    ensureSetup();
    OwnedPtr<TSlideShow> show(create<TSlideShow>());
    for (int i = 0; i < 10000; ++i) show->Objects->Add(benchObject(i));
    for (int c = 0; c < 1000; ++c) {
        auto *collection = create<TTestCollection>();
        show->Objects->Add(collection);
        collection->CreateCollectionChildren();
        for (int i = 0; i < 10; ++i) collection->GetCollectionChildren()->Add(benchObject(i));
    }
    return show;
}

QByteArray saved(TSlideShow *show)
{
    TMemoryStream m;
    if (!show->SaveToStream(&m)) std::abort();
    return QByteArray(static_cast<const char *>(m.Memory()), qsizetype(m.GetSize()));
}

// The floor of a load: the same container walked chunk by chunk, every
// value of every chunk read, nothing made.
std::int64_t rawWalk(TMemoryStream &m)
{
    m.SetPosition(0);
    OwnedPtr<TVQFStreamWinTypes> s(create<TVQFStreamWinTypes>(&m, VQFMode::Read));
    std::int64_t sum = 0;
    const std::int32_t count = s->Header().ChunkCount;
    for (std::int32_t i = 0; i < count && !s->EndOfStream(); ++i) {
        TVQFChunkHeader h;
        s->BeginReadChunk(h);
        switch (h.Id) {
        case SlideShowFormat::ObjectListChunk: sum += s->ReadIntegerValue(); break;
        case SlideShowFormat::ObjectChunk: {
            sum += s->ReadAnsiStringValue().size();
            s->BeginReadSubChunk();
            sum += s->ReadBooleanValue();
            sum += s->ReadIntegerValue();
            s->EndReadSubChunk();
            s->BeginReadSubChunk();
            Guid id;
            s->ReadBuffer(&id, 16);
            s->EndReadSubChunk();
            sum += s->ReadByteValue();
            if (!s->EndOfChunk()) sum += s->ReadIntegerValue();
            break;
        }
        case SlideShowFormat::ExtraDataChunk: {
            TVQFStream *nested = s->CreateEmbeddedStream(VQFEmbedded::Read, false);
            s->SkipEmbeddedStream(nested, true);
            break;
        }
        default: break;
        }
        s->EndReadChunk();
    }
    return sum;
}

void reportPeak(benchmark::State &state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024.0;
}

void BM_SaveShow(benchmark::State &state)
{
    OwnedPtr<TSlideShow> show = bigShow();
    for (auto _ : state) {
        TMemoryStream m;
        benchmark::DoNotOptimize(show->SaveToStream(&m));
    }
    state.counters["objects"] = show->CountAll();
    state.counters["bytes"] = double(saved(show.get()).size());
    reportPeak(state);
}
BENCHMARK(BM_SaveShow)->Unit(benchmark::kMillisecond);

void BM_LoadShow_vs_RawWalk(benchmark::State &state)
{
    OwnedPtr<TSlideShow> show = bigShow();
    const QByteArray bytes = saved(show.get());
    show.reset();
    TMemoryStream m;
    m.WriteBuffer(bytes.constData(), std::int32_t(bytes.size()));
    // The loaded shows are freed outside the timing: freeing is no part of
    // a load.
    bench::PairedRatio pairs;
    for (auto _ : state) {
        OwnedPtr<TSlideShow> loaded(create<TSlideShow>());
        const double load = bench::PairedRatio::time([&] {
            m.SetPosition(0);
            if (loaded->LoadFromStream(&m) != SlideShowFormat::LoadFlag::Finished) std::abort();
        });
        if (loaded->CountAll() != 21000) std::abort();
        const double walk = bench::PairedRatio::time([&] { benchmark::DoNotOptimize(rawWalk(m)); });
        pairs.add(load, walk);
    }
    pairs.report(state, "load", "walk");
    reportPeak(state);
}
BENCHMARK(BM_LoadShow_vs_RawWalk)->Unit(benchmark::kMillisecond)->Iterations(15);

// Saving: the document's file save (temporary file, fsync, rename) next to
// the same show saved into memory and written with one write, synced and
// renamed the same way.
void BM_SaveFile_vs_Memory(benchmark::State &state)
{
    OwnedPtr<TSlideShow> show = bigShow();
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.lvs"));
    const QString b = dir.filePath(QStringLiteral("b.lvs"));
    bench::PairedRatio pairs;
    for (auto _ : state)
        pairs.run(
            1, [&] { if (!show->SaveToFile(a)) std::abort(); },
            [&] {
                TMemoryStream m;
                if (!show->SaveToStream(&m)) std::abort();
                TSaveFileStream file(b);
                file.WriteBuffer(m.Memory(), std::int32_t(m.GetSize()));
                file.Commit();
            });
    pairs.report(state, "file", "memory");
    reportPeak(state);
}
BENCHMARK(BM_SaveFile_vs_Memory)->Unit(benchmark::kMillisecond)->Iterations(15);

// Loading: from the file through the buffered file stream, next to the
// file read with one read into memory and loaded from there.
void BM_LoadFile_vs_Memory(benchmark::State &state)
{
    OwnedPtr<TSlideShow> show = bigShow();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.lvs"));
    if (!show->SaveToFile(path)) std::abort();
    show.reset();
    bench::PairedRatio pairs;
    for (auto _ : state)
        pairs.run(
            1,
            [&] {
                TFileStream file(path, TFileOpenMode::fmOpenRead);
                OwnedPtr<TSlideShow> loaded(create<TSlideShow>());
                if (loaded->LoadFromStream(&file) != SlideShowFormat::LoadFlag::Finished) std::abort();
            },
            [&] {
                QFile f(path);
                if (!f.open(QIODevice::ReadOnly)) std::abort();
                const QByteArray bytes = f.readAll();
                TMemoryStream m;
                m.WriteBuffer(bytes.constData(), std::int32_t(bytes.size()));
                m.SetPosition(0);
                OwnedPtr<TSlideShow> loaded(create<TSlideShow>());
                if (loaded->LoadFromStream(&m) != SlideShowFormat::LoadFlag::Finished) std::abort();
            });
    pairs.report(state, "file", "memory");
    reportPeak(state);
}
BENCHMARK(BM_LoadFile_vs_Memory)->Unit(benchmark::kMillisecond)->Iterations(15);

} // namespace
