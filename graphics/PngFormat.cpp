// PNG pictures through libpng (which Qt's own reader uses as well).
#include "graphics/PngFormat.h"

#include "graphics/Bitmap32.h"
#include "graphics/GraphicFormats.h"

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

// Box filter from width x height to the target's size, fed one source row
// at a time: colour sums weighted by alpha, so that transparent pixels
// lend no colour to their neighbours.
class RowScaler {
public:
    RowScaler(int width, int height, QImage &target)
        : width_(width), height_(height), target_(target), sums_(std::size_t(target.width()) * 4),
          columnOf_(std::size_t(width)), perColumn_(std::size_t(target.width()))
    {
        for (int x = 0; x < width; ++x) {
            columnOf_[std::size_t(x)] = int(std::int64_t(x) * target.width() / width);
            ++perColumn_[std::size_t(columnOf_[std::size_t(x)])];
        }
    }
    void add(const std::uint8_t *bgra, int y)
    {
        for (int x = 0; x < width_; ++x) {
            const std::uint8_t *p = bgra + 4 * x;
            std::uint64_t *s = &sums_[std::size_t(columnOf_[std::size_t(x)]) * 4];
            s[0] += std::uint64_t(p[0]) * p[3];
            s[1] += std::uint64_t(p[1]) * p[3];
            s[2] += std::uint64_t(p[2]) * p[3];
            s[3] += p[3];
        }
        ++rows_;
        const int row = int(std::int64_t(y) * target_.height() / height_);
        const bool last = y + 1 == height_ || int(std::int64_t(y + 1) * target_.height() / height_) != row;
        if (last) flush(row);
    }

private:
    void flush(int row)
    {
        auto *out = reinterpret_cast<std::uint32_t *>(target_.scanLine(row));
        for (int tx = 0; tx < target_.width(); ++tx) {
            std::uint64_t *s = &sums_[std::size_t(tx) * 4];
            const std::uint64_t count = std::uint64_t(perColumn_[std::size_t(tx)]) * rows_;
            const std::uint64_t alpha = s[3];
            const auto channel = [&](std::uint64_t sum) { return alpha ? std::uint32_t((sum + alpha / 2) / alpha) : 0u; };
            const std::uint32_t a = count ? std::uint32_t((alpha + count / 2) / count) : 0u;
            out[tx] = a << 24 | channel(s[2]) << 16 | channel(s[1]) << 8 | channel(s[0]);
            std::fill_n(s, 4, 0);
        }
        rows_ = 0;
    }

    const int width_;
    const int height_;
    QImage &target_;
    std::vector<std::uint64_t> sums_;
    std::vector<int> columnOf_;
    std::vector<int> perColumn_;
    std::uint64_t rows_ = 0;
};

struct ScaleContext {
    RowScaler *scaler;
    const std::uint8_t *row;
};

void scaleRow(void *context, png_uint_32 y)
{
    auto *c = static_cast<ScaleContext *>(context);
    c->scaler->add(c->row, int(y));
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
    const QSize fit = QSize(int(width), int(height)).scaled(bounds, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    if (png_get_interlace_type(r.png, r.info) != PNG_INTERLACE_NONE) {
        // Every pass returns to every row: the whole picture is needed.
        if (!PictureDecodeAllowed(width, height, 8)) return {};
        const QImage whole = ReadPngImage(data);
        return whole.isNull() ? whole : whole.scaled(fit, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    QImage target(fit, QImage::Format_ARGB32);
    if (target.isNull()) return {};
    std::vector<std::uint8_t> row(std::size_t(width) * 4);
    RowScaler scaler(int(width), int(height), target);
    ScaleContext context{&scaler, row.data()};
    if (!readRowByRow(r.png, row.data(), height, &scaleRow, &context)) return {};
    return target;
}

} // namespace lumivox
