/*
 * Gives a file the stream interface through one 1 MiB buffer, and adds a variant that writes to a
 * temporary file and swaps it in on commit. Position and size are tracked here and the file is
 * addressed by offset with pread and pwrite, so the descriptor's own position plays no part. The
 * buffer mirrors the file from bufferStart_ and holds one dirty range, which flushBuffer writes
 * before Read or Write move the buffer and before a resize. A failed write sets failed_, and later
 * flushes then fail too.
 */
#include "core/stream/FileStream.h"

#include "core/base/CoreStrings.h"
#include "platform/RegularFile.h"

#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace lumivox {

namespace {

// Large enough that reading a container costs few system calls.
constexpr std::int32_t BufferSize = 1024 * 1024;

// One buffer is kept when a stream closes, for the next one: opening files
// one after another then reuses memory instead of faulting in fresh pages.
std::atomic<std::uint8_t *> spareBuffer{nullptr};

std::uint8_t *takeBuffer()
{
    // The exchange empties the slot in one step, so two streams opened on different threads cannot
    // get the same buffer.
    if (std::uint8_t *b = spareBuffer.exchange(nullptr)) return b;
    return new std::uint8_t[BufferSize];
}

QString systemReason(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

bool preadAll(int fd, void *buffer, std::int64_t count, std::int64_t offset, std::int64_t &done)
{
    done = 0;
    auto *p = static_cast<std::uint8_t *>(buffer);
    while (done < count) {
        const ssize_t n = ::pread(fd, p + done, std::size_t(count - done), off_t(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        // End of file is no failure: the caller sees it as done staying below count.
        if (n == 0) break;
        done += n;
    }
    return true;
}

bool pwriteAll(int fd, const void *buffer, std::int64_t count, std::int64_t offset)
{
    const auto *p = static_cast<const std::uint8_t *>(buffer);
    std::int64_t done = 0;
    while (done < count) {
        const ssize_t n = ::pwrite(fd, p + done, std::size_t(count - done), off_t(offset + done));
        if (n < 0 && errno == EINTR) continue;
        // A zero result counts as failure, since retrying it could loop without end.
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

int openFile(const QString &fileName, TFileOpenMode mode)
{
    int flags = 0;
    switch (mode) {
    case TFileOpenMode::fmCreate: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    case TFileOpenMode::fmOpenRead: flags |= O_RDONLY; break;
    case TFileOpenMode::fmOpenWrite: flags |= O_WRONLY; break;
    case TFileOpenMode::fmOpenReadWrite: flags |= O_RDWR; break;
    }
    const QString &message = mode == TFileOpenMode::fmCreate ? CoreStrings::FileCreateError : CoreStrings::FileOpenError;
    auto fail = [&](int err) -> int {
        const QString text = message.arg(fileName, systemReason(err));
        if (mode == TFileOpenMode::fmCreate) throw EFCreateError(text);
        throw EFOpenError(text);
    };
    // Only regular files: a named pipe or a device would block the open or
    // the reads of the calling (GUI) thread.
    const int fd = openRegularFile(fileName, flags);
    if (fd < 0) fail(errno);
    return fd;
}

} // namespace

TFileStream::TFileStream(const QString &fileName, TFileOpenMode mode)
    : fd_(openFile(fileName, mode)), fileName_(fileName)
{
    init();
}

TFileStream::TFileStream(int fd, QString fileName) : fd_(fd), fileName_(std::move(fileName))
{
    init();
}

void TFileStream::ReturnBuffer::operator()(std::uint8_t *buffer) const
{
    // The buffer is stored only when the slot is empty and deleted otherwise, so at most one stays
    // spare.
    std::uint8_t *none = nullptr;
    if (!spareBuffer.compare_exchange_strong(none, buffer)) delete[] buffer;
}

void TFileStream::init()
{
    buffer_.reset(takeBuffer());
    struct stat st {};
    if (::fstat(fd_, &st) == 0) size_ = st.st_size;
}

TFileStream::~TFileStream()
{
    if (fd_ < 0) return;
    flushBuffer();
    ::close(fd_);
}

void TFileStream::closeHandle()
{
    if (fd_ < 0) return;
    // The descriptor is closed even when the flush failed, and fd_ is cleared before the throw so
    // that the destructor does not close it again.
    const bool ok = flushBuffer();
    const int rc = ::close(fd_);
    fd_ = -1;
    if (!ok || rc != 0) throw EWriteError();
}

void TFileStream::abandonHandle()
{
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    bufferLength_ = dirtyFrom_ = dirtyTo_ = 0;
}

int TFileStream::releaseHandle()
{
    const int fd = fd_;
    fd_ = -1;
    // Clearing the range drops whatever was not flushed, which is why Commit flushes before it
    // comes here.
    bufferLength_ = dirtyFrom_ = dirtyTo_ = 0;
    return fd;
}

bool TFileStream::flushBuffer()
{
    if (dirtyTo_ > dirtyFrom_) {
        if (fd_ < 0 || !pwriteAll(fd_, buffer_.get() + dirtyFrom_, dirtyTo_ - dirtyFrom_, bufferStart_ + dirtyFrom_))
            failed_ = true;
    }
    // The range is cleared after a failure as well: those bytes are not tried again, and failed_
    // keeps reporting the loss.
    dirtyFrom_ = dirtyTo_ = 0;
    return !failed_;
}

void TFileStream::Flush()
{
    if (!flushBuffer()) throw EWriteError();
}

std::int32_t TFileStream::Read(void *buffer, std::int32_t count)
{
    if (readBuffered(buffer, count)) return count;
    if (count <= 0 || position_ < 0 || fd_ < 0) return 0;
    auto *out = static_cast<std::uint8_t *>(buffer);
    std::int32_t done = 0;
    while (done < count && position_ < size_) {
        const std::int64_t bufferEnd = bufferStart_ + bufferLength_;
        if (position_ >= bufferStart_ && position_ < bufferEnd) {
            const auto n = std::int32_t(std::min<std::int64_t>(count - done, bufferEnd - position_));
            std::memcpy(out + done, buffer_.get() + (position_ - bufferStart_), std::size_t(n));
            done += n;
            position_ += n;
            continue;
        }
        // Waiting bytes must reach the file first, because the buffer is about to be reused and
        // pread would not see them.
        if (!flushBuffer()) throw EWriteError();
        bufferLength_ = 0;
        const std::int64_t wanted = std::min<std::int64_t>(count - done, size_ - position_);
        std::int64_t got = 0;
        if (wanted >= BufferSize) {
            // Large reads go straight into the caller's memory.
            if (!preadAll(fd_, out + done, wanted, position_, got) || got == 0) break;
            done += std::int32_t(got);
            position_ += got;
            continue;
        }
        bufferStart_ = position_;
        // Asks for a full buffer however little the caller wants, so that following small reads
        // are served from memory. On failure bufferLength_ is still 0 and the count so far is
        // returned.
        if (!preadAll(fd_, buffer_.get(), BufferSize, position_, got) || got == 0) break;
        bufferLength_ = std::int32_t(got);
    }
    return done;
}

bool TFileStream::writeThrough(const void *buffer, std::int32_t count)
{
    if (!pwriteAll(fd_, buffer, count, position_)) {
        failed_ = true;
        return false;
    }
    return true;
}

std::int32_t TFileStream::Write(const void *buffer, std::int32_t count)
{
    if (count <= 0 || position_ < 0 || fd_ < 0) return 0;
    if (position_ > std::numeric_limits<std::int64_t>::max() - count) return 0;
    const std::int64_t end = position_ + count;
    const std::int64_t bufferEnd = bufferStart_ + bufferLength_;
    // The position may equal bufferEnd but not exceed it, as a gap would put undefined bytes into
    // the buffer's valid range.
    const bool appendsOrOverwrites = position_ >= bufferStart_ && position_ <= bufferEnd;
    if (!(appendsOrOverwrites && end <= bufferStart_ + BufferSize)) {
        // With the buffer covering 0 to 1048576, ten bytes at 1048576 continue it: it is flushed
        // and restarts there. With it covering 1000 to 1100, twenty bytes at 990 overlap without
        // continuing: it is flushed and emptied, and the bytes go straight to the file. Four bytes
        // at 5000000 do neither in both cases and leave it alone.
        const bool continues = position_ == bufferEnd || bufferLength_ == 0;
        const bool overlaps = position_ < bufferEnd && end > bufferStart_;
        if (continues || overlaps) {
            // Start a new buffer here (sequential writing) or drop one that
            // the write would make stale.
            if (!flushBuffer()) return 0;
            bufferStart_ = position_;
            bufferLength_ = 0;
        }
        if (!continues || count > BufferSize) {
            if (!writeThrough(buffer, count)) return 0;
            position_ = end;
            if (end > size_) size_ = end;
            return count;
        }
    }
    const auto offset = std::int32_t(position_ - bufferStart_);
    std::memcpy(buffer_.get() + offset, buffer, std::size_t(count));
    // One range covers all dirty bytes. Joining two separate writes also rewrites the bytes
    // between them, which works because those are valid buffer contents.
    if (dirtyTo_ == dirtyFrom_) {
        dirtyFrom_ = offset;
        dirtyTo_ = offset + count;
    } else {
        dirtyFrom_ = std::min(dirtyFrom_, offset);
        dirtyTo_ = std::max(dirtyTo_, offset + count);
    }
    bufferLength_ = std::max(bufferLength_, offset + count);
    position_ = end;
    if (end > size_) size_ = end;
    return count;
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin)
{
    position_ = detail::soughtPosition(position_, size_, offset, origin);
    return position_;
}

void TFileStream::SetSize(std::int64_t newSize)
{
    if (newSize < 0) newSize = 0;
    // Flushing comes before ftruncate; bytes written afterwards could extend the file past its new
    // size again.
    if (!flushBuffer() || fd_ < 0 || ::ftruncate(fd_, off_t(newSize)) != 0) throw EWriteError();
    size_ = newSize;
    // Cuts the buffer at the new end: 500 bytes from offset 1000 become 200 for a size of 1200 and
    // 0 for a size of 800.
    if (bufferStart_ + bufferLength_ > newSize)
        bufferLength_ = std::int32_t(std::max<std::int64_t>(0, newSize - bufferStart_));
    if (position_ > size_) position_ = size_;
}

// --- TSaveFileStream -------------------------------------------------------

std::unique_ptr<SaveFile> TSaveFileStream::openTemp(const QString &fileName)
{
    auto file = std::make_unique<SaveFile>(fileName);
    if (!file->open()) throw EFCreateError(CoreStrings::FileCreateError.arg(fileName, systemReason(file->error())));
    return file;
}

TSaveFileStream::TSaveFileStream(const QString &fileName) : TSaveFileStream(openTemp(fileName)) {}

// The base is initialised before file_, so the handle and target are read while the parameter
// still holds the save file.
TSaveFileStream::TSaveFileStream(std::unique_ptr<SaveFile> file)
    : TFileStream(file->handle(), file->target()), file_(std::move(file))
{
}

TSaveFileStream::~TSaveFileStream()
{
    // This must happen here: the base destructor would otherwise write the buffer and close a
    // descriptor that belongs to the save file.
    if (!finished_) Discard();
}

const QString &TSaveFileStream::TargetName() const
{
    return file_->target();
}

void TSaveFileStream::Commit()
{
    if (finished_) return;
    try {
        Flush();
    } catch (...) {
        Discard();
        throw;
    }
    // Set before the commit, so that when it fails the destructor does not discard a second time.
    finished_ = true;
    // The descriptor belongs to the save file, which syncs and closes it.
    releaseHandle();
    if (!file_->commit()) throw EFCreateError(CoreStrings::FileReplaceError.arg(file_->target(), file_->errorString()));
}

void TSaveFileStream::Discard()
{
    if (finished_) return;
    finished_ = true;
    releaseHandle();
    file_->discard();
}

} // namespace lumivox
