/*
 * Reduces a sound file to one signed peak byte per time slice and moves the result to and from the
 * container format. Analyse plays the file on a private, non-realtime sound system and pumps its
 * updates; the library hands mixed blocks to AnalysisCallback, which advances the shared context's
 * position and fills in the slices. The pumping ends when that position reaches LengthMs, so the
 * length and the slices must be set up before playback starts.
 */
#include "slideshow/sound/SoundWaveData.h"

#include "core/base/Guarded.h"
#include "core/stream/VQFStream.h"
#include "slideshow/SlideShowLog.h"
#include "slideshow/sound/FMODBinder.h"
#include "slideshow/sound/FMODSound.h"
#include "slideshow/sound/SoundSystem.h"
#include "slideshow/sound/SoundSystemProperties.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lumivox {

namespace {

// Without the query function in the binding, mixer 1 and so 4 bytes are assumed. The callback
// halves the result to get the 16-bit values per frame: 4 bytes make 2 values.
int BytesPerFrame(const TFMOD *fmod)
{
    const int mixer = fmod->FSOUND_GetMixer ? fmod->FSOUND_GetMixer() : 1;
    switch (mixer) {
    case 1: case 2: case 3: case 6: case 7:
        return 4;
    default:
        return 8;
    }
}

std::int32_t Trunc(double v)
{
    return static_cast<std::int32_t>(std::trunc(v));
}

struct SoundDeleter {
    void operator()(TFMODSound *sound) const noexcept { freeQuietly(sound); }
};

} // namespace

void *TSoundWaveData::AnalysisCallback(void *source, void *destination, int frames, void *user)
{
    auto *ctx = static_cast<AnalysisContext *>(user);
    void *block = destination ? destination : source;
    if (!ctx || !block || frames <= 0) return destination;
    TSoundWaveData &data = *ctx->Data;
    const int bytesPerFrame = BytesPerFrame(ctx->System->FMOD);
    const double mixRate = ctx->System->Properties->MixRate;
    // Position still holds the end of the previous block here, so first is the slice where this
    // block begins. With 20000 ms in 2000 slices, a 4000 Hz mix and 4-byte frames, 200 frames at
    // position 100 add 50 ms: first is 10, last 15.
    const std::int32_t first = Trunc(ctx->Position / data.LengthMs * data.SliceCount);
    ctx->Bytes += std::int64_t(frames) * bytesPerFrame;
    // Derived from the running total, so rounding errors do not pile up from block to block. It is
    // updated before the early return below, so Analyse's loop still sees time pass once the
    // slices are full.
    ctx->Position = double(ctx->Bytes) / bytesPerFrame / mixRate * 1000.0;
    std::int32_t last = Trunc(ctx->Position / data.LengthMs * data.SliceCount);
    last = std::min(std::max(first + 1, last), data.SliceCount);
    if (last <= first || !data.Data) return destination;

    const auto *samples = static_cast<const std::int16_t *>(block);
    const int valuesPerFrame = bytesPerFrame / 2;
    const double framesPerSlice = double(frames) / (last - first);
    const auto sliceFrames = static_cast<std::int64_t>(std::nearbyint(framesPerSlice));
    char *bytes = data.Data->data();
    for (std::int32_t t = std::max(first, 0); t < last; ++t) {
        // Slices share one rounded length but start at their own rounded place: 200 frames over 3
        // slices give 67 frames each, from 0, 67 and 133.
        const auto from = static_cast<std::int64_t>(std::nearbyint(double(frames) * (t - first) / (last - first)));
        // Never past the block, also where rounding reaches one frame further.
        const std::int64_t to = std::min<std::int64_t>(from + sliceFrames, frames);
        std::int32_t lowest = 0;
        std::int32_t highest = 0;
        for (std::int64_t i = from * valuesPerFrame; i < to * valuesPerFrame; ++i) {
            lowest = std::min<std::int32_t>(lowest, samples[i]);
            highest = std::max<std::int32_t>(highest, samples[i]);
        }
        // The larger swing keeps its sign and a tie goes to the positive side: -9000 against 5000
        // gives -9000, stored as -35, the byte 0xDD.
        const std::int32_t peak = -lowest > highest ? lowest : highest;
        bytes[t] = static_cast<char>(TSoundWaveData::PeakByte(peak));
    }
    return destination;
}

std::uint8_t TSoundWaveData::PeakByte(std::int32_t peak)
{
    const auto v = static_cast<std::int32_t>(std::nearbyint(double(peak) / 32768.0 * 128.0));
    return static_cast<std::uint8_t>(v & 0xFF);
}

bool TSoundWaveData::CanAnalyse(const QString &fileName)
{
    const QString ext = SoundFileExtension(fileName).toUpper();
    return ext != QLatin1String(".MID") && ext != QLatin1String(".RMI");
}

void TSoundWaveData::Clear()
{
    Data.reset();
    SliceCount = 0;
}

bool TSoundWaveData::Allocate(std::int32_t count)
{
    Clear();
    Data = QByteArray(std::max(count, 0), '\0');
    SliceCount = count;
    return true;
}

bool TSoundWaveData::Analyse(const QString &fileName, bool loop, std::int32_t lengthMs)
{
    if (!CanAnalyse(fileName)) return false;
    // These live outside the guarded block so that its early returns still reach the clean-up at
    // the end. The DSP unit is given the address of ctx, which must stay valid while the sound
    // plays.
    TSoundSystem *system = nullptr;
    std::unique_ptr<TFMODSound, SoundDeleter> sound;
    AnalysisContext ctx;
    const bool ok = guarded(lcSlideShow(), "TSoundWaveData::Analyse", [&] {
        system = AcquireSoundSystem(false, false, LVSOUND_OUTPUT_NONREALTIME, true, true, false, AnalysisMixRate,
                                    QString(), 32);
        if (!system) return false;
        sound.reset(create<TFMODSound>());
        sound->FMOD = system->FMOD;
        ctx.System = system;
        ctx.Data = this;
        if (!sound->Open(fileName, true, loop) || !sound->OpenDSP(&AnalysisCallback, AnalysisPriority, &ctx))
            return false;
        std::int32_t length = lengthMs;
        if (length == -1) length = sound->GetLength();
        if (length == -1) return false;
        LengthMs = length;

        const std::int32_t mixRate = system->Properties->MixRate;
        // Multiplied in 64 bits: ten minutes at 4000 Hz already make 2400000000, too much for a
        // signed 32-bit integer.
        const auto samples = static_cast<std::int64_t>(std::nearbyint(double(std::int64_t(LengthMs) * mixRate) / 1000.0));
        const auto perSecond = static_cast<std::int64_t>(std::nearbyint(double(LengthMs) / 1000.0 * SlicesPerSecond));
        // 30000 ms give 3000 slices; 2000 ms would give 200 and are raised to 1000, of 2 ms each.
        const std::int64_t count = std::max<std::int64_t>(std::min(samples, perSecond), MinSliceCount);
        Allocate(static_cast<std::int32_t>(count));

        auto update = system->FMOD->FSOUND_Update;
        if (!update) return false;
        sound->Play();
        // Each update mixes one block; a library that stops handing blocks
        // to the unit would otherwise keep the loop going for ever.
        int idle = 0;
        // Position moves only in the callback. The seventeenth update in a row without a block
        // gives up; a single block resets the count.
        while (LengthMs > ctx.Position) {
            const std::int64_t before = ctx.Bytes;
            update();
            idle = ctx.Bytes == before ? idle + 1 : 0;
            if (idle > 16) return false;
        }
        return true;
    });
    // The sound works on the system's library binding, so it has to go first.
    sound.reset();
    ReleaseSoundSystem(system, false);
    return ok;
}

bool TSoundWaveData::SaveToVQF(TVQFStream *stream)
{
    if (!stream) return false;
    return guarded(lcSlideShow(), "TSoundWaveData::SaveToVQF", [&] {
        bool ok = false;
        stream->BeginWriteSubChunk();
        try {
            stream->WriteInteger(LengthMs);
            stream->WriteInteger(SliceCount);
        } catch (...) {
            stream->EndWriteSubChunk();
            throw;
        }
        stream->EndWriteSubChunk();
        stream->BeginWriteSubChunk();
        try {
            // Without data the sub-chunk is still written, empty, because LoadFromVQF expects
            // both.
            if (Data && !Data->isEmpty()) stream->WriteBuffer(Data->constData(), std::int32_t(Data->size()));
            ok = true;
        } catch (...) {
            stream->EndWriteSubChunk();
            throw;
        }
        stream->EndWriteSubChunk();
        return ok;
    });
}

bool TSoundWaveData::LoadFromVQF(TVQFStream *stream)
{
    if (!stream) return false;
    return guarded(lcSlideShow(), "TSoundWaveData::LoadFromVQF", [&] {
        // The counts sub-chunk must hold both counts.
        if (stream->BeginReadSubChunk() < 8) return false;
        const std::int32_t lengthMs = stream->ReadIntegerValue();
        const std::int32_t sliceCount = stream->ReadIntegerValue();
        stream->EndReadSubChunk();
        const std::int32_t size = stream->BeginReadSubChunk();
        // Readers index the bytes by SliceCount: the two must agree.
        if (sliceCount < 0 || size != sliceCount) return false;
        // Read into a local array, so that a read that throws leaves the members untouched.
        QByteArray bytes(size, '\0');
        if (size > 0) stream->ReadBuffer(bytes.data(), size);
        stream->EndReadSubChunk();
        LengthMs = lengthMs;
        if (size == 0) {
            Clear();
        } else {
            Data = std::move(bytes);
            SliceCount = sliceCount;
        }
        return true;
    });
}

TSoundWaveData *TSoundWaveData::Clone() const
{
    auto *copy = new TSoundWaveData;
    copy->Assign(*this);
    return copy;
}

void TSoundWaveData::Assign(const TSoundWaveData &source)
{
    // Allocate below would drop the very bytes that are to be copied.
    if (&source == this) return;
    if (source.HasData()) {
        Allocate(source.SliceCount);
        Data = *source.Data;
        LengthMs = source.LengthMs;
    } else {
        Clear();
    }
}

} // namespace lumivox
