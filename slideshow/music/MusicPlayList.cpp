/*
 * Holds the items of a play list and moves them between memory, a chunked container and M3U text.
 * Both ways of saving to a file build the whole content in memory first and hand it to
 * WriteMusicFile only when that succeeded. Loading appends to the items already present, so a
 * caller that wants a replacement has to clear the list first. In the container, one chunk holds a
 * count and then a sub-chunk per item, and ReadItems relies on exactly the order that WriteItems
 * produces.
 */
#include "slideshow/music/MusicPlayList.h"

#include "core/base/Exception.h"
#include "core/base/Guarded.h"
#include "core/stream/FileStream.h"
#include "core/stream/VQFStream.h"
#include "slideshow/SlideShowLog.h"
#include "slideshow/SlideShowStrings.h"
#include "slideshow/music/M3UText.h"
#include "slideshow/music/MusicFileWriter.h"

#include <algorithm>
#include <climits>

namespace lumivox {

namespace {
// The chunk of a play-list file that holds the items.
constexpr std::int32_t ItemsChunkId = 256;
// The smallest stored item: its sub-chunk length and an empty file name.
constexpr std::int64_t SmallestStoredItem = 8;
// An M3U list names files, a line each: tens of thousands of them fit in a
// few MiB. A larger file is something else, and read whole it would only
// take the memory.
constexpr std::int64_t MaxM3UBytes = std::int64_t(4) << 20;
} // namespace

// Destructors are noexcept by default, so an exception leaving this one would end the program; it
// is logged instead.
TMusicPlayList::~TMusicPlayList()
{
    std::lock_guard guard(lock_);
    try {
        clearItems();
    } catch (...) {
        logFailure(lcSlideShow(), "~TMusicPlayList");
    }
}

// Throws for an entry that is not a TMusicPlayListItem, null included, so callers use the result
// unchecked.
TMusicPlayListItem *TMusicPlayList::Items(int index) const
{
    auto *item = dynamic_cast<TMusicPlayListItem *>(GetItem(index));
    if (!item) throw EInvalidCast(SlideShowStrings::TransitionClassMismatch.text());
    return item;
}

std::int32_t TMusicPlayList::TotalDuration() const
{
    // Summed wide: stored times are anything a file holds.
    std::int64_t total = 0;
    for (int i = 0; i < Count(); ++i) {
        const TMusicPlayListItem *item = Items(i);
        total += std::int64_t(item->PauseBefore) + item->PlayDuration();
        // The pause after the last item is left out. Two items with pauses of 1 before and 2 after
        // and a play time of 10 give 1 + 10 + 2 + 1 + 10 = 24.
        if (i < Count() - 1) total += item->PauseAfter;
    }
    return std::int32_t(std::clamp<std::int64_t>(total, INT32_MIN, INT32_MAX));
}

bool TMusicPlayList::WriteItems(TVQFStream *stream)
{
    return guarded(lcSlideShow(), "writing the play list", [&] {
        stream->WriteInteger(Count());
        bool ok = true;
        for (int i = 0; i < Count(); ++i) {
            stream->BeginWriteSubChunk();
            // The save stands before "&& ok" so that it still runs after an earlier item failed;
            // the count already written promises a sub-chunk for every item.
            ok = Items(i)->SaveToStream(stream) && ok;
            stream->EndWriteSubChunk();
        }
        return ok;
    });
}

bool TMusicPlayList::ReadItems(TVQFStream *stream)
{
    return guarded(lcSlideShow(), "reading the play list", [&] {
        const std::int32_t count = stream->ReadIntegerValue();
        // Checked before any item is created: with 80 bytes left, a count of 10 passes and 11 is
        // refused. Dividing the remainder, rather than multiplying the count, leaves no product to
        // overflow.
        if (count < 0 || count > (stream->GetSize() - stream->GetPosition()) / SmallestStoredItem)
            throw EReadError();
        bool ok = true;
        for (std::int32_t i = 0; i < count; ++i) {
            stream->BeginReadSubChunk();
            auto *item = create<TMusicPlayListItem>();
            // Added before it is read, so an item whose loading throws is already in the list
            // instead of being left without a holder. Items read before a failure stay too.
            Add(item);
            ok = item->LoadFromStream(stream) && ok;
            stream->EndReadSubChunk();
        }
        return ok;
    });
}

bool TMusicPlayList::SaveToVQFStream(TVQFStream *stream)
{
    return guarded(lcSlideShow(), "saving the play list", [&] {
        stream->SetFormatId(VQFFormat::MusicPlayList);
        stream->SetFormatVersion(VQFFormat::MusicPlayListVersion);
        stream->BeginWriteChunk(ItemsChunkId);
        const bool ok = WriteItems(stream);
        stream->EndWriteChunk();
        return ok;
    });
}

bool TMusicPlayList::LoadFromVQFStream(TVQFStream *stream)
{
    // Another format or a newer version is not treated as a failure: the list stays as it is and
    // the result is true.
    if (stream->GetFormatId() != VQFFormat::MusicPlayList ||
        stream->GetFormatVersion() > VQFFormat::MusicPlayListVersion)
        return true;
    return guarded(lcSlideShow(), "loading the play list", [&] {
        bool ok = true;
        stream->SeekToFirstChunk();
        while (!stream->EndOfStream()) {
            TVQFChunkHeader header;
            stream->BeginReadChunk(header);
            // A chunk with any other id is passed over by EndReadChunk, and a container without an
            // items chunk loads as a success that adds nothing.
            if (header.Id == ItemsChunkId) ok = ReadItems(stream);
            stream->EndReadChunk();
        }
        return ok;
    });
}

bool TMusicPlayList::SaveToFile(const QString &fileName)
{
    TMemoryStream content;
    bool ok = guarded(lcSlideShow(), "saving the play list", [&] {
        OwnedPtr<TVQFStreamWinTypes> file(create<TVQFStreamWinTypes>(&content, VQFMode::Create));
        file->SetFormatId(VQFFormat::MusicPlayList);
        file->SetFormatVersion(VQFFormat::MusicPlayListVersion);
        // Leaving this block frees the container, which completes its header.
        return SaveToVQFStream(file.get());
    });
    return ok && WriteMusicFile(fileName, QByteArrayView(static_cast<const char *>(content.Memory()),
                                                         qsizetype(content.GetSize())));
}

bool TMusicPlayList::LoadFromFile(const QString &fileName)
{
    return guarded(lcSlideShow(), "loading a play-list file", [&] {
        OwnedPtr<TVQFFileWinTypes> file(create<TVQFFileWinTypes>(fileName, VQFMode::Read));
        return LoadFromVQFStream(file.get());
    });
}

bool TMusicPlayList::LoadFromM3U(const QString &fileName)
{
    return guarded(lcSlideShow(), "reading an M3U list", [&] {
        // Only a regular file, opened without waiting: a named pipe would
        // stop the caller in the open, a device would never end.
        TFileStream file(fileName, TFileOpenMode::fmOpenRead);
        // The size is tested before the buffer is allocated; the limit of 4194304 bytes also keeps
        // the size within the 32-bit count passed to ReadBuffer. The shift by 20 turns it into the
        // 4 shown in the message.
        if (file.GetSize() > MaxM3UBytes)
            throw Exception(SlideShowStrings::M3UTooLarge.arg(fileName).arg(MaxM3UBytes >> 20));
        QByteArray text(qsizetype(file.GetSize()), Qt::Uninitialized);
        file.ReadBuffer(text.data(), std::int32_t(text.size()));
        for (const QString &name : ReadM3UEntries(text, M3UBaseOf(fileName))) {
            auto *item = create<TMusicPlayListItem>();
            item->FileName = name;
            Add(item);
        }
        return true;
    });
}

bool TMusicPlayList::SaveToM3U(const QString &fileName)
{
    QByteArray text;
    // The text lives outside the block because it is written after it; if an item throws, the
    // target file is not touched.
    const bool ok = guarded(lcSlideShow(), "writing an M3U list", [&] {
        QStringList names;
        for (int i = 0; i < Count(); ++i) names.append(Items(i)->FileName);
        text = WriteM3UText(names, fileName);
        return true;
    });
    return ok && WriteMusicFile(fileName, text);
}

void TMusicPlayList::Assign(const TMusicPlayList *source)
{
    // Assigning a list to itself must stop here, since Clear would empty the source before it is
    // copied.
    if (!source || source == this) return;
    Clear();
    for (int i = 0; i < source->Count(); ++i) Add(source->Items(i)->Clone().release());
}

OwnedPtr<TMusicPlayList> TMusicPlayList::Clone() const
{
    // Created from the run-time class, so a derived list yields a copy of its own class; when no
    // instance can be made, the result is null.
    OwnedPtr<TMusicPlayList> copy(newInstanceOf<TMusicPlayList>(classType()));
    if (copy) copy->Assign(this);
    return copy;
}

} // namespace lumivox
