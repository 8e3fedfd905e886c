// PNG pictures through libpng (which Qt's own reader uses as well).
#include "graphics/PngFormat.h"

#include "graphics/Bitmap32.h"
#include "graphics/GraphicFormats.h"
#include "graphics/ScaledReaders.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

namespace lumivox {

namespace {

struct MemorySource {
    const unsigned char *data;
    std::size_t size;
    std::size_t pos;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t count)
{
    auto *source = static_cast<MemorySource *>(png_get_io_ptr(png));
    if (source->size - source->pos < count) png_error(png, "unexpected end of data");
    std::memcpy(out, source->data + source->pos, count);
    source->pos += count;
}

// Neither errors nor warnings (unknown chunks, a bad checksum of an
// ancillary chunk) are printed: an error ends the decode through the jump
// in the step that runs, and the caller answers a null picture.
[[noreturn]] void failDecode(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void ignoreWarning(png_structp, png_const_charp) {}

// The two steps that may jump back: no object with a destructor lives in
// these frames.
bool readHeader(png_structp png, png_infop info, png_uint_32 &width, png_uint_32 &height)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    int bitDepth = 0, colorType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    png_set_expand(png); // palette to RGB, grey below 8 bits to 8, tRNS to alpha
    if (bitDepth == 16) png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER); // opaque alpha where the picture has none
    png_set_bgr(png); // B, G, R, A in memory: 0xAARRGGBB on a little-endian machine
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return png_get_rowbytes(png, info) == png_size_t(width) * 4;
}

bool readRows(png_structp png, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

// One row at a time into row, handed to consume; kept apart from objects
// with destructors for the jump.
bool readRowByRow(png_structp png, png_bytep row, png_uint_32 height, void (*consume)(void *, png_uint_32), void *context)
{
    if (setjmp(png_jmpbuf(png))) return false;
    for (png_uint_32 y = 0; y < height; ++y) {
        png_read_row(png, row, nullptr);
        consume(context, y);
    }
    png_read_end(png, nullptr);
    return true;
}

struct ScaleContext {
    TRowScaler *scaler;
    const std::uint8_t *row;
};

void scaleRow(void *context, png_uint_32)
{
    auto *c = static_cast<ScaleContext *>(context);
    c->scaler->Add(c->row);
}

struct ReadStruct {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~ReadStruct() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// Sets up a decoder that reads from source; source must outlive r.
bool startReading(ReadStruct &r, MemorySource &source)
{
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &failDecode, &ignoreWarning);
    if (!r.png) return false;
    r.info = png_create_info_struct(r.png);
    if (!r.info) return false;
    png_set_read_fn(r.png, &source, &readFromMemory);
    return true;
}

} // namespace

bool PngChunksComplete(const std::uint8_t *data, std::int64_t size, bool checkCrc, std::uint32_t &width,
                       std::uint32_t &height)
{
    static constexpr std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 8 || std::memcmp(data, signature, 8) != 0) return false;
    auto bigEndian32 = [](const std::uint8_t *p) {
        return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
    };
    std::int64_t at = 8;
    bool first = true;
    while (size - at >= 12) {
        const std::uint32_t length = bigEndian32(data + at);
        const std::uint8_t *type = data + at + 4;
        // A chunk holds at most 2^31 - 1 bytes.
        if (length > 0x7FFFFFFFu || std::int64_t(length) > size - at - 12) return false;
        if (checkCrc && crc32(crc32(0L, Z_NULL, 0), type, uInt(length) + 4) != bigEndian32(type + 4 + length))
            return false;
        if (first) {
            if (std::memcmp(type, "IHDR", 4) != 0 || length < 8) return false;
            width = bigEndian32(type + 4);
            height = bigEndian32(type + 8);
            first = false;
        }
        if (std::memcmp(type, "IEND", 4) == 0) return true;
        at += std::int64_t(length) + 12;
    }
    return false;
}

QImage ReadPngImage(const QByteArray &data)
{
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "BGRA bytes are ARGB32 only on a little-endian machine");
    const auto *bytes = reinterpret_cast<const unsigned char *>(data.constData());
    if (data.size() < 8 || png_sig_cmp(bytes, 0, 8) != 0) return {};
    ReadStruct r;
    MemorySource source{bytes, std::size_t(data.size()), 0};
    if (!startReading(r, source)) return {};
    png_uint_32 width = 0, height = 0;
    if (!readHeader(r.png, r.info, width, height)) return {};
    // The size is checked before anything of that size is allocated.
    if (width == 0 || height == 0 || !BitmapSizeAllowed(int(width), int(height))) return {};
    QImage image(int(width), int(height), QImage::Format_ARGB32);
    if (image.isNull()) return {};
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = image.scanLine(int(y));
    if (!readRows(r.png, rows.data())) return {};
    return image;
}

} // namespace lumivox

namespace lumivox {

QImage ReadPngImageScaled(const QByteArray &data, const QSize &bounds)
{
    std::uint32_t width = 0, height = 0;
    const auto *bytes = reinterpret_cast<const unsigned char *>(data.constData());
    if (!PngChunksComplete(bytes, data.size(), false, width, height) || width == 0 || height == 0) return {};
    if (bounds.isEmpty() || (std::int64_t(width) <= bounds.width() && std::int64_t(height) <= bounds.height())) {
        if (!PictureDecodeAllowed(width, height, 8)) return {};
        return ReadPngImage(data);
    }
    if (!PictureDecodeAllowed(width, height, 0)) return {};
    ReadStruct r;
    MemorySource source{bytes, std::size_t(data.size()), 0};
    if (!startReading(r, source)) return {};
    png_uint_32 w = 0, h = 0;
    if (!readHeader(r.png, r.info, w, h) || w != width || h != height) return {};
    const QSize fit = ScaledPictureSize(width, height, bounds);
    if (png_get_interlace_type(r.png, r.info) != PNG_INTERLACE_NONE) {
        // Every pass returns to every row: the whole picture is needed.
        if (!PictureDecodeAllowed(width, height, 8)) return {};
        const QImage whole = ReadPngImage(data);
        return whole.isNull() ? whole : whole.scaled(fit, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    QImage target(fit, QImage::Format_ARGB32);
    if (target.isNull()) return {};
    std::vector<std::uint8_t> row(std::size_t(width) * 4);
    TRowScaler scaler(int(width), int(height), target);
    ScaleContext context{&scaler, row.data()};
    if (!readRowByRow(r.png, row.data(), height, &scaleRow, &context)) return {};
    return target;
}

} // namespace lumivox
