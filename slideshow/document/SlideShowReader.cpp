// Reading a show: a walk over the flat chunk sequence, counted by the
// header's chunk count; the object-list reader takes the object chunks
// that follow a list chunk and counts them, and the walk passes over
// exactly as many. Damaged data ends the walk; what was read stays.

#include "core/base/Guarded.h"
#include "core/settings/Properties.h"
#include "core/settings/PropertiesList.h"
#include "core/stream/VQFStream.h"
#include "slideshow/SlideShowLog.h"
#include "slideshow/document/SlideShow.h"
#include "slideshow/objects/ExtraData.h"
#include "slideshow/objects/SlideShowObjectList.h"


namespace lumivox {

using namespace SlideShowFormat;

TLoadFlags TSlideShow::LoadFromVQFStream(TVQFStream *stream)
{
    TLoadFlags result = 0;
    if (!stream || stream->GetFormatId() != VQFFormat::SlideShow) return result;
    const std::int32_t version = stream->GetFormatVersion();
    if (version < OldestVersion) return LoadFlag::TooOld;
    if (version > CurrentVersion) result |= LoadFlag::Newer;
    try {
        const TVQFHeader &header = stream->Header();
        const bool headed = stream->Mode() == VQFMode::Read || stream->Mode() == VQFMode::Update;
        // A header that was never completed (the writer stopped before it
        // rewrote it) promises no chunks: the file is not a whole show.
        const bool provisional = headed && header.ChunkCount == 0 && header.Size64 != stream->GetSize();
        const std::int64_t bodyStart = stream->GetPosition();
        std::int32_t skipCounter = 0;
        bool listRead = false;
        for (std::int32_t i = 0; i < header.ChunkCount; ++i) {
            // The count may include chunks nested in settings data: a walk
            // that reaches the end of the body has finished.
            if (stream->EndOfStream()) break;
            TVQFChunkHeader chunk;
            stream->BeginReadChunk(chunk);
            if (skipCounter > 0) {
                --skipCounter;
            } else if (chunk.Id == ObjectChunk || (chunk.Id == ObjectListChunk && listRead)) {
                // The object-list reader takes every object and every child
                // list of the show: one left over means that a count did
                // not match what follows it.
                return result;
            } else if (chunk.Id == ObjectListChunk) {
                listRead = true;
                std::uint8_t listFlags = 0;
                Objects->LoadObjects(stream, chunk.Size - 12, -1, false, false, false, skipCounter, listFlags);
                if (listFlags & ListFlag::UnknownClass) result |= LoadFlag::UnknownObjects;
                if (listFlags & ListFlag::Damaged) return result;
            } else if (chunk.Id == SettingsChunk) {
                const QString className = stream->ReadAnsiStringValue();
                if (auto *settings = dynamic_cast<TProperties *>(PropertiesList->FindByClassName(className)))
                    settings->LoadFromVQF(stream);
            } else if (chunk.Id == ExtraDataChunk) {
                readExtraData(stream, chunk.Size - 12);
            }
            stream->EndReadChunk();
        }
        // A count too large is harmless once the body is used up; one too
        // small (0 or below included) leaves chunks unread, and a show that
        // looked whole without them would be saved over its file so. The
        // body ends where the header says when that lies within the data.
        // A file cut short keeps the chunks read up to the cut.
        const std::int64_t size = stream->GetSize();
        const bool sizeWithin = headed && header.Size64 >= bodyStart && header.Size64 < size;
        const std::int64_t bodyEnd = sizeWithin ? header.Size64 : size;
        const bool walkedToTheEnd = stream->GetPosition() >= bodyEnd;
        if (walkedToTheEnd && !provisional && !stream->Truncated()) result |= LoadFlag::Finished;
    } catch (...) {
        logFailure(lcSlideShow(), "reading a show");
    }
    return result;
}

// The nested container at the chunk's content: the host reads its own
// blocks first; then every block of the container's top level is kept
// (RecordExtraChunk through the container's OnChunk), whether the host read
// it or not, so that the next save writes back what the host does not
// write itself. Chunks inside a block belong to that block.
void TSlideShow::readExtraData(TVQFStream *stream, std::int32_t contentSize)
{
    TVQFStream *nested = stream->CreateEmbeddedStream(VQFEmbedded::Read, false);
    if (!nested) throw EReadError();
    try {
        // A container larger than its chunk is damage.
        if (nested->Header().Size64 > contentSize) throw EReadError();
        if (OnReadExtraData)
            guardedStep(lcSlideShow(), "the host reading its extra data", [&] { OnReadExtraData(nested); });
        nested->OnChunk = [this](const TVQFChunkHeader &header, TVQFStream *s) { RecordExtraChunk(header, s); };
        nested->SeekToFirstChunk();
        for (std::int32_t i = 0; i < nested->Header().ChunkCount && !nested->EndOfStream(); ++i) {
            TVQFChunkHeader header;
            nested->BeginReadChunk(header);
            nested->EndReadChunk();
        }
        nested->OnChunk = nullptr;
    } catch (...) {
        freeQuietly(nested);
        throw;
    }
    stream->SkipEmbeddedStream(nested, true);
}

void TSlideShow::RecordExtraChunk(const TVQFChunkHeader &header, TVQFStream *stream)
{
    const std::int32_t size = header.Size - 12;
    QByteArray bytes(qsizetype(std::max(size, 0)), Qt::Uninitialized);
    if (!bytes.isEmpty()) stream->ReadBuffer(bytes.data(), std::int32_t(bytes.size()));
    auto *data = new TMemoryStream;
    if (!bytes.isEmpty()) data->WriteBuffer(bytes.constData(), std::int32_t(bytes.size()));
    data->SetPosition(0);
    ExtraData->Add(data, header.Id);
}

TLoadFlags TSlideShow::LoadFromStream(TStream *stream)
{
    try {
        // A truncated show keeps the objects whose chunks are complete.
        OwnedPtr<TVQFStreamWinTypes> vqf(create<TVQFStreamWinTypes>());
        vqf->OpenTruncated(stream);
        return LoadFromVQFStream(vqf.get());
    } catch (...) {
        logFailure(lcSlideShow(), "reading a show from a stream");
        return 0;
    }
}

} // namespace lumivox
