// Windows bitmap files: 32-bit files with alpha are read and written here
// (Qt's reader drops their alpha); every other kind goes through Qt's
// reader once the file is known to hold all of its pixel data.
#include "graphics/GraphicFormats.h"

#include <bit>
#include <cstring>

namespace lumivox {

static_assert(std::endian::native == std::endian::little, "pixels are stored as little-endian BGRA bytes");

namespace {

constexpr std::uint32_t BI_RGB = 0;
constexpr std::uint32_t BI_RLE8 = 1;
constexpr std::uint32_t BI_RLE4 = 2;
constexpr std::uint32_t BI_BITFIELDS = 3;
constexpr std::uint32_t BI_ALPHABITFIELDS = 6;

std::uint32_t le32(const QByteArray &d, qsizetype pos)
{
    const auto *p = reinterpret_cast<const unsigned char *>(d.constData()) + pos;
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

unsigned le16(const QByteArray &d, qsizetype pos)
{
    const auto *p = reinterpret_cast<const unsigned char *>(d.constData()) + pos;
    return unsigned(p[0]) | (unsigned(p[1]) << 8);
}

void put16(QByteArray &d, unsigned v)
{
    d.append(char(v & 0xFF));
    d.append(char((v >> 8) & 0xFF));
}

void put32(QByteArray &d, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) d.append(char((v >> (8 * i)) & 0xFF));
}

} // namespace

bool detail::DecodeBmp(const QByteArray &d, TBitmap32 &out)
{
    if (d.size() < 26 || !d.startsWith("BM")) return false;
    const std::uint32_t offBits = le32(d, 10);
    const std::uint32_t headerSize = le32(d, 14);
    std::int64_t width;
    std::int64_t height;
    unsigned bitCount;
    std::uint32_t compression = BI_RGB;
    std::uint32_t sizeImage = 0;
    if (headerSize == 12) {
        width = le16(d, 18);
        height = le16(d, 20);
        bitCount = le16(d, 24);
    } else if (headerSize >= 40 && d.size() >= 54) {
        width = std::int32_t(le32(d, 18));
        height = std::int32_t(le32(d, 22));
        bitCount = le16(d, 28);
        compression = le32(d, 30);
        sizeImage = le32(d, 34);
    } else {
        return false;
    }
    const bool topDown = height < 0;
    if (topDown) height = -height;
    // Read here, a file costs the bitmap alone; through Qt twice that.
    if (width <= 0 || height <= 0 || !PictureDecodeAllowed(width, height, 4)) return false;
    if (offBits > std::uint64_t(d.size())) return false;
    const std::int64_t rowBytes = (width * bitCount + 31) / 32 * 4;
    switch (compression) {
    case BI_RGB:
    case BI_BITFIELDS:
    case BI_ALPHABITFIELDS:
        if (bitCount == 0 || std::int64_t(offBits) + rowBytes * height > d.size()) return false;
        break;
    case BI_RLE8:
    case BI_RLE4:
        if (sizeImage == 0 || std::int64_t(offBits) + sizeImage > d.size()) return false;
        break;
    default:
        return false;
    }
    if (bitCount != 32 || compression != BI_RGB) return DecodeWithQt(d, "bmp", out);

    out.SetSize(int(width), int(height));
    TColor32 any = 0;
    for (int y = 0; y < int(height); ++y) {
        const int row = topDown ? y : int(height) - 1 - y;
        TColor32 *dst = out.ScanLine(row);
        std::memcpy(dst, d.constData() + offBits + std::int64_t(y) * rowBytes, std::size_t(width) * 4);
        for (int x = 0; x < int(width); ++x) any |= dst[x];
    }
    // Most writers leave the fourth byte 0: such a file is opaque.
    if ((any >> 24) == 0) out.ResetAlpha();
    return true;
}

QByteArray SaveBitmap32ToBmp(const TBitmap32 &bitmap)
{
    const std::uint32_t w = std::uint32_t(bitmap.Width());
    const std::uint32_t h = std::uint32_t(bitmap.Height());
    const std::uint32_t imageBytes = w * h * 4;
    QByteArray d;
    d.reserve(qsizetype(54 + imageBytes));
    d.append("BM", 2);
    put32(d, 54 + imageBytes);
    put32(d, 0);
    put32(d, 54);
    put32(d, 40);
    put32(d, w);
    put32(d, h); // bottom-up rows, as every reader expects
    put16(d, 1);
    put16(d, 32);
    put32(d, BI_RGB);
    put32(d, imageBytes);
    put32(d, 0);
    put32(d, 0);
    put32(d, 0);
    put32(d, 0);
    for (int y = int(h) - 1; y >= 0; --y)
        d.append(reinterpret_cast<const char *>(bitmap.Bits() + std::ptrdiff_t(y) * w), qsizetype(w) * 4);
    return d;
}

} // namespace lumivox
