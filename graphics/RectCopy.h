#pragma once

#include "platform/Geometry.h"

#include <cstdint>

namespace lumivox {

class TBitmap32;

// Copies the pixels of r from src to the same place in dst, replacing
// them (no blending), clipped to both bitmaps; answers the number of
// pixels copied. Nothing is reported to the bitmaps' change events: the
// callers copy many small areas per frame.
std::int64_t CopyRectReplacing(TBitmap32 &dst, const TBitmap32 &src, const TRect &r);

// The same for many rectangles between one pair of bitmaps: the pixman
// images over their pixels are made once. Valid while neither bitmap
// changes its size.
class TRectCopier {
public:
    TRectCopier(TBitmap32 &dst, const TBitmap32 &src);
    ~TRectCopier();
    TRectCopier(const TRectCopier &) = delete;
    TRectCopier &operator=(const TRectCopier &) = delete;

    std::int64_t Copy(const TRect &r);
    // Whether the copier still fits the bitmaps (same pixels, same sizes).
    bool Fits(const TBitmap32 &dst, const TBitmap32 &src) const;

private:
    struct Images;
    Images *images_;
};

} // namespace lumivox
