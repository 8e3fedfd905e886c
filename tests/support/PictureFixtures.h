#pragma once

#include <QByteArray>
#include <QRgb>
#include <QStringList>
#include <QtGlobal>

#include <cstdint>

namespace lumivox::test {

inline QByteArray bigEndian32(std::uint32_t v)
{
    const char bytes[] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return QByteArray(bytes, 4);
}

inline QByteArray pngChunk(const char *type, const QByteArray &body)
{
    const QByteArray typed = QByteArray(type, 4) + body;
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : typed) {
        crc ^= std::uint8_t(c);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return bigEndian32(std::uint32_t(body.size())) + typed + bigEndian32(~crc);
}

// A PNG of width x height in one colour: one bit a pixel with a palette,
// so that a picture of large dimensions is a small file. Without pixels
// its data chunk is empty: enough for a header the budget refuses.
inline QByteArray onePalettePng(std::uint32_t width, std::uint32_t height, QRgb colour, bool withPixels = true)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png += pngChunk("IHDR", bigEndian32(width) + bigEndian32(height) + QByteArray("\x01\x03\x00\x00\x00", 5));
    const char palette[] = {char(qRed(colour)), char(qGreen(colour)), char(qBlue(colour))};
    png += pngChunk("PLTE", QByteArray(palette, 3));
    QByteArray pixels;
    if (withPixels) {
        // Filter byte 0 and zero bits: every pixel the palette's colour.
        const QByteArray raw(qsizetype(height) * (1 + (qsizetype(width) + 7) / 8), '\0');
        pixels = qCompress(raw, 9).mid(4); // qCompress puts the length before zlib's stream
    }
    png += pngChunk("IDAT", pixels);
    png += pngChunk("IEND", {});
    return png;
}

// The 38-byte GIF that declares 65288 x 2048 pixels: within the pixel
// limit, beyond what its decode may hold.
inline QByteArray budgetBreakingGif()
{
    return QByteArray::fromBase64("R0lGODlhCP8ACPEAAAAAACcAAAD/AAD/ACwIAAAjwoERB0YFADs=");
}

} // namespace lumivox::test
