#include "graphics/GraphicFormats.h"

#include "graphics/PngFormat.h"
#include "graphics/GraphicsLog.h"
#include "core/base/Guarded.h"

#include "graphics/GraphicsStrings.h"

#include <QBuffer>
#include <QImageReader>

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

bool LoadGraphicFromBytes(const QByteArray &data, const QString &extension, TBitmap32 &bitmap)
{
    const TGraphicFormat *format = GraphicFormatFromExtension(extension);
    if (format == nullptr) throw EInvalidGraphic(GraphicsStrings::Translate(GraphicsStrings::UnknownFileFormat).arg(extension));
    // Decoded into a bitmap of its own first: damaged data must not leave
    // a half-filled picture behind.
    TBitmap32 decoded;
    bool ok = false;
    try {
        ok = format->Decode(data, decoded);
    } catch (...) {
        logFailure(lcGraphics(), "LoadGraphicFromBytes");
        ok = false;
    }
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

bool copyImage(const QImage &source, TBitmap32 &out)
{
    if (source.isNull() || !BitmapSizeAllowed(source.width(), source.height())) return false;
    const QImage img = source.convertToFormat(QImage::Format_ARGB32);
    out.SetSize(img.width(), img.height());
    for (int y = 0; y < img.height(); ++y)
        std::memcpy(out.ScanLine(y), img.constScanLine(y), std::size_t(img.width()) * 4);
    return true;
}

} // namespace

bool DecodeWithQt(const QByteArray &data, const char *format, TBitmap32 &out)
{
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly)) return false;
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    reader.setAllocationLimit(int((MaxBitmapPixels * 4) >> 20));
    const QSize size = reader.size();
    if (size.isValid() && (size.isEmpty() || !BitmapSizeAllowed(size.width(), size.height()))) return false;
    QImage img;
    if (!reader.read(&img)) return false;
    return copyImage(img, out);
}

// Qt's reader accepts a file that ends early inside the last chunks, so
// the chunk framing is walked first: every chunk complete, IEND present.
bool DecodePng(const QByteArray &d, TBitmap32 &out)
{
    std::uint32_t width = 0, height = 0;
    if (!PngChunksComplete(reinterpret_cast<const std::uint8_t *>(d.constData()), d.size(), false, width, height) ||
        !BitmapSizeAllowed(width, height))
        return false;
    return copyImage(ReadPngImage(d), out);
}

// As for PNG: Qt shows a truncated GIF as far as it got, so the block
// structure must be complete up to the trailer.
bool DecodeGif(const QByteArray &d, TBitmap32 &out)
{
    if (d.size() < 13 || !(d.startsWith("GIF87a") || d.startsWith("GIF89a"))) return false;
    if (!BitmapSizeAllowed(le16(d, 6), le16(d, 8))) return false;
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
            if (!BitmapSizeAllowed(le16(d, pos + 5), le16(d, pos + 7))) return false;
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
    return image && DecodeWithQt(d, "gif", out);
}

} // namespace detail

} // namespace lumivox
