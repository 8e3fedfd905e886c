/*
 * Saves and loads a show's music settings with their play list, and lists or replaces the items'
 * file names. Saving and loading run through the fields in the same fixed order after the base
 * class's part, with the items in a sub-chunk before the last flag. GetFileNames and
 * ReplaceFileName resolve names through Show when it is set; the raw names bypass it.
 */
#include "slideshow/music/MusicProperties.h"

#include "core/base/Guarded.h"
#include "core/base/StringListImp.h"
#include "core/stream/VQFStream.h"
#include "slideshow/document/FileNameResolverInt.h"
#include "slideshow/SlideShowLog.h"
#include "slideshow/music/MusicPlayList.h"

namespace lumivox {

namespace {
// The first show version that stores MusicVolume in four bytes.
constexpr std::int32_t WideVolumeVersion = 772;
} // namespace

// The play list exists from the start, and the methods below use it without a null check.
TMusicProperties::TMusicProperties() : PlayList(create<TMusicPlayList>()) {}

TMusicProperties::~TMusicProperties()
{
    freeQuietlyAndNil(PlayList);
}

void TMusicProperties::EditorFrameClassNames(QString &names)
{
    TProperties::EditorFrameClassNames(names);
    const QString separator = QString::fromLatin1(EditorFrameNameSeparator);
    names += separator + QStringLiteral("TSlideShowPropertiesMusicPropertiesFrame");
    names += separator + QStringLiteral("TSlideShowPropertiesMusicEditorFrame");
}

bool TMusicProperties::IsMusicActive() const
{
    // False with FadeOutAtEnd off even when MusicEnabled is set and there are items, as there is
    // then no fade time to add.
    return MusicEnabled && FadeOutAtEnd && PlayList->Count() > 0;
}

bool TMusicProperties::SaveToVQF(TVQFStream *stream)
{
    if (!TProperties::SaveToVQF(stream)) return false;
    return guarded(lcSlideShow(), "saving the music settings", [&] {
        stream->WriteByte(MusicEnabled);
        stream->WriteByte(FadeOutAtEnd);
        stream->WriteInteger(EndFadeDuration);
        stream->WriteByte(RepeatPlayList);
        stream->WriteInteger(MusicVolume);
        stream->WriteByte(MusicFollowsShow);
        stream->WriteInteger(MusicValue1);
        stream->WriteInteger(MusicValue2);
        stream->BeginWriteSubChunk();
        // A failure is only remembered here: the sub-chunk is still ended and the last flag
        // written, so the record keeps its shape.
        const bool ok = PlayList->WriteItems(stream);
        stream->EndWriteSubChunk();
        stream->WriteByte(MusicFlag3);
        return ok;
    });
}

bool TMusicProperties::LoadFromVQF(TVQFStream *stream)
{
    if (!TProperties::LoadFromVQF(stream)) return false;
    return guarded(lcSlideShow(), "loading the music settings", [&] {
        MusicEnabled = stream->ReadByteValue() != 0;
        FadeOutAtEnd = stream->ReadByteValue() != 0;
        EndFadeDuration = stream->ReadIntegerValue();
        RepeatPlayList = stream->ReadByteValue() != 0;
        // Version 0 is the current layout (copies between settings objects
        // are made at version 0), as the items read it.
        const std::int32_t version = stream->GetFormatVersion();
        // Version 771 has one byte here and 772 has four; reading the wrong width would shift
        // every field after it.
        if (version >= WideVolumeVersion || version == 0)
            MusicVolume = std::uint8_t(stream->ReadIntegerValue());
        else
            MusicVolume = stream->ReadByteValue();
        MusicFollowsShow = stream->ReadByteValue() != 0;
        MusicValue1 = stream->ReadIntegerValue();
        MusicValue2 = stream->ReadIntegerValue();
        stream->BeginReadSubChunk();
        // ReadItems appends, so without this the loaded items would follow the old ones.
        PlayList->Clear();
        const bool itemsOk = PlayList->ReadItems(stream);
        stream->EndReadSubChunk();
        MusicFlag3 = stream->ReadByteValue() != 0;
        return itemsOk;
    });
}

QString TMusicProperties::resolvedName(const QString &name) const
{
    if (!Show) return name;
    const QString full = Show->ResolveFileName(name);
    return full.isEmpty() ? name : full;
}

Ref<IStringList> TMusicProperties::GetFileNames()
{
    Ref<IStringList> list(make<TInterfacedStringList>());
    for (int i = 0; i < PlayList->Count(); ++i) list->Add(resolvedName(PlayList->Items(i)->FileName));
    return list;
}

Ref<IStringList> TMusicProperties::GetRawFileNames()
{
    Ref<IStringList> list(make<TInterfacedStringList>());
    for (int i = 0; i < PlayList->Count(); ++i) list->Add(PlayList->Items(i)->FileName);
    return list;
}

void TMusicProperties::ReplaceFileName(const QString &oldName, const QString &newName)
{
    for (int i = 0; i < PlayList->Count(); ++i) {
        TMusicPlayListItem *item = PlayList->Items(i);
        // A file used by two items is replaced in both. Only the stored name changes; a sound
        // already open on the old file is left alone.
        if (item->FileName == oldName || (Show && Show->ResolveFileName(item->FileName) == oldName))
            item->FileName = newName;
    }
}

} // namespace lumivox
