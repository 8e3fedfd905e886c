/*
 * Maps a window's own position onto a range of another stream. Read and Write borrow the base:
 * they note its position, seek to Start plus Position, transfer, and let the guard seek back. The
 * window's position advances by the count the base reports, not by the count asked for.
 */
#include "core/stream/PartialStream.h"

namespace lumivox {

namespace {
// Puts the base stream back where it was, also when the access raises.
class BasePositionGuard {
public:
    explicit BasePositionGuard(TStream *base) : base_(base), pos_(base->GetPosition()) {}
    ~BasePositionGuard() { base_->SetPosition(pos_); }
    BasePositionGuard(const BasePositionGuard &) = delete;
    BasePositionGuard &operator=(const BasePositionGuard &) = delete;

private:
    TStream *base_;
    std::int64_t pos_;
};
} // namespace

TPartialStream::TPartialStream(TStream *base, std::int64_t start, std::int64_t size, bool clip)
    : Base(base), Start(start)
{
    // Without clip a start past the base's end stays there, and the window opens with size 0.
    if (clip) Start = std::min(Start, Base->GetSize());
    SetWindowSize(size);
}

void TPartialStream::SetWindowSize(std::int64_t newSize)
{
    Size = newSize;
    const std::int64_t baseSize = Base->GetSize();
    // For a base of 120 bytes, start 100 and size 50 leave 20. The clamped sum keeps a huge size
    // from overflowing.
    if (detail::addClamped(Start, Size) > baseSize) Size = std::max<std::int64_t>(0, baseSize - Start);
}

std::int64_t TPartialStream::Seek(std::int64_t offset, TSeekOrigin origin)
{
    Position = detail::soughtPosition(Position, Size, offset, origin);
    return Position;
}

std::int32_t TPartialStream::Read(void *buffer, std::int32_t count)
{
    // A position before the window reads nothing: never bytes ahead of Start.
    if (count <= 0 || Position < 0 || Position >= Size) return 0;
    BasePositionGuard guard(Base);
    Base->SetPosition(Start + Position);
    const auto n = std::int32_t(std::min<std::int64_t>(count, Size - Position));
    const std::int32_t got = Base->Read(buffer, n);
    Position += got;
    return got;
}

std::int32_t TPartialStream::Write(const void *buffer, std::int32_t count)
{
    if (count <= 0 || Position < 0) return 0;
    std::int32_t n = count;
    if (!Grow) {
        if (Position >= Size) return 0;
        n = std::int32_t(std::min<std::int64_t>(count, Size - Position));
    }
    BasePositionGuard guard(Base);
    Base->SetPosition(detail::addClamped(Start, Position));
    const std::int32_t written = Base->Write(buffer, n);
    Position += written;
    // Size follows the bytes actually written, so a short base write does not widen the window
    // beyond them.
    if (Grow && Position > Size) Size = Position;
    return written;
}

} // namespace lumivox
