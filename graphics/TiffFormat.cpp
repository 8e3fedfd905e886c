// TIFF files through libtiff, read from memory; the first page. libtiff
// (and its JBIG, LERC, WebP and deflate libraries) is opened at the first
// TIFF picture, not at the program's start.
#include "graphics/Blend.h"
#include "graphics/GraphicFormats.h"
#include "graphics/GraphicsStrings.h"
#include "graphics/ScaledReaders.h"
#include "platform/SharedObject.h"

#include <QFile>

#include <algorithm>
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

// Positions beyond the end are allowed (reads there give nothing).
toff_t seekTo(toff_t &pos, toff_t size, toff_t off, int whence)
{
    const toff_t base = whence == SEEK_CUR ? pos : whence == SEEK_END ? size : 0;
    pos = base + off;
    return pos;
}

toff_t seekProc(thandle_t h, toff_t off, int whence)
{
    auto *f = static_cast<MemoryFile *>(h);
    return seekTo(f->pos, f->size, off, whence);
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

// A TIFF file read where it lies: libtiff asks for the header, the
// directory and then each strip or tile as it needs them.
struct FileReader {
    const TPictureFile *file;
    toff_t pos;
};

tmsize_t fileReadProc(thandle_t h, void *buf, tmsize_t n)
{
    auto *f = static_cast<FileReader *>(h);
    if (n <= 0 || f->pos >= toff_t(f->file->Size)) return 0;
    const std::int64_t count = f->file->ReadAt(std::int64_t(f->pos), buf, std::int64_t(n));
    if (count < 0) return -1;
    f->pos += toff_t(count);
    return tmsize_t(count);
}

toff_t fileSeekProc(thandle_t h, toff_t off, int whence)
{
    auto *f = static_cast<FileReader *>(h);
    return seekTo(f->pos, toff_t(f->file->Size), off, whence);
}

toff_t fileSizeProc(thandle_t h)
{
    return toff_t(static_cast<FileReader *>(h)->file->Size);
}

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
    decltype(&TIFFGetFieldDefaulted) GetFieldDefaulted = nullptr;
    decltype(&TIFFIsTiled) IsTiled = nullptr;
    decltype(&TIFFStripSize64) StripSize64 = nullptr;
    decltype(&TIFFTileSize64) TileSize64 = nullptr;
    decltype(&TIFFRGBAImageOK) RGBAImageOK = nullptr;
    decltype(&TIFFRGBAImageBegin) RGBAImageBegin = nullptr;
    decltype(&TIFFRGBAImageGet) RGBAImageGet = nullptr;
    decltype(&TIFFRGBAImageEnd) RGBAImageEnd = nullptr;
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
         {"TIFFClose", api->Close},
         {"TIFFGetFieldDefaulted", api->GetFieldDefaulted},
         {"TIFFIsTiled", api->IsTiled},
         {"TIFFStripSize64", api->StripSize64},
         {"TIFFTileSize64", api->TileSize64},
         {"TIFFRGBAImageOK", api->RGBAImageOK},
         {"TIFFRGBAImageBegin", api->RGBAImageBegin},
         {"TIFFRGBAImageGet", api->RGBAImageGet},
         {"TIFFRGBAImageEnd", api->RGBAImageEnd}},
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

namespace {

struct RgbaImage {
    const TiffApi &tiff;
    TIFFRGBAImage image{};
    bool begun = false;
    ~RgbaImage()
    {
        if (begun) tiff.RGBAImageEnd(&image);
    }
};

QImage readTiffScaled(const TiffApi &tiff, TIFF *tif, const QSize &bounds)
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (!tiff.GetField(tif, TIFFTAG_IMAGEWIDTH, &width) || !tiff.GetField(tif, TIFFTAG_IMAGELENGTH, &height) || width == 0
        || height == 0 || !PictureDecodeAllowed(width, height, 0))
        return {};
    // The rows libtiff decodes at once: a strip, or a row of tiles, each
    // held whole by libtiff while its rows are converted.
    std::uint32_t bandRows = 0;
    std::uint64_t decoderBytes = 0;
    std::uint16_t planar = PLANARCONFIG_CONTIG;
    std::uint16_t samples = 1;
    tiff.GetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    tiff.GetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    if (tiff.IsTiled(tif)) {
        if (!tiff.GetField(tif, TIFFTAG_TILELENGTH, &bandRows)) return {};
        decoderBytes = tiff.TileSize64(tif);
    } else {
        tiff.GetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &bandRows);
        decoderBytes = tiff.StripSize64(tif);
    }
    if (planar == PLANARCONFIG_SEPARATE) decoderBytes *= samples;
    bandRows = std::clamp<std::uint32_t>(bandRows, 1, height);
    const QSize fit = ScaledPictureSize(width, height, bounds);
    const std::int64_t bandBytes = std::int64_t(width) * bandRows * 4;
    if (!PictureBytesAllowed(width, height,
                             std::int64_t(fit.width()) * fit.height() * 4 + std::int64_t(decoderBytes) + bandBytes
                                 + TRowScaler::HeldBytes(width, fit.width())))
        return {};
    char message[1024] = {};
    if (!tiff.RGBAImageOK(tif, message)) return {};
    RgbaImage rgba{tiff};
    if (!tiff.RGBAImageBegin(&rgba.image, tif, 1, message)) return {};
    rgba.begun = true;
    // Rows come in the file's order; libtiff mirrors each row where the
    // file says so, and a file that starts at the bottom is fed bottom up.
    const std::uint16_t orientation = rgba.image.orientation;
    const bool bottomUp = orientation == ORIENTATION_BOTLEFT || orientation == ORIENTATION_BOTRIGHT
                          || orientation == ORIENTATION_LEFTBOT || orientation == ORIENTATION_RIGHTBOT;
    rgba.image.req_orientation = bottomUp ? ORIENTATION_BOTLEFT : ORIENTATION_TOPLEFT;
    QImage target(fit, QImage::Format_ARGB32);
    if (target.isNull()) return {};
    std::vector<std::uint32_t> band(std::size_t(width) * bandRows);
    std::vector<TColor32> row(width);
    TRowScaler scaler(int(width), int(height), target, bottomUp);
    for (std::uint32_t top = 0; top < height; top += bandRows) {
        const std::uint32_t rows = std::min(bandRows, height - top);
        rgba.image.row_offset = int(top);
        rgba.image.col_offset = 0;
        if (!tiff.RGBAImageGet(&rgba.image, band.data(), width, rows)) return {};
        for (std::uint32_t y = 0; y < rows; ++y) {
            // libtiff hands out premultiplied red, green, blue, alpha bytes.
            const std::uint32_t *p = band.data() + std::size_t(y) * width;
            for (std::uint32_t x = 0; x < width; ++x)
                row[x] = Unpremultiply(
                    Color32(int(TIFFGetR(p[x])), int(TIFFGetG(p[x])), int(TIFFGetB(p[x])), int(TIFFGetA(p[x]))));
            scaler.Add(reinterpret_cast<const std::uint8_t *>(row.data()));
        }
    }
    return target;
}

} // namespace

QImage ReadTiffScaled(const TPictureFile &file, const QSize &bounds)
{
    const TiffApi &tiff = tiffLibrary();
    FileReader reader{&file, 0};
    TIFFOpenOptions *options = tiff.OpenOptionsAlloc();
    tiff.OpenOptionsSetErrorHandlerExtR(options, silent, nullptr);
    tiff.OpenOptionsSetWarningHandlerExtR(options, silent, nullptr);
    tiff.OpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(MaxPictureDecodeBytes / 2));
    TIFF *tif = tiff.ClientOpenExt("file", "rm", &reader, fileReadProc, writeProc, fileSeekProc, closeProc, fileSizeProc,
                                  mapProc, unmapProc, options);
    tiff.OpenOptionsFree(options);
    if (tif == nullptr) return {};
    QImage image = readTiffScaled(tiff, tif, bounds);
    tiff.Close(tif);
    return image;
}

} // namespace lumivox
