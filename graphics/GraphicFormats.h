#pragma once

#include "graphics/Bitmap32.h"
#include "core/base/Exception.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace lumivox {

// Raised for a file format the image readers do not know.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

// A file format the image readers know: its extensions (lower case,
// without the dot) and its decoder. A decoder fills a new bitmap and
// answers false for damaged, truncated or oversized data.
struct TGraphicFormat {
    const char *Name;
    QStringList Extensions;
    bool (*Decode)(const QByteArray &data, TBitmap32 &out);
};

// The formats: BMP, PNG, GIF, JPEG, TIFF.
const QList<TGraphicFormat> &FileFormatList();
// The format for an extension ("png", ".PNG"); null when none.
const TGraphicFormat *GraphicFormatFromExtension(const QString &extension);

// Why the decode budget refused a picture: its size as its file declares
// it and the rule it broke (for the log). Empty when nothing was refused.
struct TPictureRefusal {
    std::int64_t Width = 0;
    std::int64_t Height = 0;
    QString Reason;
    bool Refused() const { return !Reason.isEmpty(); }
    // The reader's German message for a user who chose the picture.
    QString Message() const;
};

// While one lives, the budget's refusals on its thread are written into
// its refusal (the innermost scope's); a decode that refuses nothing
// leaves it empty.
class TPictureRefusalScope {
public:
    explicit TPictureRefusalScope(TPictureRefusal &refusal);
    ~TPictureRefusalScope();
    TPictureRefusalScope(const TPictureRefusalScope &) = delete;
    TPictureRefusalScope &operator=(const TPictureRefusalScope &) = delete;

private:
    TPictureRefusal *previous_;
};

// Writes a refusal to the log: the picture (source: its file, or empty for
// one from memory), its size and why.
void LogPictureRefusal(const QString &source, const TPictureRefusal &refusal);

// What decoding one picture may hold at once, in bytes: the reader's own
// buffers and the new bitmap's pixels together. A header whose size would
// need more is refused before anything of that size is allocated.
inline constexpr std::int64_t MaxPictureDecodeBytes = MaxBitmapPixels * 4;
// Whether a picture of width x height may be decoded when its decode holds
// bytesPerPixel bytes for each pixel at once (the bitmap's four included;
// 0 for a decode that streams rows and holds no whole picture: then only
// the bitmap size limit bounds its work). A refusal is recorded in the
// thread's refusal scope.
bool PictureDecodeAllowed(std::int64_t width, std::int64_t height, int bytesPerPixel);
// The same for a decode that holds heldBytes at once (its buffers and its
// result together), whatever their shape: a reader that streams rows into
// a smaller picture counts what it really keeps.
bool PictureBytesAllowed(std::int64_t width, std::int64_t height, std::int64_t heldBytes);
// What is left of the budget once width x height pixels take bytesPerPixel
// each; at least 1 MiB (for a reader's small buffers).
std::int64_t PictureDecodeBytesLeft(std::int64_t width, std::int64_t height, int bytesPerPixel);

// Decodes data in the format named by extension into bitmap. An unknown
// extension raises EInvalidGraphic "Unbekanntes Dateiformat "…""; damaged
// data leaves bitmap as it was and answers false. A picture the budget
// refuses answers false as well, is described in refusal when given, and
// is logged under source (its file name, may be empty); inside a refusal
// scope the scope gets the refusal instead, and its owner tells it.
bool LoadGraphicFromBytes(const QByteArray &data, const QString &extension, TBitmap32 &bitmap,
                          const QString &source = {}, TPictureRefusal *refusal = nullptr);

// The bitmap as a Windows bitmap file: 32 bits per pixel with alpha.
QByteArray SaveBitmap32ToBmp(const TBitmap32 &bitmap);

namespace detail {
bool DecodeBmp(const QByteArray &data, TBitmap32 &out);
bool DecodeJpeg(const QByteArray &data, TBitmap32 &out);
bool DecodeTiff(const QByteArray &data, TBitmap32 &out);
bool DecodePng(const QByteArray &data, TBitmap32 &out);
bool DecodeGif(const QByteArray &data, TBitmap32 &out);
// Through Qt's reader for the named format, the size checked first. Qt's
// picture and the bitmap take eight bytes a pixel; extraBytesPerPixel is
// what the format's reader holds besides (a GIF's frame kept for disposal).
bool DecodeWithQt(const QByteArray &data, const char *format, TBitmap32 &out, int extraBytesPerPixel = 0);
} // namespace detail

} // namespace lumivox
