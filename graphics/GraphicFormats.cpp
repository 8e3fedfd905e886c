#include "graphics/GraphicFormats.h"

#include "graphics/PngFormat.h"
#include "graphics/GraphicsLog.h"
#include "core/base/Guarded.h"

#include "graphics/GraphicsStrings.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cstring>

namespace lumivox {

const QList<TGraphicFormat> &FileFormatList()
{
    static const QList<TGraphicFormat> formats{
        {"BMP", {QStringLiteral("bmp"), QStringLiteral("dib"), QStringLiteral("rle")}, &detail::DecodeBmp},
        {"PNG", {QStringLiteral("png")}, &detail::DecodePng},
        {"GIF", {QStringLiteral("gif")}, &detail::DecodeGif},
        {"JPEG",
         {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("jpe"), QStringLiteral("jfif")},
         &detail::DecodeJpeg},
        {"TIFF", {QStringLiteral("tif"), QStringLiteral("tiff")}, &detail::DecodeTiff},
    };
    return formats;
}

const TGraphicFormat *GraphicFormatFromExtension(const QString &extension)
{
    QString ext = extension.trimmed().toLower();
    if (ext.startsWith(QLatin1Char('.'))) ext.remove(0, 1);
    for (const TGraphicFormat &f : FileFormatList())
        if (f.Extensions.contains(ext)) return &f;
    return nullptr;
}

namespace {

thread_local TPictureRefusal *currentRefusal = nullptr;

} // namespace

QString TPictureRefusal::Message() const
{
    return GraphicsStrings::Translate(GraphicsStrings::BitmapTooLarge).arg(Width).arg(Height);
}

TPictureRefusalScope::TPictureRefusalScope(TPictureRefusal &refusal) : previous_(currentRefusal)
{
    currentRefusal = &refusal;
}

TPictureRefusalScope::~TPictureRefusalScope()
{
    currentRefusal = previous_;
}

void LogPictureRefusal(const QString &source, const TPictureRefusal &refusal)
{
    qCWarning(lcGraphics).noquote() << "picture refused:" << (source.isEmpty() ? QStringLiteral("(from memory)") : source)
                                    << QStringLiteral("%1 x %2 pixels:").arg(refusal.Width).arg(refusal.Height)
                                    << refusal.Reason;
}

namespace {

// The pixel limit first: only then is width x height sure not to overflow.
bool pictureAllowed(std::int64_t width, std::int64_t height, std::int64_t bytesPerPixel, std::int64_t heldBytes)
{
    QString reason;
    if (!BitmapSizeAllowed(width, height)) {
        reason = QStringLiteral("beyond the bitmap limit of %1 pixels and %2 pixels a side")
                     .arg(MaxBitmapPixels)
                     .arg(MaxBitmapSide);
    } else {
        const std::int64_t held = bytesPerPixel >= 0 ? width * height * bytesPerPixel : heldBytes;
        if (held > MaxPictureDecodeBytes)
            reason = QStringLiteral("decoding would hold %1 MiB, the budget is %2 MiB")
                         .arg(held >> 20)
                         .arg(MaxPictureDecodeBytes >> 20);
    }
    if (reason.isEmpty()) return true;
    if (currentRefusal) *currentRefusal = {width, height, reason};
    return false;
}

} // namespace

bool PictureDecodeAllowed(std::int64_t width, std::int64_t height, int bytesPerPixel)
{
    return pictureAllowed(width, height, bytesPerPixel, 0);
}

bool PictureBytesAllowed(std::int64_t width, std::int64_t height, std::int64_t heldBytes)
{
    return pictureAllowed(width, height, -1, heldBytes);
}

std::int64_t PictureDecodeBytesLeft(std::int64_t width, std::int64_t height, int bytesPerPixel)
{
    return std::max<std::int64_t>(MaxPictureDecodeBytes - width * height * bytesPerPixel, std::int64_t(1) << 20);
}

bool LoadGraphicFromBytes(const QByteArray &data, const QString &extension, TBitmap32 &bitmap, const QString &source,
                          TPictureRefusal *refusal)
{
    const TGraphicFormat *format = GraphicFormatFromExtension(extension);
    if (format == nullptr) throw EInvalidGraphic(GraphicsStrings::Translate(GraphicsStrings::UnknownFileFormat).arg(extension));
    // Decoded into a bitmap of its own first: damaged data must not leave
    // a half-filled picture behind.
    TBitmap32 decoded;
    bool ok = false;
    TPictureRefusal refused;
    {
        const TPictureRefusalScope scope(refused);
        try {
            ok = format->Decode(data, decoded);
        } catch (...) {
            logFailure(lcGraphics(), "LoadGraphicFromBytes");
            ok = false;
        }
    }
    if (refused.Refused()) {
        // Inside a reader's own scope that reader tells the refusal, with
        // the file it read.
        if (currentRefusal)
            *currentRefusal = refused;
        else
            LogPictureRefusal(source, refused);
    }
    if (refusal) *refusal = refused;
    if (!ok || decoded.Empty()) return false;
    bitmap.TakePixels(decoded);
    return true;
}

namespace detail {

namespace {

unsigned le16(const QByteArray &d, qsizetype pos)
{
    const auto *p = reinterpret_cast<const unsigned char *>(d.constData()) + pos;
    return unsigned(p[0]) | (unsigned(p[1]) << 8);
}

unsigned byteAt(const QByteArray &d, qsizetype pos)
{
    return static_cast<unsigned char>(d[pos]);
}

// Sub-blocks of a GIF (length byte, data) up to the empty one; false when
// the data ends first.
bool skipGifSubBlocks(const QByteArray &d, qsizetype &pos)
{
    for (;;) {
        if (pos >= d.size()) return false;
        const unsigned n = byteAt(d, pos);
        pos += 1 + qsizetype(n);
        if (n == 0) return true;
    }
}

// The picture into the bitmap. A picture of another format is converted a
// band of rows at a time: no second whole copy is held.
bool copyImage(const QImage &source, TBitmap32 &out)
{
    if (source.isNull() || !BitmapSizeAllowed(source.width(), source.height())) return false;
    const int width = source.width();
    const int height = source.height();
    out.SetSize(width, height);
    const bool direct = source.format() == QImage::Format_ARGB32 || source.format() == QImage::Format_RGB32;
    constexpr int Band = 64;
    for (int top = 0; top < height; top += Band) {
        const int rows = std::min(Band, height - top);
        const QImage band = direct ? source : source.copy(0, top, width, rows).convertToFormat(QImage::Format_ARGB32);
        if (band.isNull()) return false;
        for (int y = 0; y < rows; ++y)
            std::memcpy(out.ScanLine(top + y), band.constScanLine(direct ? top + y : y), std::size_t(width) * 4);
    }
    return true;
}

} // namespace

bool DecodeWithQt(const QByteArray &data, const char *format, TBitmap32 &out, int extraBytesPerPixel)
{
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly)) return false;
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || !PictureDecodeAllowed(size.width(), size.height(), 8 + extraBytesPerPixel))
        return false;
    // Qt's picture may take what the bitmap leaves of the budget.
    reader.setAllocationLimit(int(PictureDecodeBytesLeft(size.width(), size.height(), 4) >> 20));
    QImage img;
    if (!reader.read(&img)) return false;
    if (img.size() != size) return false;
    return copyImage(img, out);
}

// Qt's reader accepts a file that ends early inside the last chunks, so
// the chunk framing is walked first: every chunk complete, IEND present.
bool DecodePng(const QByteArray &d, TBitmap32 &out)
{
    std::uint32_t width = 0, height = 0;
    // The picture read and the bitmap: eight bytes a pixel.
    if (!PngChunksComplete(reinterpret_cast<const std::uint8_t *>(d.constData()), d.size(), false, width, height) ||
        !PictureDecodeAllowed(width, height, 8))
        return false;
    return copyImage(ReadPngImage(d), out);
}

// As for PNG: Qt shows a truncated GIF as far as it got, so the block
// structure must be complete up to the trailer.
bool DecodeGif(const QByteArray &d, TBitmap32 &out)
{
    if (d.size() < 13 || !(d.startsWith("GIF87a") || d.startsWith("GIF89a"))) return false;
    // Qt's picture, its copy of a frame kept for disposal and the bitmap.
    constexpr int GifBytesPerPixel = 12;
    if (!PictureDecodeAllowed(le16(d, 6), le16(d, 8), GifBytesPerPixel)) return false;
    qsizetype pos = 13;
    if (byteAt(d, 10) & 0x80) pos += 3 * (qsizetype(2) << (byteAt(d, 10) & 7));
    bool image = false;
    for (;;) {
        if (pos >= d.size()) return false;
        const unsigned block = byteAt(d, pos);
        if (block == 0x3B) break;
        if (block == 0x21) {
            pos += 2;
            if (!skipGifSubBlocks(d, pos)) return false;
        } else if (block == 0x2C) {
            if (d.size() - pos < 11) return false;
            if (!PictureDecodeAllowed(le16(d, pos + 5), le16(d, pos + 7), GifBytesPerPixel)) return false;
            const unsigned flags = byteAt(d, pos + 9);
            pos += 10;
            if (flags & 0x80) pos += 3 * (qsizetype(2) << (flags & 7));
            pos += 1; // LZW minimum code size
            if (!skipGifSubBlocks(d, pos)) return false;
            image = true;
        } else {
            return false;
        }
    }
    return image && DecodeWithQt(d, "gif", out, GifBytesPerPixel - 8);
}

} // namespace detail

} // namespace lumivox
