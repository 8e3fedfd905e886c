#pragma once

#include "core/object/Object.h"

#include <QString>
#include <cstdint>

namespace lumivox {

class TSlideShowSound;
class TTimeToIntegerValue;
class TVQFStream;

// Values of TMusicPlayListItem::Length that are no length.
namespace MusicLength {
inline constexpr std::int32_t NotMeasured = -2;
inline constexpr std::int32_t Unknown = -1;
} // namespace MusicLength

// One piece of a show's background music: a file with its volume, the
// section of the file to play, fades, pauses and an optional volume curve.
class TMusicPlayListItem : public TObject {
    LV_CLASS(TMusicPlayListItem, TObject)
public:
    TMusicPlayListItem() = default;
    ~TMusicPlayListItem() override;

    // The item record, always in the current layout.
    virtual bool SaveToStream(TVQFStream *stream);
    // Frees the sound and reads the item record in the layout that the
    // stream's format id and version call for (see the .cpp).
    virtual bool LoadFromStream(TVQFStream *stream);
    // A new item of this class with this item's values; the caller owns it.
    virtual OwnedPtr<TMusicPlayListItem> Clone() const;
    // Copies the file, the volume, the times and the curve (not the sound).
    virtual void Assign(const TMusicPlayListItem *source);
    // Opens the item's sound on fileName (when not empty it becomes the
    // item's FileName, else FileName is used) and measures its length when
    // that is not known yet. A file that cannot be opened leaves a silent
    // sound and the old Length.
    virtual void OpenSound(const QString &fileName, bool flag);
    // Takes the sound out of the sound system's lists and frees it.
    virtual void FreeSound();
    // The length in ms; -1 when it is not known.
    virtual std::int32_t GetLength() const;
    virtual void CreateVolumeCurve();
    virtual void FreeVolumeCurve();
    // Frees what the player keeps with the item while a show plays.
    void FreeRuntimeData();

    // Whether the file was measured (Length is not -2).
    bool HasLength() const { return Length != MusicLength::NotMeasured; }
    // What playing the item takes in ms: the section of the file, or -1 when
    // neither its end nor the file's length is known.
    std::int32_t PlayDuration() const;

    QString FileName;
    std::uint8_t Volume = 255;
    std::int32_t StartPosition = 0;
    // 0: the end of the file.
    std::int32_t EndPosition = 0;
    std::int32_t FadeIn = 0;
    std::int32_t FadeOut = 0;
    std::int32_t PauseAfter = 1000;
    std::int32_t PauseBefore = 0;
    // -2: not measured yet, -1: not known.
    std::int32_t Length = MusicLength::NotMeasured;
    // Owned; values 0 to 255, read by the sound while it plays.
    TTimeToIntegerValue *VolumeCurve = nullptr;
    // Owned; the open sound of the item.
    TSlideShowSound *Sound = nullptr;
    // Owned; the player's state of the item while a show plays (neither
    // stored nor copied).
    TObject *RuntimeData = nullptr;

private:
    // Whether the stream holds items in the current layout.
    static bool currentLayout(TVQFStream *stream);
    // The fields of either layout; the old one ends after Length.
    void readLayout(TVQFStream *stream, bool current);
    // What the open sound reports as its length; -1 when it cannot tell.
    std::int32_t soundLength() const;
};

} // namespace lumivox
