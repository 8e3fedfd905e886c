#include "graphics/ScaledPicture.h"

#include "graphics/Bitmap32.h"
#include "graphics/GraphicsLog.h"
#include "graphics/PngFormat.h"
#include "graphics/ScaledReaders.h"
#include "core/base/Guarded.h"
#include "platform/RegularFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumivox {

namespace {

bool isPng(const QByteArray &data)
{
    return data.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8));
}

std::uint32_t le(const QByteArray &d, qsizetype at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | std::uint8_t(d[at + i]);
    return v;
}

QImage fitInto(const QImage &image, const QSize &bounds)
{
    if (image.isNull() || bounds.isEmpty() || (image.width() <= bounds.width() && image.height() <= bounds.height()))
        return image;
    return image.scaled(bounds, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// An icon file: the largest of its pictures (those are at most 256 pixels
// a side as the directory tells, but a PNG inside may declare any size and
// is read by its own header). A Windows bitmap inside goes to Qt's icon
// reader once its own header's size has passed the budget.
QImage readIcon(const QByteArray &d, const QSize &bounds)
{
    if (d.size() < 6 || le(d, 0, 2) != 0 || le(d, 2, 2) != 1) return {};
    const int count = int(le(d, 4, 2));
    if (count == 0 || d.size() < 6 + 16 * qsizetype(count)) return {};
    int best = -1;
    std::int64_t bestArea = -1;
    for (int i = 0; i < count; ++i) {
        const qsizetype e = 6 + 16 * qsizetype(i);
        const std::int64_t w = std::uint8_t(d[e]) ? std::uint8_t(d[e]) : 256;
        const std::int64_t h = std::uint8_t(d[e + 1]) ? std::uint8_t(d[e + 1]) : 256;
        if (w * h > bestArea) best = i, bestArea = w * h;
    }
    const qsizetype e = 6 + 16 * qsizetype(best);
    const std::uint32_t size = le(d, e + 8, 4);
    const std::uint32_t offset = le(d, e + 12, 4);
    if (offset > std::uint64_t(d.size()) || size > std::uint64_t(d.size()) - offset || size < 40) return {};
    const QByteArray entry = d.mid(offset, size);
    if (isPng(entry)) return ReadPngImageScaled(entry, bounds);
    // A bitmap entry: its header's height counts the colour and the mask rows.
    const std::int64_t width = std::int32_t(le(entry, 4, 4));
    const std::int64_t height = std::int32_t(le(entry, 8, 4)) / 2;
    if (width <= 0 || height <= 0 || !PictureDecodeAllowed(width, height, 8)) return {};
    QBuffer buffer;
    buffer.setData(d);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    QImageReader reader(&buffer, "ico");
    reader.setAutoDetectImageFormat(false);
    reader.setAllocationLimit(int(PictureDecodeBytesLeft(width, height, 4) >> 20));
    if (!reader.jumpToImage(best)) return {};
    QImage image;
    if (!reader.read(&image)) return {};
    return fitInto(image.convertToFormat(QImage::Format_ARGB32), bounds);
}

// A drawing (SVG) is rendered at the size it is shown at, whatever size it
// declares: it costs the pixels shown and no more.
QImage readDrawing(const QByteArray &data, const char *format, const QSize &bounds)
{
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) size = bounds;
    if (!bounds.isEmpty()) size = size.scaled(bounds, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    if (!PictureDecodeAllowed(size.width(), size.height(), 8)) return {};
    reader.setScaledSize(size);
    QImage image;
    if (!reader.read(&image)) return {};
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage toImage(const TBitmap32 &bitmap)
{
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_ARGB32);
    if (image.isNull()) return image;
    for (int y = 0; y < bitmap.Height(); ++y)
        std::memcpy(image.scanLine(y), const_cast<TBitmap32 &>(bitmap).ScanLine(y), std::size_t(bitmap.Width()) * 4);
    return image;
}

// The whole file, for the formats read from memory (PNG, GIF, icon files,
// drawings): those hold their file besides their pixels.
QByteArray readWhole(const QString &fileName, const TPictureFile &file)
{
    // No picture the program accepts needs a file this large.
    if (file.Size > MaxBitmapPixels * 8) {
        qCWarning(lcGraphics).noquote() << "picture refused:" << fileName << "a file of" << file.Size << "bytes";
        return {};
    }
    QByteArray data(qsizetype(file.Size), Qt::Uninitialized);
    const std::int64_t n = file.ReadAt(0, data.data(), file.Size);
    if (n < 0) return {};
    data.truncate(qsizetype(n));
    return data;
}

QImage readScaled(const QString &fileName, const TPictureFile &file, const QSize &bounds)
{
    char head[24] = {};
    const std::int64_t headBytes = file.ReadAt(0, head, sizeof head);
    if (headBytes <= 0) return {};
    if (isPng(QByteArray::fromRawData(head, qsizetype(headBytes)))) {
        // The header's size is judged before the file is read.
        if (headBytes >= 24 && std::memcmp(head + 12, "IHDR", 4) == 0) {
            const auto *p = reinterpret_cast<const std::uint8_t *>(head) + 16;
            const std::uint32_t width = std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
            const std::uint32_t height = std::uint32_t(p[4]) << 24 | std::uint32_t(p[5]) << 16 | std::uint32_t(p[6]) << 8 | p[7];
            if (!PictureDecodeAllowed(width, height, 0)) return {};
        }
        return ReadPngImageScaled(readWhole(fileName, file), bounds);
    }
    const QString extension = QFileInfo(fileName).suffix().toLower();
    if (extension == QLatin1String("ico")) return readIcon(readWhole(fileName, file), bounds);
    if (extension == QLatin1String("svg") || extension == QLatin1String("svgz"))
        return readDrawing(readWhole(fileName, file), extension == QLatin1String("svg") ? "svg" : "svgz", bounds);
    const TGraphicFormat *format = GraphicFormatFromExtension(extension);
    if (format == nullptr) return {};
    // These are read where they lie, a band of rows at a time.
    if (format->Decode == &detail::DecodeJpeg) return ReadJpegScaled(file, bounds);
    if (format->Decode == &detail::DecodeTiff) return ReadTiffScaled(file, bounds);
    if (format->Decode == &detail::DecodeBmp) return ReadBmpScaled(file, bounds);
    TBitmap32 bitmap;
    // A refusal there lands in the scope of ReadPictureScaled.
    if (!LoadGraphicFromBytes(readWhole(fileName, file), extension, bitmap)) return {};
    return fitInto(toImage(bitmap), bounds);
}

} // namespace

QImage ReadPictureScaled(const QString &fileName, const QSize &bounds, TPictureRefusal *refusal)
{
    if (refusal) *refusal = {};
    // A pipe or a device is no picture: opening it could wait for ever.
    const int fd = openRegularFile(fileName, O_RDONLY);
    if (fd < 0) return {};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return {};
    }
    const TPictureFile file{fd, std::int64_t(st.st_size)};
    TPictureRefusal refused;
    QImage image;
    {
        const TPictureRefusalScope scope(refused);
        try {
            image = readScaled(fileName, file, bounds);
        } catch (...) {
            logFailure(lcGraphics(), "ReadPictureScaled");
            image = QImage();
        }
    }
    ::close(fd);
    if (refused.Refused()) LogPictureRefusal(fileName, refused);
    if (refusal) *refusal = refused;
    return refused.Refused() ? QImage() : image;
}

} // namespace lumivox
