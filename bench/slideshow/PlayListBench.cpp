// The play list's readers next to floors that read the same bytes without
// building anything: the two sides run in turn on the same file and the
// ratio engine / floor is printed (ratio_min, ratio_med, ratio_max).
//
// Targets: loading a play-list file of 10 000 items at most 2x a walk over
// its container that reads every value but creates no item; reading an M3U
// list of 10 000 lines at most 3x reading its lines with QFile.
#include "../PairedRatio.h"

#include "core/object/ClassRegistry.h"
#include "core/stream/VQFStream.h"
#include "slideshow/curves/TimeToValue.h"
#include "slideshow/music/MusicPlayList.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace lumivox;
using lumivox::bench::PairedRatio;

namespace {

constexpr int ItemCount = 10000;
constexpr int Pairs = 31;

// Items as shows have them: a folder per album, every tenth with a curve.
OwnedPtr<TMusicPlayList> sampleList()
{
    OwnedPtr<TMusicPlayList> list(create<TMusicPlayList>());
    for (int i = 0; i < ItemCount; ++i) {
        auto *item = create<TMusicPlayListItem>();
        item->FileName = QStringLiteral("/home/nutzer/Musik/Album %1/Titel %2.mp3").arg(i / 12).arg(i % 12);
        item->Length = 180000 + i;
        item->FadeIn = 500;
        if (i % 10 == 0) {
            item->CreateVolumeCurve();
            for (int t : {0, 5000, 10000}) {
                TTimeValuePtr key(create<TTimeIntegerValue>());
                key->SetTime(t);
                static_cast<TTimeIntegerValue *>(key.get())->SetValue(t / 50);
                item->VolumeCurve->AddKey(std::move(key));
            }
        }
        list->Add(item);
    }
    return list;
}

// The floor: every value of every item read from the container, nothing made.
std::int64_t walkPlayListFile(const QString &path)
{
    OwnedPtr<TVQFFileWinTypes> file(create<TVQFFileWinTypes>(path, VQFMode::Read));
    std::int64_t sum = 0;
    file->SeekToFirstChunk();
    while (!file->EndOfStream()) {
        TVQFChunkHeader header;
        file->BeginReadChunk(header);
        const std::int32_t count = file->ReadIntegerValue();
        for (std::int32_t i = 0; i < count; ++i) {
            file->BeginReadSubChunk();
            sum += file->ReadAnsiStringValue().size();
            for (int v = 0; v < 8; ++v) sum += file->ReadIntegerValue();
            const std::int32_t curve = file->BeginReadSubChunk();
            if (curve > 0) {
                const std::int32_t keys = file->ReadIntegerValue();
                sum += file->ReadAnsiStringValue().size();
                for (std::int32_t k = 0; k < keys; ++k)
                    sum += file->ReadIntegerValue() + file->ReadByteValue() + file->ReadIntegerValue();
            }
            file->EndReadSubChunk();
            file->BeginReadSubChunk();
            file->EndReadSubChunk();
            file->EndReadSubChunk();
        }
        file->EndReadChunk();
    }
    return sum;
}

void BM_PlayListFileLoad(benchmark::State &state)
{
    RegisterClass(TTimeIntegerValue::staticClass());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.vqf"));
    if (!sampleList()->SaveToFile(path)) {
        state.SkipWithError("cannot write the play list");
        return;
    }
    PairedRatio pairs;
    for (auto _ : state) {
        pairs.run(
            Pairs,
            [&] {
                OwnedPtr<TMusicPlayList> list(create<TMusicPlayList>());
                if (!list->LoadFromFile(path) || list->Count() != ItemCount) state.SkipWithError("load failed");
            },
            [&] { benchmark::DoNotOptimize(walkPlayListFile(path)); });
    }
    pairs.report(state, "load", "walk");
}
BENCHMARK(BM_PlayListFileLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_M3URead(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.m3u"));
    QByteArray text("#EXTM3U\r\n");
    for (int i = 0; i < ItemCount; ++i)
        text += QStringLiteral("Album %1/Titel %2 – Grüße.mp3\r\n").arg(i / 12).arg(i % 12).toUtf8();
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size()) {
        state.SkipWithError("cannot write the list");
        return;
    }
    out.close();
    PairedRatio pairs;
    for (auto _ : state) {
        pairs.run(
            Pairs,
            [&] {
                OwnedPtr<TMusicPlayList> list(create<TMusicPlayList>());
                if (!list->LoadFromM3U(path) || list->Count() != ItemCount) state.SkipWithError("read failed");
            },
            [&] {
                // The floor: the lines as texts.
                QFile in(path);
                if (!in.open(QIODevice::ReadOnly)) return;
                QStringList lines;
                while (!in.atEnd()) lines.append(QString::fromUtf8(in.readLine()));
                benchmark::DoNotOptimize(lines.size());
            });
    }
    pairs.report(state, "m3u", "qfile");
}
BENCHMARK(BM_M3URead)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
