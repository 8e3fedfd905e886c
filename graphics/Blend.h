#pragma once

#include "graphics/Color32.h"

namespace lumivox {

// a * b / 255, rounded, for a and b in 0..255.
inline unsigned MulDiv255(unsigned a, unsigned b)
{
    const unsigned t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// Porter-Duff "over" of two straight (not premultiplied) pixels: F with its
// alpha scaled by Master onto B. Onto an opaque B this is the classic blend;
// onto a transparent B, F keeps its own alpha and colour.
inline TColor32 BlendOver(TColor32 f, TColor32 b, unsigned master = 255)
{
    const unsigned fa = master == 255 ? (f >> 24) : MulDiv255(f >> 24, master);
    if (fa == 0) return b;
    if (fa == 255) return f | 0xFF000000u;
    const unsigned ba = b >> 24;
    if (ba == 0) return (TColor32(fa) << 24) | (f & 0x00FFFFFFu);
    if (ba == 255) {
        TColor32 out = 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            const int fc = int((f >> shift) & 0xFF);
            const int bc = int((b >> shift) & 0xFF);
            const int c = bc + (((fc - bc) * int(fa)) + (fc > bc ? 127 : -127)) / 255;
            out |= TColor32(c) << shift;
        }
        return out;
    }
    const unsigned bw = MulDiv255(ba, 255 - fa); // what shows of B
    const unsigned ra = fa + bw;
    TColor32 out = TColor32(ra) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const unsigned fc = (f >> shift) & 0xFF;
        const unsigned bc = (b >> shift) & 0xFF;
        out |= TColor32((fc * fa + bc * bw + ra / 2) / ra) << shift;
    }
    return out;
}

TColor32 Premultiply(TColor32 c);
TColor32 Unpremultiply(TColor32 c);
// Both answer whether every pixel of the row is opaque.
bool PremultiplyRow(const TColor32 *src, TColor32 *dst, int count);
void UnpremultiplyRow(const TColor32 *src, TColor32 *dst, int count);
bool RowIsOpaque(const TColor32 *row, int count);

// Composites a block of premultiplied pixels over a block of straight
// pixels (through pixman), the source's alpha scaled by master (0..255).
// Strides count pixels.
void CompositeOver(const TColor32 *src, int srcStride, TColor32 *dst, int dstStride, int width, int height,
                   unsigned master);

// The same for a straight source block.
void CompositeOverStraight(const TColor32 *src, int srcStride, TColor32 *dst, int dstStride, int width,
                           int height, unsigned master);

} // namespace lumivox
