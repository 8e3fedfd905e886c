// TIFF files through libtiff, read from memory; the first page.
#include "graphics/Blend.h"
#include "graphics/GraphicFormats.h"

#include <cstring>
#include <vector>

#include <tiffio.h>

namespace lumivox {

namespace {

struct MemoryFile {
    const char *data;
    toff_t size;
    toff_t pos;
};

tmsize_t readProc(thandle_t h, void *buf, tmsize_t n)
{
    auto *f = static_cast<MemoryFile *>(h);
    if (n <= 0 || f->pos >= f->size) return 0;
    const toff_t count = std::min<toff_t>(toff_t(n), f->size - f->pos);
    std::memcpy(buf, f->data + f->pos, count);
    f->pos += count;
    return tmsize_t(count);
}

tmsize_t writeProc(thandle_t, void *, tmsize_t)
{
    return -1;
}

toff_t seekProc(thandle_t h, toff_t off, int whence)
{
    auto *f = static_cast<MemoryFile *>(h);
    toff_t base = 0;
    if (whence == SEEK_CUR)
        base = f->pos;
    else if (whence == SEEK_END)
        base = f->size;
    // Positions beyond the end are allowed (reads there give nothing).
    f->pos = base + off;
    return f->pos;
}

int closeProc(thandle_t)
{
    return 0;
}

toff_t sizeProc(thandle_t h)
{
    return static_cast<MemoryFile *>(h)->size;
}

int mapProc(thandle_t, void **, toff_t *)
{
    return 0;
}

void unmapProc(thandle_t, void *, toff_t) {}

int silent(TIFF *, void *, const char *, const char *, va_list)
{
    return 1;
}

} // namespace

bool detail::DecodeTiff(const QByteArray &data, TBitmap32 &out)
{
    MemoryFile file{data.constData(), toff_t(data.size()), 0};
    TIFFOpenOptions *options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, silent, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, silent, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(MaxBitmapPixels * 4));
    TIFF *tif = TIFFClientOpenExt("memory", "rm", &file, readProc, writeProc, seekProc, closeProc, sizeProc, mapProc,
                                  unmapProc, options);
    TIFFOpenOptionsFree(options);
    if (tif == nullptr) return false;
    bool ok = false;
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    if (TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w) && TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h) && w > 0 && h > 0
        && BitmapSizeAllowed(w, h)) {
        std::vector<std::uint32_t> raster(std::size_t(w) * std::size_t(h));
        if (TIFFReadRGBAImageOriented(tif, w, h, raster.data(), ORIENTATION_TOPLEFT, 1)) {
            out.SetSize(int(w), int(h));
            TColor32 *dst = out.Bits();
            // libtiff hands out premultiplied red, green, blue, alpha bytes.
            for (std::size_t i = 0; i < raster.size(); ++i) {
                const std::uint32_t p = raster[i];
                dst[i] = Unpremultiply(Color32(int(TIFFGetR(p)), int(TIFFGetG(p)), int(TIFFGetB(p)), int(TIFFGetA(p))));
            }
            ok = true;
        }
    }
    TIFFClose(tif);
    return ok;
}

} // namespace lumivox
