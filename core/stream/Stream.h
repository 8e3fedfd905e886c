#pragma once

#include "core/base/Exception.h"
#include "core/object/Object.h"

#include <cstdint>
#include <memory>

namespace lumivox {

// Where a seek offset counts from.
enum class TSeekOrigin : std::uint8_t { soBeginning = 0, soCurrent = 1, soEnd = 2 };

class LV_EXPORT EStreamError : public Exception {
public:
    using Exception::Exception;
};
// A read that came short of what the caller needs.
class LV_EXPORT EReadError : public EStreamError {
public:
    using EStreamError::EStreamError;
    EReadError();
};
// A write that could not store everything it was given.
class LV_EXPORT EWriteError : public EStreamError {
public:
    using EStreamError::EStreamError;
    EWriteError();
};

// The plain byte stream that the stream objects and the container build on:
// virtual size, read, write and 64-bit seek, plus the exact-count helpers.
class TStream : public TObject {
    LV_CLASS(TStream, TObject)
public:
    // Up to count bytes; answers the number transferred (0 for count <= 0).
    // The three abstract operations have bodies that raise "Abstrakter
    // Fehler", so that a class forwarding to them needs no special case.
    virtual std::int32_t Read(void *buffer, std::int32_t count) = 0;
    virtual std::int32_t Write(const void *buffer, std::int32_t count) = 0;
    // Moves the position and answers the new one.
    virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;
    virtual std::int64_t GetSize();
    // Streams that cannot change their size ignore it.
    virtual void SetSize(std::int64_t newSize);

    std::int64_t GetPosition() { return Seek(0, TSeekOrigin::soCurrent); }
    void SetPosition(std::int64_t pos) { Seek(pos, TSeekOrigin::soBeginning); }

    // Exactly count bytes, else EReadError / EWriteError.
    void ReadBuffer(void *buffer, std::int32_t count);
    void WriteBuffer(const void *buffer, std::int32_t count);

    // Copies count bytes from source's position, or the whole source from its
    // beginning when count is 0. Answers the number of bytes copied.
    std::int64_t CopyFrom(TStream *source, std::int64_t count);
};

// The piece size in which streams copy from one another.
inline constexpr std::int64_t CopyBufferSize = 0xF000;

namespace detail {
// a + b, held at the int64 limits instead of overflowing.
inline std::int64_t addClamped(std::int64_t a, std::int64_t b)
{
    std::int64_t r;
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? INT64_MAX : INT64_MIN;
    return r;
}

// Where a seek by offset from origin lands in a stream of size bytes that
// stands at position; held at the int64 limits.
inline std::int64_t soughtPosition(std::int64_t position, std::int64_t size, std::int64_t offset, TSeekOrigin origin)
{
    switch (origin) {
    case TSeekOrigin::soBeginning: return offset;
    case TSeekOrigin::soCurrent: return addClamped(position, offset);
    case TSeekOrigin::soEnd: return addClamped(size, offset);
    }
    return position;
}

// The copy loop shared by the platform streams and the stream interfaces:
// the source needs SetPosition, GetSize and ReadBuffer, the target WriteBuffer.
template <class Source, class Target>
std::int64_t copyStream(Source &source, Target &target, std::int64_t count);
} // namespace detail

// A stream over a block of memory that grows as it is written. It may also
// present memory it does not own (read-only views); such a view is copied
// before anything changes it.
class TMemoryStream : public TStream {
    LV_CLASS(TMemoryStream, TStream)
public:
    TMemoryStream() = default;
    ~TMemoryStream() override;

    std::int32_t Read(void *buffer, std::int32_t count) override;
    std::int32_t Write(const void *buffer, std::int32_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    std::int64_t GetSize() override { return size_; }
    void SetSize(std::int64_t newSize) override;

    // The stream's bytes (null while empty and unallocated).
    void *Memory() const { return memory_; }
    void Clear();

protected:
    // Presents size bytes at data without copying; the stream never writes them.
    void SetPointer(const void *data, std::int64_t size);

private:
    bool ensureOwnedCapacity(std::int64_t needed);

    std::uint8_t *memory_ = nullptr;
    std::int64_t size_ = 0;
    std::int64_t capacity_ = 0;
    std::int64_t position_ = 0;
    bool ownsMemory_ = true;
};

template <class Source, class Target>
std::int64_t detail::copyStream(Source &source, Target &target, std::int64_t count)
{
    if (count < 0) return 0;
    if (count == 0) {
        source.SetPosition(0);
        count = source.GetSize();
    }
    const std::int64_t result = count;
    const std::int64_t bufferSize = count < CopyBufferSize ? count : CopyBufferSize;
    std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[std::size_t(bufferSize > 0 ? bufferSize : 1)]);
    while (count > 0) {
        const auto n = std::int32_t(count < bufferSize ? count : bufferSize);
        source.ReadBuffer(buffer.get(), n);
        target.WriteBuffer(buffer.get(), n);
        count -= n;
    }
    return result;
}

} // namespace lumivox
