/*
 * Writes a block of bytes through a TSaveFileStream in pieces of 64 KiB and commits after the last
 * one. An exception on the way skips the commit and makes the result false. Empty content skips
 * the loop and is committed as an empty file.
 */
#include "slideshow/music/MusicFileWriter.h"

#include "core/base/Guarded.h"
#include "core/stream/FileStream.h"
#include "slideshow/SlideShowLog.h"

#include <algorithm>
#include <atomic>

namespace lumivox {

namespace {
std::atomic<qint64> writeLimit{-1};
constexpr qint64 PieceSize = 1 << 16;
} // namespace

void SetMusicFileWriteLimit(qint64 limit)
{
    writeLimit = limit;
}

bool WriteMusicFile(const QString &fileName, QByteArrayView content)
{
    return guarded(lcSlideShow(), "writing a music list file", [&] {
        OwnedPtr<TSaveFileStream> file(create<TSaveFileStream>(fileName));
        const qint64 limit = writeLimit;
        qint64 written = 0;
        while (written < content.size()) {
            qint64 piece = std::min(PieceSize, content.size() - written);
            // With a limit of 70000 and 200000 bytes, the first 65536 go out whole, then 4464 more
            // before the error.
            if (limit >= 0 && written + piece > limit) {
                file->WriteBuffer(content.data() + written, std::int32_t(std::max<qint64>(0, limit - written)));
                file->Flush();
                throw EWriteError();
            }
            file->WriteBuffer(content.data() + written, std::int32_t(piece));
            written += piece;
        }
        file->Commit();
        return true;
    });
}

} // namespace lumivox
