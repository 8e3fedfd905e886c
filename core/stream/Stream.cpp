/*
 * Holds the fallbacks of the stream base class and a stream kept in memory. GetSize and the
 * exact-count helpers are built on the virtual Seek, Read and Write, so a derived class gets them
 * by overriding those three. The memory stream either owns a growing block or views someone
 * else's; ensureOwnedCapacity turns a view into an owned copy before a change.
 */
#include "core/stream/Stream.h"

#include "core/base/CoreStrings.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace lumivox {

EReadError::EReadError() : EStreamError(CoreStrings::StreamReadError) {}
EWriteError::EWriteError() : EStreamError(CoreStrings::StreamWriteError) {}

std::int32_t TStream::Read(void *, std::int32_t)
{
    throw Exception(CoreStrings::AbstractMethod);
}

std::int32_t TStream::Write(const void *, std::int32_t)
{
    throw Exception(CoreStrings::AbstractMethod);
}

std::int64_t TStream::Seek(std::int64_t, TSeekOrigin)
{
    throw Exception(CoreStrings::AbstractMethod);
}

std::int64_t TStream::GetSize()
{
    // Measures by seeking to the end and back, so it needs a Seek that supports soEnd, and the
    // position moves for a moment.
    const std::int64_t pos = Seek(0, TSeekOrigin::soCurrent);
    const std::int64_t size = Seek(0, TSeekOrigin::soEnd);
    Seek(pos, TSeekOrigin::soBeginning);
    return size;
}

void TStream::SetSize(std::int64_t) {}

void TStream::ReadBuffer(void *buffer, std::int32_t count)
{
    // A short read is not undone: the exception is raised after Read has already run.
    if (count > 0 && Read(buffer, count) != count) throw EReadError();
}

void TStream::WriteBuffer(const void *buffer, std::int32_t count)
{
    if (count > 0 && Write(buffer, count) != count) throw EWriteError();
}

std::int64_t TStream::CopyFrom(TStream *source, std::int64_t count)
{
    return detail::copyStream(*source, *this, count);
}

// --- TMemoryStream ---------------------------------------------------------

TMemoryStream::~TMemoryStream()
{
    if (ownsMemory_) std::free(memory_);
}

void TMemoryStream::Clear()
{
    if (ownsMemory_) std::free(memory_);
    memory_ = nullptr;
    // An empty stream counts as owning its null block, which lets realloc allocate the first one.
    ownsMemory_ = true;
    size_ = capacity_ = position_ = 0;
}

void TMemoryStream::SetPointer(const void *data, std::int64_t size)
{
    Clear();
    // The view is never written through: ensureOwnedCapacity copies it first.
    memory_ = static_cast<std::uint8_t *>(const_cast<void *>(data));
    size_ = capacity_ = size;
    ownsMemory_ = false;
}

bool TMemoryStream::ensureOwnedCapacity(std::int64_t needed)
{
    if (ownsMemory_ && needed <= capacity_) return true;
    // The limit keeps the doubling below from overflowing.
    if (needed > std::int64_t(std::numeric_limits<std::ptrdiff_t>::max() / 2)) return false;
    std::int64_t cap = ownsMemory_ ? capacity_ : 0;
    // Capacities are powers of two from 256: a need of 1000 gives 512, then 1024. A view starts
    // over from 256, as its memory cannot be extended.
    if (cap < 256) cap = 256;
    while (cap < needed) cap *= 2;
    std::uint8_t *block;
    if (ownsMemory_) {
        block = static_cast<std::uint8_t *>(std::realloc(memory_, std::size_t(cap)));
        // realloc leaves the old block valid on failure, so the stream stays as it was.
        if (!block) return false;
    } else {
        block = static_cast<std::uint8_t *>(std::malloc(std::size_t(cap)));
        if (!block) return false;
        if (size_ > 0) std::memcpy(block, memory_, std::size_t(size_));
        ownsMemory_ = true;
    }
    memory_ = block;
    capacity_ = cap;
    return true;
}

std::int32_t TMemoryStream::Read(void *buffer, std::int32_t count)
{
    if (count <= 0 || position_ < 0 || position_ >= size_) return 0;
    const std::int64_t n = std::min<std::int64_t>(count, size_ - position_);
    std::memcpy(buffer, memory_ + position_, std::size_t(n));
    position_ += n;
    return std::int32_t(n);
}

std::int32_t TMemoryStream::Write(const void *buffer, std::int32_t count)
{
    if (count <= 0 || position_ < 0) return 0;
    if (position_ > std::numeric_limits<std::int64_t>::max() - count) return 0;
    const std::int64_t end = position_ + count;
    // size_ counts too: a view overwritten in the middle is copied whole, so the block may have to
    // hold more than end.
    if (!ensureOwnedCapacity(std::max(end, size_))) return 0;
    // Bytes between the old end and a position sought past it read as zeros.
    if (position_ > size_) std::memset(memory_ + size_, 0, std::size_t(position_ - size_));
    std::memcpy(memory_ + position_, buffer, std::size_t(count));
    position_ = end;
    if (end > size_) size_ = end;
    return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin)
{
    position_ = detail::soughtPosition(position_, size_, offset, origin);
    return position_;
}

void TMemoryStream::SetSize(std::int64_t newSize)
{
    if (newSize < 0) newSize = 0;
    if (newSize > size_) {
        if (!ensureOwnedCapacity(newSize)) throw EWriteError();
        // A shrink leaves old bytes in the block and newly allocated memory is undefined, hence
        // the zeros.
        std::memset(memory_ + size_, 0, std::size_t(newSize - size_));
    } else if (!ownsMemory_ && newSize != size_) {
        if (!ensureOwnedCapacity(size_)) throw EWriteError();
    }
    size_ = newSize;
    if (position_ > size_) position_ = size_;
}

} // namespace lumivox
