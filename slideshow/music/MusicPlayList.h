#pragma once

#include "core/object/ObjectList.h"
#include "slideshow/music/MusicPlayListItem.h"

#include <QString>
#include <mutex>

namespace lumivox {

class TVQFStream;

// The background music of a show: its items in play order. Stored on its
// own as a play-list file (a container of format 1285) and exchanged as M3U
// text lists; inside a show it is part of the music settings.
class TMusicPlayList : public TObjectList {
    LV_CLASS(TMusicPlayList, TObjectList)
public:
    TMusicPlayList() : TObjectList(true) {}
    // Frees the items under the lock.
    ~TMusicPlayList() override;

    // Appends an item for every entry of an M3U list. Tag lines ("#EXT…")
    // are dropped; lines naming a web address ("scheme://…") and absolute
    // paths are kept as they are, any other line is taken relative to the
    // list's folder. False, with a message naming the file in the log, when
    // the file cannot be read, is no regular file (a pipe, a device) or is
    // far larger than any play list (the items appended so far stay).
    virtual bool LoadFromM3U(const QString &fileName);
    // Writes "#EXTM3U" and one line per item, relative to the list's folder
    // where the item lies below a common folder, in UTF-8 with CR LF.
    virtual bool SaveToM3U(const QString &fileName);
    // The count, then each item's record in a sub-chunk of its own.
    virtual bool WriteItems(TVQFStream *stream);
    // Appends the stored items; an item that fails to read is appended as
    // far as it was read, and the result is false.
    virtual bool ReadItems(TVQFStream *stream);
    // One chunk 256 holding WriteItems; sets the stream's format id 1285
    // and version 256.
    virtual bool SaveToVQFStream(TVQFStream *stream);
    // Appends the items of every chunk 256 of a play-list stream; a stream
    // of another format or of a later version answers true and reads nothing.
    virtual bool LoadFromVQFStream(TVQFStream *stream);
    // The play-list file; the previous file stays when the save fails.
    virtual bool SaveToFile(const QString &fileName);
    virtual bool LoadFromFile(const QString &fileName);
    // Empties the list and appends a copy of each item of source.
    virtual void Assign(const TMusicPlayList *source);
    virtual OwnedPtr<TMusicPlayList> Clone() const;
    virtual void ResetCurrent() { CurrentIndex = -1; }
    // The player takes the lock while it walks and changes the items; other
    // callers that change the list while a show plays take it as well.
    virtual void Lock() { lock_.lock(); }
    virtual void Unlock() { lock_.unlock(); }

    // The item at index; EInvalidCast when it is no play-list item.
    TMusicPlayListItem *Items(int index) const;
    // Pauses before each item, the items' play durations and the pauses
    // between them (none after the last) in ms.
    std::int32_t TotalDuration() const;

    // The highest index the player has started; -1 before it started any.
    std::int32_t CurrentIndex = -1;

private:
    std::recursive_mutex lock_;
};

} // namespace lumivox
