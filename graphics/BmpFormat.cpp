// Windows bitmap files: 32-bit files with alpha are read and written here
// (Qt's reader drops their alpha); every other kind goes through Qt's
// reader once the file is known to hold all of its pixel data.
#include "graphics/GraphicFormats.h"
#include "graphics/ScaledReaders.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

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

// Read into the picture shown small, a band of rows at a time: what the
// header declares is judged against the budget and the file's size before
// any of the pixels are read, and every kind of bitmap (palette, 16, 24 and
// 32 bits, bit fields, RLE) is converted here row by row, since Qt's reader
// holds the whole picture.
namespace {

// One colour channel described by a bit mask, widened to 8 bits.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0;
    explicit Channel(std::uint32_t m = 0) : mask(m)
    {
        if (m == 0) return;
        shift = std::countr_zero(m);
        max = m >> shift;
    }
    std::uint32_t operator()(std::uint32_t pixel) const
    {
        if (max == 0) return 0;
        const std::uint32_t v = (pixel & mask) >> shift;
        return max >= 255 ? std::uint32_t((std::uint64_t(v) * 255 + max / 2) / max) : (v * 255 + max / 2) / max;
    }
};

struct BmpLayout {
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool topDown = false;
    unsigned bitCount = 0;
    std::uint32_t compression = BI_RGB;
    std::uint32_t offBits = 0;
    std::uint32_t sizeImage = 0;
    std::int64_t rowBytes = 0;
    Channel red, green, blue, alpha;
    bool alphaByte = false; // 32 bits without fields: B, G, R and an alpha byte
    std::vector<TColor32> palette;
};

// Reads the compressed pixels of an RLE bitmap in order, a buffer at a
// time.
class SequentialReader {
public:
    SequentialReader(const TPictureFile &file, std::int64_t from, std::int64_t end)
        : file_(file), pos_(from), end_(std::min(end, file.Size)), buffer_(64 * 1024)
    {
    }
    int next()
    {
        if (at_ == filled_) {
            const std::int64_t n = pos_ < end_ ? file_.ReadAt(pos_, buffer_.data(), std::min<std::int64_t>(std::int64_t(buffer_.size()), end_ - pos_)) : 0;
            if (n <= 0) return -1;
            pos_ += n;
            at_ = 0;
            filled_ = std::size_t(n);
        }
        return buffer_[at_++];
    }

private:
    const TPictureFile &file_;
    std::int64_t pos_;
    std::int64_t end_;
    std::vector<std::uint8_t> buffer_;
    std::size_t at_ = 0;
    std::size_t filled_ = 0;
};

bool readLayout(const TPictureFile &file, BmpLayout &b)
{
    QByteArray d(qsizetype(14 + 124), '\0');
    const std::int64_t got = file.ReadAt(0, d.data(), d.size());
    if (got < 26) return false;
    d.truncate(qsizetype(got));
    if (!d.startsWith("BM")) return false;
    b.offBits = le32(d, 10);
    const std::uint32_t headerSize = le32(d, 14);
    std::uint32_t colorsUsed = 0;
    int paletteEntry = 4;
    if (headerSize == 12) {
        b.width = le16(d, 18);
        b.height = le16(d, 20);
        b.bitCount = le16(d, 24);
        paletteEntry = 3;
    } else if (headerSize >= 40 && d.size() >= 54) {
        b.width = std::int32_t(le32(d, 18));
        b.height = std::int32_t(le32(d, 22));
        b.bitCount = le16(d, 28);
        b.compression = le32(d, 30);
        b.sizeImage = le32(d, 34);
        colorsUsed = le32(d, 46);
    } else {
        return false;
    }
    b.topDown = b.height < 0;
    if (b.topDown) b.height = -b.height;
    if (b.width <= 0 || b.height <= 0) return false;
    // The declared size is judged before anything else of the file.
    if (!PictureDecodeAllowed(b.width, b.height, 0)) return false;
    b.rowBytes = (b.width * b.bitCount + 31) / 32 * 4;
    std::int64_t paletteAt = 14 + std::int64_t(headerSize);
    switch (b.compression) {
    case BI_RGB:
        if (b.bitCount == 16) {
            b.red = Channel(0x7C00);
            b.green = Channel(0x03E0);
            b.blue = Channel(0x001F);
        }
        b.alphaByte = b.bitCount == 32;
        break;
    case BI_BITFIELDS:
    case BI_ALPHABITFIELDS: {
        if (b.bitCount != 16 && b.bitCount != 32) return false;
        // The masks follow a short header, or are part of a longer one.
        const bool withAlpha = b.compression == BI_ALPHABITFIELDS || headerSize >= 56;
        QByteArray masks(16, '\0');
        if (file.ReadAt(54, masks.data(), withAlpha ? 16 : 12) != (withAlpha ? 16 : 12)) return false;
        b.red = Channel(le32(masks, 0));
        b.green = Channel(le32(masks, 4));
        b.blue = Channel(le32(masks, 8));
        if (withAlpha) b.alpha = Channel(le32(masks, 12));
        if (headerSize == 40) paletteAt += withAlpha ? 16 : 12;
        break;
    }
    case BI_RLE8:
    case BI_RLE4:
        // Compressed rows run from the bottom up only.
        if (b.bitCount != (b.compression == BI_RLE8 ? 8u : 4u) || b.topDown || b.sizeImage == 0) return false;
        break;
    default:
        return false;
    }
    if (b.bitCount != 1 && b.bitCount != 4 && b.bitCount != 8 && b.bitCount != 16 && b.bitCount != 24
        && b.bitCount != 32)
        return false;
    // The file must hold every row (or the compressed data) it declares.
    const std::int64_t body = b.compression == BI_RLE8 || b.compression == BI_RLE4 ? std::int64_t(b.sizeImage)
                                                                                      : b.rowBytes * b.height;
    if (std::int64_t(b.offBits) + body > file.Size) return false;
    if (b.bitCount <= 8) {
        const std::uint32_t count = std::min<std::uint32_t>(colorsUsed ? colorsUsed : 1u << b.bitCount, 1u << b.bitCount);
        b.palette.assign(std::size_t(1) << b.bitCount, 0xFF000000u);
        QByteArray entries(qsizetype(count) * paletteEntry, '\0');
        const std::int64_t n = std::max<std::int64_t>(file.ReadAt(paletteAt, entries.data(), entries.size()), 0);
        for (std::int64_t i = 0; i < std::min<std::int64_t>(count, n / paletteEntry); ++i) {
            const auto *p = reinterpret_cast<const std::uint8_t *>(entries.constData()) + i * paletteEntry;
            b.palette[std::size_t(i)] = Color32(p[2], p[1], p[0]);
        }
    }
    return true;
}

// One file row into B, G, R, A pixels; opaque tells a 32-bit file whose
// alpha bytes are all 0 (most writers leave them so).
void convertRow(const BmpLayout &b, const std::uint8_t *src, TColor32 *dst, bool opaque)
{
    const int w = int(b.width);
    switch (b.bitCount) {
    case 1:
    case 4:
    case 8: {
        const unsigned perByte = 8 / b.bitCount;
        const unsigned mask = (1u << b.bitCount) - 1;
        for (int x = 0; x < w; ++x) {
            const unsigned shift = 8 - b.bitCount * (unsigned(x) % perByte + 1);
            dst[x] = b.palette[(src[unsigned(x) / perByte] >> shift) & mask];
        }
        break;
    }
    case 24:
        for (int x = 0; x < w; ++x) dst[x] = Color32(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
        break;
    case 16:
    case 32: {
        for (int x = 0; x < w; ++x) {
            const std::uint8_t *p = src + x * int(b.bitCount / 8);
            if (b.alphaByte) {
                dst[x] = Color32(p[2], p[1], p[0], opaque ? 255 : p[3]);
                continue;
            }
            const std::uint32_t v = b.bitCount == 16 ? std::uint32_t(p[0] | p[1] << 8)
                                                      : std::uint32_t(p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24);
            dst[x] = Color32(int(b.red(v)), int(b.green(v)), int(b.blue(v)), b.alpha.mask ? int(b.alpha(v)) : 255);
        }
        break;
    }
    }
}

bool readRows(const TPictureFile &file, const BmpLayout &b, TRowScaler &scaler, std::int64_t chunkRows)
{
    std::vector<std::uint8_t> chunk(std::size_t(chunkRows * b.rowBytes));
    std::vector<TColor32> row(std::size_t(b.width));
    // A 32-bit file is opaque when no alpha byte is set: looked for first,
    // up to the first one set.
    bool opaque = false;
    if (b.alphaByte) {
        opaque = true;
        for (std::int64_t y = 0; y < b.height && opaque; y += chunkRows) {
            const std::int64_t rows = std::min(chunkRows, b.height - y);
            if (file.ReadAt(b.offBits + y * b.rowBytes, chunk.data(), rows * b.rowBytes) != rows * b.rowBytes) return false;
            for (std::int64_t r = 0; r < rows && opaque; ++r)
                for (std::int64_t x = 0; x < b.width; ++x)
                    if (chunk[std::size_t(r * b.rowBytes + 4 * x + 3)] != 0) {
                        opaque = false;
                        break;
                    }
        }
    }
    for (std::int64_t y = 0; y < b.height; y += chunkRows) {
        const std::int64_t rows = std::min(chunkRows, b.height - y);
        if (file.ReadAt(b.offBits + y * b.rowBytes, chunk.data(), rows * b.rowBytes) != rows * b.rowBytes) return false;
        for (std::int64_t r = 0; r < rows; ++r) {
            convertRow(b, chunk.data() + r * b.rowBytes, row.data(), opaque);
            scaler.Add(reinterpret_cast<const std::uint8_t *>(row.data()));
        }
    }
    return true;
}

// RLE8 and RLE4, as Qt's reader decodes them: pixels a run or a delta
// skips keep palette entry 0; the rows after the data's end as well.
bool readRleRows(const TPictureFile &file, const BmpLayout &b, TRowScaler &scaler)
{
    const bool four = b.compression == BI_RLE4;
    const int w = int(b.width);
    std::vector<std::uint8_t> indexes(std::size_t(w), 0);
    std::vector<TColor32> row(static_cast<std::size_t>(w));
    std::int64_t y = 0;
    int x = 0;
    const auto nextRow = [&] {
        if (y >= b.height) return;
        for (int i = 0; i < w; ++i) row[std::size_t(i)] = b.palette[indexes[std::size_t(i)]];
        scaler.Add(reinterpret_cast<const std::uint8_t *>(row.data()));
        std::fill(indexes.begin(), indexes.end(), 0);
        ++y;
    };
    const auto put = [&](unsigned index) {
        if (x < w) indexes[std::size_t(x)] = std::uint8_t(index);
        ++x;
    };
    SequentialReader in(file, b.offBits, std::int64_t(b.offBits) + b.sizeImage);
    while (y < b.height) {
        const int count = in.next();
        const int value = in.next();
        if (count < 0 || value < 0) break;
        if (count > 0) {
            for (int i = 0; i < count; ++i) put(unsigned(four ? (i % 2 ? value & 0x0F : value >> 4) : value));
            continue;
        }
        if (value == 0) { // end of the line
            nextRow();
            x = 0;
        } else if (value == 1) { // end of the picture
            break;
        } else if (value == 2) { // delta
            const int dx = in.next();
            const int dy = in.next();
            if (dx < 0 || dy < 0) break;
            for (int i = 0; i < dy; ++i) nextRow();
            x += dx;
        } else { // a run of value pixels as they are, padded to 16 bits
            const int bytes = four ? (value + 1) / 2 : value;
            int byte = 0;
            for (int i = 0; i < value; ++i) {
                if (!four || i % 2 == 0) byte = in.next();
                if (byte < 0) return false;
                put(unsigned(four ? (i % 2 ? byte & 0x0F : byte >> 4) : byte));
            }
            if (bytes % 2 && in.next() < 0) break;
        }
    }
    while (y < b.height) nextRow();
    return true;
}

} // namespace

QImage ReadBmpScaled(const TPictureFile &file, const QSize &bounds)
{
    BmpLayout b;
    if (!readLayout(file, b)) return {};
    const QSize fit = ScaledPictureSize(b.width, b.height, bounds);
    const bool rle = b.compression == BI_RLE8 || b.compression == BI_RLE4;
    const std::int64_t chunkRows = rle ? 0 : std::clamp<std::int64_t>((std::int64_t(1) << 20) / b.rowBytes, 1, b.height);
    const std::int64_t held = std::int64_t(fit.width()) * fit.height() * 4 + chunkRows * b.rowBytes + b.width * 5
                              + TRowScaler::HeldBytes(b.width, fit.width());
    if (!PictureBytesAllowed(b.width, b.height, held)) return {};
    QImage target(fit, QImage::Format_ARGB32);
    if (target.isNull()) return {};
    TRowScaler scaler(int(b.width), int(b.height), target, !b.topDown);
    if (!(rle ? readRleRows(file, b, scaler) : readRows(file, b, scaler, chunkRows))) return {};
    return target;
}

} // namespace lumivox
