// JPEG files through libjpeg-turbo.
#include "graphics/GraphicFormats.h"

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

} // namespace lumivox
