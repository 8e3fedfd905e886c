// TIFF files through libtiff, read from memory; the first page. libtiff
// (and its JBIG, LERC, WebP and deflate libraries) is opened at the first
// TIFF picture, not at the program's start.
#include "graphics/Blend.h"
#include "graphics/GraphicFormats.h"
#include "graphics/GraphicsStrings.h"
#include "platform/SharedObject.h"

#include <QFile>

#include <cstring>
#include <mutex>
#include <vector>

// Only the declarations: the library is resolved by name below.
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

// The functions of libtiff the decoder calls.
struct TiffApi {
    decltype(&TIFFOpenOptionsAlloc) OpenOptionsAlloc = nullptr;
    decltype(&TIFFOpenOptionsFree) OpenOptionsFree = nullptr;
    decltype(&TIFFOpenOptionsSetErrorHandlerExtR) OpenOptionsSetErrorHandlerExtR = nullptr;
    decltype(&TIFFOpenOptionsSetWarningHandlerExtR) OpenOptionsSetWarningHandlerExtR = nullptr;
    decltype(&TIFFOpenOptionsSetMaxSingleMemAlloc) OpenOptionsSetMaxSingleMemAlloc = nullptr;
    decltype(&TIFFClientOpenExt) ClientOpenExt = nullptr;
    decltype(&TIFFGetField) GetField = nullptr;
    decltype(&TIFFReadRGBAImageOriented) ReadRGBAImageOriented = nullptr;
    decltype(&TIFFClose) Close = nullptr;
};

// libtiff, opened once and kept. When it cannot be opened (or lacks a
// function) the picture cannot be read: EInvalidGraphic names the library
// and the loader's reason. A failure is not remembered.
const TiffApi &tiffLibrary()
{
    static constexpr const char *Library = "libtiff.so.6";
    static std::mutex mutex;
    static TiffApi *loaded = nullptr;
    const std::lock_guard<std::mutex> lock(mutex);
    if (loaded) return *loaded;
    auto *api = new TiffApi;
    QString reason;
    const char *missing = nullptr;
    const platform::SharedObject module = platform::LoadFunctionTable(
        QLatin1String(Library),
        {{"TIFFOpenOptionsAlloc", api->OpenOptionsAlloc},
         {"TIFFOpenOptionsFree", api->OpenOptionsFree},
         {"TIFFOpenOptionsSetErrorHandlerExtR", api->OpenOptionsSetErrorHandlerExtR},
         {"TIFFOpenOptionsSetWarningHandlerExtR", api->OpenOptionsSetWarningHandlerExtR},
         {"TIFFOpenOptionsSetMaxSingleMemAlloc", api->OpenOptionsSetMaxSingleMemAlloc},
         {"TIFFClientOpenExt", api->ClientOpenExt},
         {"TIFFGetField", api->GetField},
         {"TIFFReadRGBAImageOriented", api->ReadRGBAImageOriented},
         {"TIFFClose", api->Close}},
        reason, missing);
    if (module.loaded()) {
        loaded = api;
        return *loaded;
    }
    delete api;
    if (missing) reason = QStringLiteral("undefined symbol %1").arg(QLatin1String(missing));
    throw EInvalidGraphic(GraphicsStrings::Translate(GraphicsStrings::TiffLibraryMissing)
                              .arg(QLatin1String(Library), reason));
}

} // namespace

bool detail::DecodeTiff(const QByteArray &data, TBitmap32 &out)
{
    const TiffApi &tiff = tiffLibrary();
    MemoryFile file{data.constData(), toff_t(data.size()), 0};
    TIFFOpenOptions *options = tiff.OpenOptionsAlloc();
    tiff.OpenOptionsSetErrorHandlerExtR(options, silent, nullptr);
    tiff.OpenOptionsSetWarningHandlerExtR(options, silent, nullptr);
    // No single buffer of libtiff beyond what the smallest picture leaves.
    tiff.OpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(MaxPictureDecodeBytes / 2));
    TIFF *tif = tiff.ClientOpenExt("memory", "rm", &file, readProc, writeProc, seekProc, closeProc, sizeProc, mapProc,
                                  unmapProc, options);
    tiff.OpenOptionsFree(options);
    if (tif == nullptr) return false;
    bool ok = false;
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    if (tiff.GetField(tif, TIFFTAG_IMAGEWIDTH, &w) && tiff.GetField(tif, TIFFTAG_IMAGELENGTH, &h) && w > 0 && h > 0
        && PictureDecodeAllowed(w, h, 8)) {
        // The bitmap and one strip or tile of libtiff as large as the whole.
        out.SetSize(int(w), int(h));
        // Read into the bitmap's own pixels (four bytes each as well) and
        // converted in place.
        auto *raster = reinterpret_cast<std::uint32_t *>(out.Bits());
        static_assert(sizeof(TColor32) == sizeof(std::uint32_t));
        if (tiff.ReadRGBAImageOriented(tif, w, h, raster, ORIENTATION_TOPLEFT, 1)) {
            TColor32 *dst = out.Bits();
            const std::size_t count = std::size_t(w) * std::size_t(h);
            // libtiff hands out premultiplied red, green, blue, alpha bytes.
            for (std::size_t i = 0; i < count; ++i) {
                const std::uint32_t p = raster[i];
                dst[i] = Unpremultiply(Color32(int(TIFFGetR(p)), int(TIFFGetG(p)), int(TIFFGetB(p)), int(TIFFGetA(p))));
            }
            ok = true;
        }
    }
    tiff.Close(tif);
    return ok;
}

} // namespace lumivox
