#pragma once

#include "core/stream/StreamImp.h"

namespace lumivox {

// A window [Start, Start + Size) onto another platform stream (not owned).
// Every access restores the base stream's position, so a window can be read
// or written while its base is in use elsewhere.
class TPartialStream : public detail::StreamInterfaceOf<TStreamImp, IPartialStream> {
    LV_CLASS(TPartialStream, TStreamImp)
public:
    // With clip, a start beyond the base's end is moved to its end.
    TPartialStream(TStream *base, std::int64_t start, std::int64_t size, bool clip);

    // The window never reaches past the base's end.
    void SetWindowSize(std::int64_t newSize);

    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    std::int32_t Read(void *buffer, std::int32_t count) override;
    // With Grow set the window takes all the data and grows with it;
    // otherwise it takes only what fits.
    std::int32_t Write(const void *buffer, std::int32_t count) override;
    std::int64_t GetSize() override { return Size; }
    // A window's size changes only through SetWindowSize.
    void SetSize(std::int64_t) override {}

    std::int64_t Position = 0;
    bool Grow = false;
    TStream *const Base;
    std::int64_t Start;
    std::int64_t Size = 0;
};

} // namespace lumivox
