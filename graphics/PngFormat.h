#pragma once

#include <QByteArray>
#include <QImage>

namespace lumivox {

// A PNG picture decoded with libpng into QImage::Format_ARGB32 (straight
// alpha), the same pixels as Qt's own PNG reader gives: palette, grey and
// transparency expanded, 16-bit samples rounded to 8 bits, no gamma applied.
// Unlike a QImageReader it never asks Qt's image-format plug-ins, so
// decoding an icon does not load them all. Answers a null image for damaged
// or truncated data and for a picture above the bitmap size limit.
QImage ReadPngImage(const QByteArray &data);

} // namespace lumivox
