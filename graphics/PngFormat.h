#pragma once

#include <QByteArray>
#include <QImage>

#include <cstdint>

namespace lumivox {

// The chunk framing of a PNG file, walked without inflating anything: the
// signature, an IHDR chunk first, every chunk complete up to IEND, and with
// checkCrc every chunk's checksum right. Answers whether it holds, and the
// picture's size as IHDR gives it.
bool PngChunksComplete(const std::uint8_t *data, std::int64_t size, bool checkCrc, std::uint32_t &width,
                       std::uint32_t &height);

// A PNG picture decoded with libpng into QImage::Format_ARGB32 (straight
// alpha), the same pixels as Qt's own PNG reader gives: palette, grey and
// transparency expanded, 16-bit samples rounded to 8 bits, no gamma applied.
// Unlike a QImageReader it never asks Qt's image-format plug-ins, so
// decoding an icon does not load them all. Answers a null image for damaged
// or truncated data and for a picture above the bitmap size limit.
QImage ReadPngImage(const QByteArray &data);

// The same picture scaled down to fit bounds (its proportions kept, never
// enlarged), each pixel the mean of the pixels it covers. Rows are scaled
// as they are decoded, so a picture of large dimensions is never held
// whole: the decode holds one row besides the result, and only the bitmap
// size limit bounds it (refused through PictureDecodeAllowed). An
// interlaced picture must be decoded whole and is held to the full budget.
QImage ReadPngImageScaled(const QByteArray &data, const QSize &bounds);

} // namespace lumivox
