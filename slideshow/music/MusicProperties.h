#pragma once

#include "core/base/StringListInt.h"
#include "core/settings/Properties.h"

#include <cstdint>

namespace lumivox {

class TMusicPlayList;
struct IFileNameResolver;

// The background music of a show: its play list and how it plays (on or
// off, repeat, volume, the fade after the last object, whether it follows
// the show's clock). Each show holds one in its settings list. Copies go
// through the stored form and so copy the play list with them.
class TMusicProperties : public Implements<TProperties, IFilenameContainer> {
    LV_CLASS(TMusicProperties, TProperties)
public:
    TMusicProperties();
    ~TMusicProperties() override;

    void EditorFrameClassNames(QString &names) override;
    bool SaveToVQF(TVQFStream *stream) override;
    bool LoadFromVQF(TVQFStream *stream) override;

    // Music plays and fades out after the show's last object: the show adds
    // EndFadeDuration to its duration.
    bool IsMusicActive() const;

    // The file names of the items: resolved by the show when there is one
    // (the stored name when it resolves to nothing), else as stored.
    QString GetFileName() override { return {}; }
    void SetFileName(const QString &) override {}
    Ref<IStringList> GetFileNames() override;
    // Every item whose stored name, or (with a show) resolved name, is
    // oldName (with case) gets newName.
    void ReplaceFileName(const QString &oldName, const QString &newName) override;
    Ref<IStringList> GetRawFileNames() override;
    QString GetOtherFileName() override { return {}; }
    void FileNamesChanged() override {}
    int GetContainerValue() override { return -1; }

    // The show that holds these settings, not owned; null outside a show.
    IFileNameResolver *Show = nullptr;
    // Owned.
    TMusicPlayList *PlayList = nullptr;
    bool MusicEnabled = true;
    bool FadeOutAtEnd = true;
    std::int32_t EndFadeDuration = 2000;
    bool RepeatPlayList = true;
    std::uint8_t MusicVolume = 255;
    // The music's time line is the show's clock: pausing the show pauses
    // it and seeking moves it. Else it runs on the player's own clock.
    bool MusicFollowsShow = false;
    // Stored and copied; nothing here reads them.
    std::int32_t MusicValue1 = 300;
    std::int32_t MusicValue2 = 40;
    bool MusicFlag3 = false;

private:
    QString resolvedName(const QString &name) const;
};

} // namespace lumivox
