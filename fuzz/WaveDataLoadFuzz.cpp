// Loads any input as the stored form of a waveform overview, then copies
// it and stores it again. A loaded overview must hold exactly SliceCount
// bytes; a damaged input must give false and leave the overview as it was:
// never a crash, a leak or an allocation larger than the input.
//
// Seeds are the golden files of the tests:
//   WaveDataLoadFuzz corpus/ fuzz/corpus/wave_data_load -rss_limit_mb=512
#include "core/stream/Stream.h"
#include "core/stream/VQFStream.h"
#include "slideshow/sound/SoundWaveData.h"

#include <QLoggingCategory>
#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace lumivox;

namespace {

void check(bool ok)
{
    if (!ok) std::abort();
}

QByteArray saved(TSoundWaveData &wave)
{
    TMemoryStream m;
    TVQFStream *s = create<TVQFStream>(&m, VQFMode::Headerless);
    check(wave.SaveToVQF(s));
    s->free();
    return QByteArray(static_cast<const char *>(m.Memory()), qsizetype(m.GetSize()));
}

bool load(TSoundWaveData &wave, const std::uint8_t *data, std::size_t size)
{
    TMemoryStream m;
    if (size) m.WriteBuffer(data, std::int32_t(size));
    m.SetPosition(0);
    TVQFStream *s = create<TVQFStream>(&m, VQFMode::Headerless);
    const bool ok = wave.LoadFromVQF(s);
    s->free();
    return ok;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("lumivox.*=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > (1u << 20)) return 0;
    TSoundWaveData wave;
    wave.Allocate(3);
    wave.LengthMs = 42;
    if (load(wave, data, size)) {
        check(wave.HasData() ? wave.Data->size() == wave.SliceCount : wave.SliceCount == 0);
        check(std::size_t(wave.SliceCount) <= size);
        std::unique_ptr<TSoundWaveData> copy(wave.Clone());
        check(copy->SliceCount == wave.SliceCount);
        // What is stored again reads back the same.
        const QByteArray again = saved(*copy);
        TSoundWaveData reread;
        check(load(reread, reinterpret_cast<const std::uint8_t *>(again.constData()), std::size_t(again.size())));
        check(reread.SliceCount == wave.SliceCount && reread.LengthMs == copy->LengthMs);
        check(!wave.HasData() || *reread.Data == *wave.Data);
    } else {
        check(wave.SliceCount == 3 && wave.LengthMs == 42 && wave.Data->size() == 3);
    }
    return 0;
}
