/*
 * Stores and restores four texts and an optional block of bytes as part of a show's settings.
 * Saving and loading first let the base class handle its part, then pass through the same fields
 * in the same order, so a change to one needs the same change in the other.
 */
#include "slideshow/document/SlideShowInfoProperties.h"

#include "core/base/Guarded.h"
#include "core/stream/VQFStream.h"
#include "slideshow/SlideShowLog.h"

namespace lumivox {

void TSlideShowInfoProperties::EditorFrameClassNames(QString &names)
{
    TProperties::EditorFrameClassNames(names);
    // Appends to the names of the base class, with the separator in front of the new one.
    names += QString::fromLatin1(EditorFrameNameSeparator) + QStringLiteral("TSlideShowPropertiesSlideShowInfoFrame");
}

bool TSlideShowInfoProperties::SaveToVQF(TVQFStream *stream)
{
    if (!TProperties::SaveToVQF(stream)) return false;
    return guarded(lcSlideShow(), "saving the show's descriptive texts", [&] {
        stream->WriteAnsiString(InfoText1);
        stream->WriteAnsiString(InfoText2);
        stream->WriteAnsiString(InfoText3);
        stream->WriteAnsiString(InfoText4);
        // The sub-chunk is written even when there is no data, because loading expects one after
        // the texts.
        stream->BeginWriteSubChunk();
        if (InfoData && InfoData->GetSize() > 0)
            stream->WriteBuffer(InfoData->Memory(), std::int32_t(InfoData->GetSize()));
        stream->EndWriteSubChunk();
        return true;
    });
}

bool TSlideShowInfoProperties::LoadFromVQF(TVQFStream *stream)
{
    if (!TProperties::LoadFromVQF(stream)) return false;
    return guarded(lcSlideShow(), "loading the show's descriptive texts", [&] {
        // The texts are assigned as they are read, so a load that fails halfway keeps those
        // already replaced.
        InfoText1 = stream->ReadAnsiStringValue();
        InfoText2 = stream->ReadAnsiStringValue();
        InfoText3 = stream->ReadAnsiStringValue();
        InfoText4 = stream->ReadAnsiStringValue();
        // The length is checked against the bytes left before anything is made.
        const std::int32_t size = stream->BeginReadSubChunk();
        try {
            if (size > 0) {
                // Filled apart from InfoData and moved in after the whole block was read, so a
                // failed read leaves the old block in place.
                OwnedPtr<TMemoryStream> data(create<TMemoryStream>());
                data->SetSize(size);
                stream->ReadBuffer(data->Memory(), size);
                data->SetPosition(0);
                InfoData = std::move(data);
            }
        } catch (...) {
            // The sub-chunk is closed on the failure path as well, before the exception goes on to
            // the guard outside.
            stream->EndReadSubChunk();
            throw;
        }
        stream->EndReadSubChunk();
        return true;
    });
}

} // namespace lumivox
