/*
 * Stores, copies and measures one piece of music and looks after what it owns: the open sound, the
 * volume curve and the player's state. Saving writes one layout, while loading first picks between
 * two by the stream's format id and version. OpenSound fills in a Length that is still negative,
 * and GetLength and PlayDuration build on that value. Loading, copying and opening first free what
 * they replace, so an old sound or curve does not outlive its data.
 */
#include "slideshow/music/MusicPlayListItem.h"

#include "core/base/Guarded.h"
#include "core/stream/VQFStream.h"
#include "slideshow/SlideShowLog.h"
#include "slideshow/curves/TimeToValue.h"
#include "slideshow/sound/RubberbandSound.h"
#include "slideshow/sound/SoundList.h"
#include "slideshow/sound/SoundListLock.h"
#include "slideshow/sound/SoundSystem.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace lumivox {

namespace {
// The first show version whose items carry PauseBefore, the curve and the
// reserved block.
constexpr std::int32_t FirstCurrentLayoutVersion = 772;

// Reads a sub-chunk's content with read; the sub-chunk is ended also when
// read fails.
template <class F>
void inSubChunk(TVQFStream *stream, F &&read)
{
    const std::int32_t size = stream->BeginReadSubChunk();
    try {
        read(size);
    } catch (...) {
        // Keeps begin and end paired before the error travels on, so the caller's stream is not
        // left inside the sub-chunk.
        stream->EndReadSubChunk();
        throw;
    }
    stream->EndReadSubChunk();
}
} // namespace

TMusicPlayListItem::~TMusicPlayListItem()
{
    // Guarded, since an exception leaving a destructor ends the program. The sound goes before the
    // curve because it reads the curve while it plays.
    guardedStep(lcSlideShow(), "freeing a music item's sound", [this] { FreeSound(); });
    FreeRuntimeData();
    FreeVolumeCurve();
}

void TMusicPlayListItem::FreeRuntimeData()
{
    freeQuietlyAndNil(RuntimeData);
}

// A show stream of version 771 holds the old layout, one of 772 the current one. Play-list streams
// are current at any version, and so is version 0 under any format id.
bool TMusicPlayListItem::currentLayout(TVQFStream *stream)
{
    const std::int32_t id = stream->GetFormatId();
    const std::int32_t version = stream->GetFormatVersion();
    return (id == VQFFormat::SlideShow && version >= FirstCurrentLayoutVersion) || id == VQFFormat::MusicPlayList ||
           version == 0;
}

bool TMusicPlayListItem::SaveToStream(TVQFStream *stream)
{
    return guarded(lcSlideShow(), "saving a music item", [&] {
        stream->WriteAnsiString(FileName);
        stream->WriteInteger(Volume);
        stream->WriteInteger(StartPosition);
        stream->WriteInteger(EndPosition);
        stream->WriteInteger(FadeIn);
        stream->WriteInteger(FadeOut);
        stream->WriteInteger(PauseAfter);
        stream->WriteInteger(Length);
        stream->WriteInteger(PauseBefore);
        stream->BeginWriteSubChunk();
        // A missing or empty curve leaves the sub-chunk empty, which loads as no curve at all. A
        // curve that fails to save still gets its sub-chunk ended, and the failure is reported at
        // the end.
        const bool curveOk = !VolumeCurve || VolumeCurve->Count() == 0 || VolumeCurve->SaveToStream(stream);
        stream->EndWriteSubChunk();
        // Room for later additions; readers skip it.
        stream->BeginWriteSubChunk();
        stream->EndWriteSubChunk();
        return curveOk;
    });
}

bool TMusicPlayListItem::LoadFromStream(TVQFStream *stream)
{
    return guarded(lcSlideShow(), "loading a music item", [&] {
        // An open sound belongs to the old FileName, so it goes before the fields are overwritten.
        FreeSound();
        readLayout(stream, currentLayout(stream));
        return true;
    });
}

void TMusicPlayListItem::readLayout(TVQFStream *stream, bool current)
{
    FileName = stream->ReadAnsiStringValue();
    // The old layout keeps the volume in a byte.
    Volume = current ? std::uint8_t(stream->ReadIntegerValue()) : stream->ReadByteValue();
    StartPosition = stream->ReadIntegerValue();
    EndPosition = stream->ReadIntegerValue();
    FadeIn = stream->ReadIntegerValue();
    FadeOut = stream->ReadIntegerValue();
    PauseAfter = stream->ReadIntegerValue();
    Length = stream->ReadIntegerValue();
    // With the old layout PauseBefore and VolumeCurve stay untouched; in a new item that means 0
    // and no curve.
    if (!current) return;
    PauseBefore = stream->ReadIntegerValue();
    FreeVolumeCurve();
    inSubChunk(stream, [&](std::int32_t size) {
        if (size <= 0) return;
        CreateVolumeCurve();
        // This method has no result, so only an exception can make LoadFromStream report the
        // failed curve.
        if (!VolumeCurve->LoadFromStream(stream)) throw EReadError();
    });
    inSubChunk(stream, [](std::int32_t) {});
}

OwnedPtr<TMusicPlayListItem> TMusicPlayListItem::Clone() const
{
    OwnedPtr<TMusicPlayListItem> copy(newInstanceOf<TMusicPlayListItem>(classType()));
    if (copy) copy->Assign(this);
    return copy;
}

void TMusicPlayListItem::Assign(const TMusicPlayListItem *source)
{
    // Assigning an item to itself must stop here: FreeVolumeCurve below would free the very curve
    // that is to be copied.
    if (!source || source == this) return;
    FileName = source->FileName;
    Volume = source->Volume;
    StartPosition = source->StartPosition;
    EndPosition = source->EndPosition;
    FadeIn = source->FadeIn;
    FadeOut = source->FadeOut;
    PauseAfter = source->PauseAfter;
    PauseBefore = source->PauseBefore;
    Length = source->Length;
    FreeVolumeCurve();
    if (source->VolumeCurve) {
        CreateVolumeCurve();
        VolumeCurve->Assign(source->VolumeCurve);
    }
}

std::int32_t TMusicPlayListItem::GetLength() const
{
    // A stored length of 0 counts as known. A length asked from the sound is returned but not kept
    // in Length.
    if (Length >= 0) return Length;
    if (Sound) {
        const std::int32_t measured = soundLength();
        if (measured >= 0) return measured;
    }
    // An item never measured (-2) has no known length either: no negative
    // value is a length that callers may compute with.
    return MusicLength::Unknown;
}

// With a length of 60000 and StartPosition 10000 the result is 50000 when EndPosition is 0, and
// 30000 when it is 40000. The latter needs no known length.
std::int32_t TMusicPlayListItem::PlayDuration() const
{
    // Stored times are anything a file holds: the difference is taken wide
    // and held at the limits.
    auto difference = [](std::int32_t a, std::int32_t b) {
        return std::int32_t(std::clamp<std::int64_t>(std::int64_t(a) - b, INT32_MIN, INT32_MAX));
    };
    const std::int32_t length = GetLength();
    if (length != MusicLength::Unknown) return difference(EndPosition != 0 ? EndPosition : length, StartPosition);
    if (EndPosition != 0) return difference(EndPosition, StartPosition);
    return MusicLength::Unknown;
}

void TMusicPlayListItem::CreateVolumeCurve()
{
    // An existing curve is kept with its contents, so callers that want an empty one free it
    // first.
    if (!VolumeCurve) VolumeCurve = create<TTimeToIntegerValue>();
}

void TMusicPlayListItem::FreeVolumeCurve()
{
    freeQuietlyAndNil(VolumeCurve);
}

// --- the sound ---------------------------------------------------------------------------

void TMusicPlayListItem::OpenSound(const QString &fileName, bool flag)
{
    FreeSound();
    TSlideShowSound *sound = create<TSlideShowSound>();
    Sound = sound;
    if (const TSoundSystem *system = SharedSoundSystem()) sound->FMOD = system->FMOD;
    if (!fileName.isEmpty()) FileName = fileName;
    // A file that cannot be opened leaves a sound that plays nothing, and
    // the length as it was.
    const bool opened = guarded(lcSlideShow(), "opening a music item's sound", [&] {
        if (!sound->Open(FileName, true, flag)) return false;
        // A sound that cannot tell its length turns -2 into -1, after which HasLength is true. A
        // length already known is not replaced.
        if (Length < 0) Length = sound->GetLength();
        return true;
    });
    if (!opened) guardedStep(lcSlideShow(), "closing a music item's sound", [sound] { sound->Close(); });
}

void TMusicPlayListItem::FreeSound()
{
    // Sound is null before anything else happens, so a repeated call finds nothing to free.
    TSlideShowSound *sound = std::exchange(Sound, nullptr);
    if (!sound) return;
    // The lists must drop the sound before it is freed, or they would keep a dangling pointer.
    ForEachSoundList(SharedSoundSystem(), true, [sound](TSoundList *list) { list->Remove(sound); });
    freeQuietly(sound);
}

std::int32_t TMusicPlayListItem::soundLength() const
{
    return Sound ? Sound->GetLength() : MusicLength::Unknown;
}

} // namespace lumivox
