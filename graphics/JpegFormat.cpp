// JPEG files through libjpeg-turbo.
#include "graphics/GraphicFormats.h"
#include "graphics/ScaledReaders.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace lumivox {

namespace {

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    bool truncated;
};

[[noreturn]] void errorExit(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<ErrorManager *>(cinfo->err)->jump, 1);
}

// Warnings are not printed; the one that matters is the end of the data
// before the end of the image, which libjpeg would fill with grey.
void emitMessage(j_common_ptr cinfo, int level)
{
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) reinterpret_cast<ErrorManager *>(cinfo->err)->truncated = true;
}

void outputMessage(j_common_ptr) {}

// Adobe writes CMYK inverted; others plain.
TColor32 cmykToColor(const JSAMPLE *p, bool inverted)
{
    int c = p[0], m = p[1], y = p[2], k = p[3];
    if (!inverted) {
        c = 255 - c;
        m = 255 - m;
        y = 255 - y;
        k = 255 - k;
    }
    return Color32(c * k / 255, m * k / 255, y * k / 255);
}

// Kept apart from objects with destructors: a longjmp out of libjpeg
// returns here.
bool decode(const QByteArray &data, jpeg_decompress_struct &cinfo, ErrorManager &err, TBitmap32 &out,
            std::vector<JSAMPLE> &cmykRow)
{
    if (setjmp(err.jump)) return false;
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(data.constData()), static_cast<unsigned long>(data.size()));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) return false;
    // The bitmap, and for a file of several scans (progressive) the
    // coefficients libjpeg keeps of the whole picture: two bytes a sample.
    const int perPixel = 4 + (jpeg_has_multiple_scans(&cinfo) ? 2 * cinfo.num_components : 0);
    if (!PictureDecodeAllowed(cinfo.image_width, cinfo.image_height, perPixel) || cinfo.image_width == 0
        || cinfo.image_height == 0)
        return false;
    // libjpeg keeps within what the bitmap leaves (it fails beyond, having
    // no backing store).
    cinfo.mem->max_memory_to_use = long(PictureDecodeBytesLeft(cinfo.image_width, cinfo.image_height, 4));
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg_start_decompress(&cinfo);
    if (err.truncated) return false;
    // SetSize cannot raise here: the size was checked above.
    out.SetSize(int(cinfo.output_width), int(cinfo.output_height));
    if (cmyk) cmykRow.resize(std::size_t(cinfo.output_width) * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = int(cinfo.output_scanline);
        JSAMPROW row = cmyk ? cmykRow.data() : reinterpret_cast<JSAMPROW>(out.ScanLine(y));
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) return false;
        if (cmyk) {
            TColor32 *dst = out.ScanLine(y);
            for (JDIMENSION x = 0; x < cinfo.output_width; ++x) dst[x] = cmykToColor(row + x * 4, cinfo.saw_Adobe_marker);
        }
    }
    jpeg_finish_decompress(&cinfo);
    return !err.truncated;
}


// A JPEG file read where it lies, a buffer at a time: only the header is
// read before the budget has judged the picture.
struct FileSource {
    jpeg_source_mgr pub;
    const TPictureFile *file;
    std::int64_t pos;
    JOCTET *buffer;
    std::size_t capacity;
};

void initSource(j_decompress_ptr) {}
void termSource(j_decompress_ptr) {}

boolean fillInputBuffer(j_decompress_ptr cinfo)
{
    auto *src = reinterpret_cast<FileSource *>(cinfo->src);
    std::int64_t n = src->file->ReadAt(src->pos, src->buffer, std::int64_t(src->capacity));
    if (n <= 0) {
        // The data ends before the picture: libjpeg is handed an end
        // marker, and the warning marks the picture truncated.
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        n = 2;
    } else {
        src->pos += n;
    }
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = std::size_t(n);
    return TRUE;
}

void skipInputData(j_decompress_ptr cinfo, long count)
{
    auto *src = reinterpret_cast<FileSource *>(cinfo->src);
    if (count <= 0) return;
    if (std::size_t(count) <= src->pub.bytes_in_buffer) {
        src->pub.next_input_byte += count;
        src->pub.bytes_in_buffer -= std::size_t(count);
        return;
    }
    src->pos += std::int64_t(count) - std::int64_t(src->pub.bytes_in_buffer);
    src->pub.bytes_in_buffer = 0;
}

bool readScaledHeader(jpeg_decompress_struct &cinfo, ErrorManager &err, FileSource &source)
{
    if (setjmp(err.jump)) return false;
    jpeg_create_decompress(&cinfo);
    cinfo.src = &source.pub;
    return jpeg_read_header(&cinfo, TRUE) == JPEG_HEADER_OK && !err.truncated;
}

bool calcOutputSize(jpeg_decompress_struct &cinfo, ErrorManager &err)
{
    if (setjmp(err.jump)) return false;
    jpeg_calc_output_dimensions(&cinfo);
    return true;
}

bool startScaled(jpeg_decompress_struct &cinfo, ErrorManager &err)
{
    if (setjmp(err.jump)) return false;
    jpeg_start_decompress(&cinfo);
    return !err.truncated;
}

// Row by row into row (BGRA, or CMYK for such a file), each handed to
// consume; kept apart from objects with destructors for the jump.
bool readScaledRows(jpeg_decompress_struct &cinfo, ErrorManager &err, JSAMPROW row, void (*consume)(void *), void *context)
{
    if (setjmp(err.jump)) return false;
    while (cinfo.output_scanline < cinfo.output_height) {
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) return false;
        if (err.truncated) return false;
        consume(context);
    }
    jpeg_finish_decompress(&cinfo);
    return !err.truncated;
}

struct ScaledRows {
    TRowScaler *scaler;
    JSAMPROW row;
    std::vector<std::uint8_t> *converted;
    bool cmyk;
    bool inverted;
};

void scaleJpegRow(void *context)
{
    auto *c = static_cast<ScaledRows *>(context);
    if (!c->cmyk) {
        c->scaler->Add(c->row);
        return;
    }
    auto *out = reinterpret_cast<TColor32 *>(c->converted->data());
    for (std::size_t x = 0, n = c->converted->size() / 4; x < n; ++x) out[x] = cmykToColor(c->row + x * 4, c->inverted);
    c->scaler->Add(c->converted->data());
}

bool readScaled(const TPictureFile &file, const QSize &bounds, jpeg_decompress_struct &cinfo, ErrorManager &err,
                QImage &result)
{
    std::vector<JOCTET> buffer(64 * 1024);
    FileSource source{};
    source.pub.init_source = initSource;
    source.pub.fill_input_buffer = fillInputBuffer;
    source.pub.skip_input_data = skipInputData;
    source.pub.resync_to_restart = jpeg_resync_to_restart;
    source.pub.term_source = termSource;
    source.file = &file;
    source.buffer = buffer.data();
    source.capacity = buffer.size();
    if (!readScaledHeader(cinfo, err, source)) return false;
    const std::int64_t width = cinfo.image_width;
    const std::int64_t height = cinfo.image_height;
    if (width == 0 || height == 0) return false;
    if (!PictureDecodeAllowed(width, height, 0)) return false;
    const QSize fit = ScaledPictureSize(width, height, bounds);
    // libjpeg scales by 1/2, 1/4 or 1/8 while it decodes (the inverse DCT
    // at the smaller size): the largest of those that still leaves at
    // least the size shown, the rest by the box filter.
    cinfo.scale_num = 1;
    cinfo.scale_denom = 1;
    for (const unsigned denominator : {8u, 4u, 2u}) {
        if ((width + denominator - 1) / denominator >= fit.width()
            && (height + denominator - 1) / denominator >= fit.height()) {
            cinfo.scale_denom = denominator;
            break;
        }
    }
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    if (!calcOutputSize(cinfo, err)) return false;
    const std::int64_t rowBytes = std::int64_t(cinfo.output_width) * 4;
    // The scaled picture, a row or two and the filter's sums; for a file of
    // several scans (progressive) libjpeg keeps the coefficients of the
    // whole picture as well: two bytes a sample.
    const std::int64_t coefficients = jpeg_has_multiple_scans(&cinfo) ? 2 * cinfo.num_components * width * height : 0;
    const std::int64_t resultBytes = std::int64_t(fit.width()) * fit.height() * 4;
    if (!PictureBytesAllowed(width, height,
                             resultBytes + coefficients + 2 * rowBytes
                                 + TRowScaler::HeldBytes(cinfo.output_width, fit.width())))
        return false;
    cinfo.mem->max_memory_to_use = long(std::max<std::int64_t>(MaxPictureDecodeBytes - resultBytes, 1 << 20));
    if (!startScaled(cinfo, err)) return false;
    QImage target(fit, QImage::Format_ARGB32);
    if (target.isNull()) return false;
    std::vector<JSAMPLE> row(static_cast<std::size_t>(rowBytes));
    std::vector<std::uint8_t> converted(cmyk ? std::size_t(rowBytes) : 0);
    TRowScaler scaler(int(cinfo.output_width), int(cinfo.output_height), target);
    ScaledRows rows{&scaler, row.data(), &converted, cmyk, bool(cinfo.saw_Adobe_marker)};
    if (!readScaledRows(cinfo, err, row.data(), &scaleJpegRow, &rows)) return false;
    result = target;
    return true;
}

} // namespace

bool detail::DecodeJpeg(const QByteArray &data, TBitmap32 &out)
{
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    std::vector<JSAMPLE> cmykRow;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = errorExit;
    err.pub.emit_message = emitMessage;
    err.pub.output_message = outputMessage;
    const bool ok = decode(data, cinfo, err, out, cmykRow);
    jpeg_destroy_decompress(&cinfo);
    return ok;
}

QImage ReadJpegScaled(const TPictureFile &file, const QSize &bounds)
{
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = errorExit;
    err.pub.emit_message = emitMessage;
    err.pub.output_message = outputMessage;
    QImage image;
    const bool ok = readScaled(file, bounds, cinfo, err, image);
    jpeg_destroy_decompress(&cinfo);
    return ok ? image : QImage();
}

} // namespace lumivox
