#pragma once

#include "graphics/Bitmap32.h"
#include "core/stream/Stream.h"

#include <QImage>
#include <cstdint>

namespace lumivox {

// The numbered resampler kinds, a stored format (never renumber):
//   0 nearest       pixman's nearest filter
//   1 draft         box averages when shrinking (own weight tables), pixman bilinear when enlarging
//   2 linear        triangle filter when shrinking (own tables), pixman bilinear when enlarging
//   3 cosine        kernel resampler, own separable weight tables
//   4 spline        (cubic B-spline)   "
//   5 Lanczos       (three lobes)      "
//   6 Mitchell      (B = C = 1/3)      "
// Unknown kinds leave the resampler unchanged.
void SetResamplerKind(TBitmap32 *bitmap, std::uint8_t kind);
// Any resampler or kernel without a number reads back as 0.
std::uint8_t GetResamplerKind(const TBitmap32 *bitmap);
// Installs a new kernel resampler with Kernel (taken over).
void SetKernelResampler(TCustomKernel *kernel, TBitmap32 *bitmap);

// The rest of the stream in the format named by the extension. An unknown
// extension raises EInvalidGraphic "Unbekanntes Dateiformat "…"" before
// anything is read; damaged data leaves the bitmap as it was (false).
bool LoadGraphicFromStream(TStream *stream, const QString &extension, TBitmap32 *bitmap);

// A Qt image copy of the bitmap (the platform's 32-bit bitmap).
QImage Bitmap32ToBitmap(const TBitmap32 *bitmap);

// Dst's alpha bytes := Src's, pixel for pixel in memory order; colours of
// Dst kept. Stops at the end of the smaller bitmap.
void CopyAlphaChannel(const TBitmap32 *src, TBitmap32 *dst);

} // namespace lumivox
