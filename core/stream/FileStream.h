#pragma once

#include "core/stream/Stream.h"
#include "platform/SaveFile.h"

#include <QString>
#include <cstring>
#include <memory>

namespace lumivox {

enum class TFileOpenMode : std::uint8_t { fmCreate, fmOpenRead, fmOpenWrite, fmOpenReadWrite };

class LV_EXPORT EFOpenError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
class LV_EXPORT EFCreateError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// A file as a stream. Reads and writes go through one buffer, so that a
// stream of small values costs no system call per value; a short write far
// from the buffer (a length patched in behind the data) goes straight to the
// file without disturbing it. The stream assumes it is the file's only writer.
class TFileStream : public TStream {
    LV_CLASS(TFileStream, TStream)
public:
    // Raises EFCreateError (fmCreate) or EFOpenError when the system refuses,
    // also for a folder where a file is expected.
    TFileStream(const QString &fileName, TFileOpenMode mode);
    // Writes what is still buffered; a failure there is lost, so writers
    // that must know call Flush() first.
    ~TFileStream() override;

    std::int32_t Read(void *buffer, std::int32_t count) override;
    // ReadBuffer (exactly count bytes, else EReadError) without a virtual
    // call while the bytes are in the buffer: for readers that know their
    // stream is a file.
    void ReadExact(void *buffer, std::int32_t count)
    {
        if (!readBuffered(buffer, count)) ReadBuffer(buffer, count);
    }
    std::int32_t Write(const void *buffer, std::int32_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    std::int64_t GetSize() override { return size_; }
    void SetSize(std::int64_t newSize) override;

    // Hands the buffered bytes to the system; EWriteError when it refuses
    // them now or refused any earlier write of this stream.
    void Flush();
    const QString &FileName() const { return fileName_; }

protected:
    // Takes over an open descriptor.
    TFileStream(int fd, QString fileName);
    int handle() const { return fd_; }
    // Flushes (raising on failure) and closes the descriptor.
    void closeHandle();
    // Closes the descriptor without writing what is buffered.
    void abandonHandle();
    // Hands the descriptor over to the caller (after Flush) and forgets it.
    int releaseHandle();

private:
    // Copies count bytes when all of them are in the buffer (most reads
    // are small and find them there); false leaves everything as it was.
    bool readBuffered(void *buffer, std::int32_t count)
    {
        const std::int64_t offset = position_ - bufferStart_;
        if (count <= 0 || offset < 0 || offset > bufferLength_ - count || position_ > size_ - count) return false;
        copySmall(buffer, buffer_.get() + offset, count);
        position_ += count;
        return true;
    }
    // Small values (the container's numbers) copied without a call.
    static void copySmall(void *to, const void *from, std::int32_t count)
    {
        switch (count) {
        case 1: std::memcpy(to, from, 1); break;
        case 2: std::memcpy(to, from, 2); break;
        case 4: std::memcpy(to, from, 4); break;
        case 8: std::memcpy(to, from, 8); break;
        default: std::memcpy(to, from, std::size_t(count)); break;
        }
    }
    void init();
    bool flushBuffer();
    bool writeThrough(const void *buffer, std::int32_t count);

    int fd_ = -1;
    QString fileName_;
    struct ReturnBuffer {
        void operator()(std::uint8_t *buffer) const;
    };
    std::unique_ptr<std::uint8_t[], ReturnBuffer> buffer_;
    std::int64_t bufferStart_ = 0; // file offset of buffer_[0]
    std::int32_t bufferLength_ = 0; // valid bytes in buffer_
    std::int32_t dirtyFrom_ = 0;    // [dirtyFrom_, dirtyTo_) awaits writing
    std::int32_t dirtyTo_ = 0;
    std::int64_t position_ = 0;
    std::int64_t size_ = 0;
    bool failed_ = false;
};

// A file written through a temporary file beside it (platform/SaveFile.h):
// Commit() replaces the target in one step, anything else leaves the
// previous file as it was, and a process killed while saving leaves no
// temporary file behind.
class TSaveFileStream : public TFileStream {
    LV_CLASS(TSaveFileStream, TFileStream)
public:
    // Raises EFCreateError when the folder takes no new file or the target
    // is a folder or a file the running user may not write (for root: one
    // whose owner may not write).
    explicit TSaveFileStream(const QString &fileName);
    // Discards the temporary file unless committed.
    ~TSaveFileStream() override;

    // Writes everything, makes it durable and renames it over the target;
    // raises EWriteError or EFCreateError, keeping the previous file.
    void Commit();
    // Drops what was written; the target stays untouched.
    void Discard();
    const QString &TargetName() const;

private:
    static std::unique_ptr<SaveFile> openTemp(const QString &fileName);
    explicit TSaveFileStream(std::unique_ptr<SaveFile> file);

    std::unique_ptr<SaveFile> file_;
    bool finished_ = false;
};

} // namespace lumivox
