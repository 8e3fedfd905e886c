// Container throughput: 200 000 chunks, each with one sub-chunk of ten mixed
// values, written and read back through a memory stream and through a file
// (the file written as the programs save: a temporary file made durable and
// renamed over the target). The file path should stay within 1.5x of the
// memory path: file streams are buffered, no value costs a system call.
#include "core/stream/FileStream.h"
#include "core/stream/VQFStream.h"

#include "PairedRatio.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace lumivox;

namespace {

constexpr int Chunks = 200000;

const QString &entryName()
{
    static const QString name = QStringLiteral("Eintrag für die Seite");
    return name;
}

void writeChunks(TVQFStream &s)
{
    for (int i = 0; i < Chunks; ++i) {
        s.BeginWriteChunk(256 + (i & 7));
        s.BeginWriteSubChunk();
        s.WriteInteger(i);
        s.WriteInt64(std::int64_t(i) * 1000003);
        s.WriteBoolean(i & 1);
        s.WriteByte(std::uint8_t(i));
        s.WriteWord(std::uint16_t(i));
        s.WriteCardinal(std::uint32_t(i) * 7u);
        s.WriteDouble(i * 0.5);
        s.WriteSingle(float(i) * 0.25f);
        s.WriteAnsiString(entryName());
        s.WriteWideString(entryName());
        s.EndWriteSubChunk();
        s.EndWriteChunk();
    }
}

std::int64_t readChunks(TVQFStream &s)
{
    std::int64_t sum = 0;
    while (!s.EndOfStream()) {
        TVQFChunkHeader h;
        s.BeginReadChunk(h);
        s.BeginReadSubChunk();
        sum += s.ReadIntegerValue();
        sum += s.ReadInt64Value();
        sum += s.ReadBooleanValue();
        sum += s.ReadByteValue();
        sum += s.ReadWordValue();
        sum += s.ReadCardinalValue();
        sum += std::int64_t(s.ReadDoubleValue());
        sum += std::int64_t(s.ReadSingleValue());
        sum += s.ReadAnsiStringValue().size();
        sum += s.ReadWideStringValue().size();
        s.EndReadSubChunk();
        s.EndReadChunk();
    }
    return sum;
}

std::int64_t containerSize()
{
    static const std::int64_t size = [] {
        TMemoryStream m;
        TVQFStream *s = create<TVQFStream>(&m, VQFMode::Create);
        writeChunks(*s);
        s->free();
        return m.GetSize();
    }();
    return size;
}

// The memory stream is emptied and reused, as the file's pages stay in the
// system's cache: both figures show the container's own cost rather than
// the first touch of fresh memory (which costs more than the writing in a
// virtual machine).
void BM_VQFWrite_Memory(benchmark::State &state)
{
    TMemoryStream m;
    for (auto _ : state) {
        m.SetSize(0);
        TVQFStream *s = create<TVQFStream>(&m, VQFMode::Create);
        writeChunks(*s);
        s->free();
        benchmark::DoNotOptimize(m.Memory());
    }
    state.SetBytesProcessed(state.iterations() * containerSize());
}
BENCHMARK(BM_VQFWrite_Memory)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same into a new memory stream each time.
void BM_VQFWrite_FreshMemory(benchmark::State &state)
{
    for (auto _ : state) {
        TMemoryStream m;
        TVQFStream *s = create<TVQFStream>(&m, VQFMode::Create);
        writeChunks(*s);
        s->free();
        benchmark::DoNotOptimize(m.Memory());
    }
    state.SetBytesProcessed(state.iterations() * containerSize());
}
BENCHMARK(BM_VQFWrite_FreshMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VQFRead_Memory(benchmark::State &state)
{
    TMemoryStream m;
    TVQFStream *w = create<TVQFStream>(&m, VQFMode::Create);
    writeChunks(*w);
    w->free();
    for (auto _ : state) {
        m.SetPosition(0);
        TVQFStream *s = create<TVQFStream>(&m, VQFMode::Read);
        benchmark::DoNotOptimize(readChunks(*s));
        s->free();
    }
    state.SetBytesProcessed(state.iterations() * containerSize());
}
BENCHMARK(BM_VQFRead_Memory)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VQFWrite_File(benchmark::State &state)
{
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/vqfbench-XXXXXX"));
    const QString path = dir.filePath(QStringLiteral("bench.vqf"));
    for (auto _ : state) {
        auto *s = create<TVQFFileWinTypes>(path, VQFMode::Create);
        writeChunks(*s);
        s->Close();
        s->free();
    }
    state.SetBytesProcessed(state.iterations() * containerSize());
}
BENCHMARK(BM_VQFWrite_File)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same file written through a plain buffered file stream, without the
// temporary file and its fsync: the cost of the stream alone.
void BM_VQFWrite_FileWithoutSync(benchmark::State &state)
{
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/vqfbench-XXXXXX"));
    const QString path = dir.filePath(QStringLiteral("bench.vqf"));
    for (auto _ : state) {
        auto *file = create<TFileStream>(path, TFileOpenMode::fmCreate);
        TVQFStream *s = create<TVQFStream>(file, VQFMode::Create);
        writeChunks(*s);
        s->free();
        file->Flush();
        file->free();
    }
    state.SetBytesProcessed(state.iterations() * containerSize());
}
BENCHMARK(BM_VQFWrite_FileWithoutSync)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VQFRead_File(benchmark::State &state)
{
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/vqfbench-XXXXXX"));
    const QString path = dir.filePath(QStringLiteral("bench.vqf"));
    {
        auto *w = create<TVQFFileWinTypes>(path, VQFMode::Create);
        writeChunks(*w);
        w->Close();
        w->free();
    }
    for (auto _ : state) {
        auto *s = create<TVQFFileWinTypes>(path, VQFMode::Read);
        benchmark::DoNotOptimize(readChunks(*s));
        s->free();
    }
    state.SetBytesProcessed(state.iterations() * containerSize());
}
BENCHMARK(BM_VQFRead_File)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- the file paths against their floor, alternated ------------------------
//
// The floor pays the same kernel copy as the file path and nothing else:
// the container serialised into memory reused from run to run, then one write() of all of
// it (and, for the durable save, into a temporary file with one fsync and
// a rename over the target); for reading, one read() of the whole file into
// memory reused from run to run (see floorRead), then the container parsed
// from there. 9 pairs per iteration (15 for reading); the counters give the
// ratios file/floor.

bool writeAllTo(int fd, const void *data, std::int64_t size)
{
    const auto *p = static_cast<const char *>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, std::size_t(size));
        if (n <= 0) return false;
        p += n;
        size -= n;
    }
    return true;
}

// The container serialised into m, written with one write() to path; with
// durable, into a temporary file that is synced and renamed over path. m is
// reused from run to run (the same bytes land at the same places), so the
// floor does not pay the first touch of fresh pages, which the file
// stream's reused buffer does not pay either.
void floorWrite(const QString &path, bool durable, TMemoryStream &m)
{
    m.SetPosition(0);
    TVQFStream *s = create<TVQFStream>(&m, VQFMode::Create);
    writeChunks(*s);
    s->free();
    const QByteArray target = QFile::encodeName(path);
    const QByteArray name = durable ? target + ".tmp" : target;
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    bool ok = fd >= 0 && writeAllTo(fd, m.Memory(), m.GetSize());
    if (durable) ok = ok && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (durable) ok = ok && std::rename(name.constData(), target.constData()) == 0;
    if (!ok) std::abort();
}

// m is reused from run to run, so that the floor pays the kernel's copy and
// the parsing but not the first touch of fresh pages, which the file
// stream's reused buffer does not pay either.
std::int64_t floorRead(const QString &path, TMemoryStream &m)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    const std::int64_t size = ::lseek(fd, 0, SEEK_END);
    m.SetSize(size);
    m.SetPosition(0);
    const ssize_t n = ::pread(fd, m.Memory(), std::size_t(size), 0);
    ::close(fd);
    if (n != size) std::abort();
    TVQFStream *s = create<TVQFStream>(&m, VQFMode::Read);
    const std::int64_t sum = readChunks(*s);
    s->free();
    return sum;
}

// The buffered file stream without a sync, against memory plus one write().
void BM_VQFWrite_FileVsFloor(benchmark::State &state)
{
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/vqfbench-XXXXXX"));
    const QString a = dir.filePath(QStringLiteral("a.vqf")), b = dir.filePath(QStringLiteral("b.vqf"));
    TMemoryStream memory;
    floorWrite(b, false, memory); // touches the floor's pages once
    bench::PairedRatio pairs;
    for (auto _ : state)
        pairs.run(
            9,
            [&] {
                auto *file = create<TFileStream>(a, TFileOpenMode::fmCreate);
                TVQFStream *s = create<TVQFStream>(file, VQFMode::Create);
                writeChunks(*s);
                s->free();
                file->Flush();
                file->free();
            },
            [&] { floorWrite(b, false, memory); });
    pairs.report(state, "file", "floor");
}
BENCHMARK(BM_VQFWrite_FileVsFloor)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The durable save (temporary file, fsync, rename) against the same bytes
// written with one write(), one fsync and a rename.
void BM_VQFSave_DurableVsFloor(benchmark::State &state)
{
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/vqfbench-XXXXXX"));
    const QString a = dir.filePath(QStringLiteral("a.vqf")), b = dir.filePath(QStringLiteral("b.vqf"));
    TMemoryStream memory;
    floorWrite(b, true, memory); // touches the floor's pages once
    bench::PairedRatio pairs;
    for (auto _ : state)
        pairs.run(
            9,
            [&] {
                auto *s = create<TVQFFileWinTypes>(a, VQFMode::Create);
                writeChunks(*s);
                s->Close();
                s->free();
            },
            [&] { floorWrite(b, true, memory); });
    pairs.report(state, "save", "floor");
}
BENCHMARK(BM_VQFSave_DurableVsFloor)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VQFRead_FileVsFloor(benchmark::State &state)
{
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/vqfbench-XXXXXX"));
    const QString path = dir.filePath(QStringLiteral("bench.vqf"));
    {
        TMemoryStream scratch;
        floorWrite(path, false, scratch);
    }
    std::int64_t sum = 0;
    TMemoryStream memory;
    sum += floorRead(path, memory) - floorRead(path, memory); // touches the floor's pages once
    bench::PairedRatio pairs;
    for (auto _ : state)
        pairs.run(
            15,
            [&] {
                auto *s = create<TVQFFileWinTypes>(path, VQFMode::Read);
                sum += readChunks(*s);
                s->free();
            },
            [&] { sum -= floorRead(path, memory); });
    if (sum != 0) state.SkipWithError("the two reads differ");
    pairs.report(state, "file", "floor");
}
BENCHMARK(BM_VQFRead_FileVsFloor)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
