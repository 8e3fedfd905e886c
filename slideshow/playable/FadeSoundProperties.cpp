/*
 * Stores a fade's volume, duration and target behind the base settings' data and adds the fade
 * page to the editor pages. Loading must read the fields in the order in which saving writes them,
 * and the format version decides how wide the volume is.
 */
#include "slideshow/playable/FadeSoundProperties.h"

#include "core/base/Guarded.h"
#include "core/stream/VQFStream.h"
#include "slideshow/SlideShowLog.h"

namespace lumivox {

namespace {
constexpr const char *EditorFrameClassName = "TSoundFadeEventPropertyEditorFrame";
// The first version that stores Volume in four bytes.
constexpr std::int32_t FirstWideVolumeVersion = 772;
} // namespace

void TFadeSoundProperties::EditorFrameClassNames(QString &names)
{
    TProperties::EditorFrameClassNames(names);
    names += QStringLiteral("\r\n") + QString::fromLatin1(EditorFrameClassName);
}

bool TFadeSoundProperties::SaveToVQF(TVQFStream *stream)
{
    if (!TProperties::SaveToVQF(stream)) return false;
    return guarded(lcSlideShow(), "saving fade settings", [&] {
        stream->WriteInteger(Volume);
        stream->WriteInteger(FadeDuration);
        stream->WriteByte(FadeTarget);
        return true;
    });
}

bool TFadeSoundProperties::LoadFromVQF(TVQFStream *stream)
{
    if (!TProperties::LoadFromVQF(stream)) return false;
    return guarded(lcSlideShow(), "loading fade settings", [&] {
        // Copies in memory are written with version 0, in the current layout.
        const std::int32_t version = stream->GetFormatVersion();
        // Version 771 reads one byte, version 772 and version 0 read four. A wrong width would
        // shift the duration and the target that follow.
        const bool byteVolume = version != 0 && version < FirstWideVolumeVersion;
        const std::int32_t volume = byteVolume ? stream->ReadByteValue() : stream->ReadIntegerValue();
        const std::int32_t duration = stream->ReadIntegerValue();
        const std::uint8_t target = stream->ReadByteValue();
        // The members are set only after all three reads, so a read that throws cannot leave a mix
        // of old and new values.
        Volume = volume;
        FadeDuration = duration;
        FadeTarget = target;
        return true;
    });
}

} // namespace lumivox
