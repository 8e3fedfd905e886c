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

} // namespace lumivox
