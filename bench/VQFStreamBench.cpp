// Container throughput: 200 000 chunks, each with one sub-chunk of ten mixed
// values, written and read back through a memory stream and through a file
// (the file written as the programs save: a temporary file made durable and
// renamed over the target). The file path should stay within 1.5x of the
// memory path: file streams are buffered, no value costs a system call.
#include "core/stream/FileStream.h"
#include "core/stream/VQFStream.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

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

} // namespace
