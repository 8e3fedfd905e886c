// Pictures read to be shown small (icons, previews): scaled while they are
// decoded, within the decode budget, and every refusal of the budget told.
#include "graphics/Bitmap32.h"
#include "graphics/ScaledPicture.h"
#include "graphics/PngFormat.h"

#include "graphics/GraphicFormats.h"

#include "support/FileHelpers.h"
#include "support/NamedPipe.h"
#include "support/PictureFixtures.h"
#include "support/TestSupport.h"
#include "support/WarningRecorder.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

using namespace lumivox;
using namespace lumivox::test;

namespace {

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(QImageWriter(&buffer, format).write(image));
    return data;
}

// An icon file holding one PNG picture, as icon files of large pictures do.
QByteArray iconWithPng(const QByteArray &png)
{
    QByteArray ico = QByteArray("\0\0\1\0\1\0", 6);
    ico += QByteArray("\0\0\0\0\1\0\x20\0", 8) + QByteArray(4, '\0') + QByteArray("\x16\0\0\0", 4);
    const std::uint32_t size = std::uint32_t(png.size());
    for (int i = 0; i < 4; ++i) ico[14 + i] = char(size >> (8 * i));
    return ico + png;
}

QByteArray le(std::uint32_t v, int bytes)
{
    QByteArray d;
    for (int i = 0; i < bytes; ++i) d.append(char(v >> (8 * i)));
    return d;
}

QByteArray bmpHeader(std::uint32_t width, std::int32_t height, int bits, std::uint32_t compression,
                     std::uint32_t dataOffset, std::uint32_t imageBytes, std::uint32_t colours = 0)
{
    return "BM" + le(dataOffset + imageBytes, 4) + le(0, 4) + le(dataOffset, 4) + le(40, 4) + le(width, 4)
           + le(std::uint32_t(height), 4) + le(1, 2) + le(std::uint32_t(bits), 2) + le(compression, 4)
           + le(imageBytes, 4) + le(2835, 4) + le(2835, 4) + le(colours, 4) + le(0, 4);
}

QByteArray paletteOf(const QImage &indexed)
{
    QByteArray palette;
    for (const QRgb c : indexed.colorTable())
        palette += le(std::uint32_t(qRgb(qRed(c), qGreen(c), qBlue(c))) & 0xFFFFFFu, 4);
    return palette;
}

// An 8-bit bitmap compressed as RLE8: runs of one index, row by row from
// the bottom, each row closed, the picture ended.
QByteArray rle8Bmp(const QImage &indexed)
{
    QByteArray data;
    for (int y = indexed.height() - 1; y >= 0; --y) {
        const uchar *row = indexed.constScanLine(y);
        for (int x = 0; x < indexed.width();) {
            int n = 1;
            while (n < 255 && x + n < indexed.width() && row[x + n] == row[x]) ++n;
            data += char(n);
            data += char(row[x]);
            x += n;
        }
        data += QByteArray("\0\0", 2);
    }
    data += QByteArray("\0\1", 2);
    const QByteArray palette = paletteOf(indexed);
    return bmpHeader(indexed.width(), indexed.height(), 8, 1, std::uint32_t(54 + palette.size()), std::uint32_t(data.size()),
                     std::uint32_t(indexed.colorCount()))
           + palette + data;
}

// A 16-bit bitmap with 5-6-5 bit fields.
QByteArray bitfields565Bmp(const QImage &image)
{
    const int rowBytes = (image.width() * 2 + 3) / 4 * 4;
    QByteArray data;
    for (int y = image.height() - 1; y >= 0; --y) {
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            const unsigned v = unsigned(qRed(c) >> 3) << 11 | unsigned(qGreen(c) >> 2) << 5 | unsigned(qBlue(c) >> 3);
            row[2 * x] = char(v);
            row[2 * x + 1] = char(v >> 8);
        }
        data += row;
    }
    return bmpHeader(image.width(), image.height(), 16, 3, 66, std::uint32_t(data.size())) + le(0xF800, 4) + le(0x07E0, 4)
           + le(0x001F, 4) + data;
}

// A 32-bit bitmap written top-down (a negative height).
QByteArray topDownBmp(const QImage &image)
{
    QByteArray data;
    for (int y = 0; y < image.height(); ++y)
        data += QByteArray(reinterpret_cast<const char *>(image.constScanLine(y)), image.width() * 4);
    return bmpHeader(image.width(), -image.height(), 32, 0, 54, std::uint32_t(data.size())) + data;
}

QByteArray written(const QImage &image, const char *format, int compression = -1, bool progressive = false)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (compression >= 0) writer.setCompression(compression);
    if (progressive) writer.setProgressiveScanWrite(true);
    writer.setQuality(95);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return data;
}

// The picture decoded whole by the image readers, then scaled by Qt's
// area-averaging smooth scale: what the streamed readers must come close to.
QImage referenceScaled(const QByteArray &data, const QString &extension, const QSize &size)
{
    TBitmap32 bitmap;
    EXPECT_TRUE(LoadGraphicFromBytes(data, extension, bitmap));
    QImage whole(bitmap.Width(), bitmap.Height(), QImage::Format_ARGB32);
    for (int y = 0; y < bitmap.Height(); ++y)
        std::memcpy(whole.scanLine(y), bitmap.ScanLine(y), std::size_t(bitmap.Width()) * 4);
    return whole.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Largest and mean difference of any channel; colour counts only where
// the pixel is not transparent.
std::pair<int, double> difference(const QImage &a, const QImage &b)
{
    int largest = 0;
    double sum = 0;
    std::int64_t count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            int channels[] = {qAlpha(p) - qAlpha(q), qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)};
            const int used = qAlpha(p) > 16 && qAlpha(q) > 16 ? 4 : 1;
            for (int i = 0; i < used; ++i) {
                largest = std::max(largest, std::abs(channels[i]));
                sum += std::abs(channels[i]);
                ++count;
            }
        }
    return {largest, count ? sum / double(count) : 0.0};
}

// Gradients across and down with blocks of an eighth of the width, whose
// edges fall on the edges of the pixels shown at 64 pixels across.
QImage testPicture(int width, int height, bool withAlpha)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = qRgba(x * 255 / (width - 1), y * 255 / (height - 1), (x / (width / 8) + y / (width / 8)) % 2 ? 200 : 40,
                           withAlpha ? 255 - x * 200 / (width - 1) : 255);
    }
    return image;
}

void writeSparse(const QString &path, const QByteArray &head, qint64 size)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(head);
    ASSERT_TRUE(file.resize(size));
}

} // namespace

// Scaled while decoded: the proportions kept, each pixel the mean of what
// it covers, transparent pixels lending no colour.
TEST(ScaledPicture, LargePicturesAreScaledAsTheyAreDecoded)
{
    QImage image(600, 300, QImage::Format_ARGB32);
    image.fill(qRgba(255, 0, 0, 255));
    for (int y = 0; y < 300; ++y)
        for (int x = 300; x < 600; ++x) image.setPixel(x, y, (x + y) % 2 ? qRgba(0, 0, 255, 255) : qRgba(0, 255, 0, 0));
    const QImage read = ReadPngImageScaled(encoded(image, "png"), QSize(60, 60));
    ASSERT_EQ(read.size(), QSize(60, 30));
    EXPECT_EQ(read.pixel(0, 0), qRgba(255, 0, 0, 255));
    // Half the pixels blue, half transparent green: blue at half alpha.
    EXPECT_EQ(read.pixel(59, 29), qRgba(0, 0, 255, 128));

    // A small picture is read as it is.
    EXPECT_EQ(ReadPngImageScaled(encoded(image, "png"), QSize(1000, 1000)).size(), QSize(600, 300));
    const QByteArray big = onePalettePng(8000, 6000, qRgb(10, 20, 200));
    const QImage small = ReadPngImageScaled(big, QSize(128, 128));
    ASSERT_EQ(small.size(), QSize(128, 96));
    EXPECT_EQ(small.pixel(64, 48), qRgba(10, 20, 200, 255));
}

// The formats of the readers and icon files, each fitted into the bounds.
TEST(ScaledPicture, ReadsEveryFormatAndIconFiles)
{
    QTemporaryDir dir;
    QImage image(200, 100, QImage::Format_ARGB32);
    image.fill(qRgba(0, 128, 0, 255));
    struct Case {
        const char *name;
        QByteArray data;
        QSize expected;
    };
    const Case cases[] = {
        {"a.png", encoded(image, "png"), {64, 32}},
        {"a.bmp", encoded(image, "bmp"), {64, 32}},
        {"a.jpg", encoded(image, "jpg"), {64, 32}},
        {"a.ico", encoded(image.scaled(64, 32), "ico"), {64, 32}},
        {"big.ico", iconWithPng(onePalettePng(4000, 2000, qRgb(0, 128, 0))), {64, 32}},
        {"a.svg",
         "<svg xmlns='http://www.w3.org/2000/svg' width='60000' height='30000'>"
         "<rect width='60000' height='30000' fill='#008000'/></svg>",
         {64, 32}},
        {"broken.png", encoded(image, "png").left(100), {}},
        {"text.txt", "hello", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir.filePath(c.name), c.data);
        TPictureRefusal refusal;
        const QImage read = ReadPictureScaled(dir.filePath(c.name), QSize(64, 64), &refusal);
        if (c.expected.isValid())
            EXPECT_EQ(read.size(), c.expected);
        else
            EXPECT_TRUE(read.isNull());
        if (!read.isNull()) {
            EXPECT_NEAR(qGreen(read.pixel(read.width() / 2, read.height() / 2)), 128, 2);
        }
        EXPECT_FALSE(refusal.Refused());
    }
    EXPECT_TRUE(ReadPictureScaled(dir.path(), QSize(64, 64)).isNull()); // a folder
}

// A picture the budget refuses is logged with its file, its size and why,
// and the reader's German message is there for a user who chose it.
TEST(ScaledPicture, RefusalsAreLoggedAndDescribed)
{
    QTemporaryDir dir;
    struct Case {
        const char *name;
        QByteArray data;
        std::int64_t width, height;
    };
    const Case cases[] = {
        {"huge.png", onePalettePng(60000, 60000, qRgb(0, 0, 0), false), 60000, 60000},
        {"tiny.gif", budgetBreakingGif(), 65288, 2048},
        {"huge.ico", iconWithPng(onePalettePng(60000, 60000, qRgb(0, 0, 0), false)), 60000, 60000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(c.name);
        writeFile(file, c.data);
        WarningRecorder log;
        TPictureRefusal refusal;
        EXPECT_TRUE(ReadPictureScaled(file, QSize(32, 32), &refusal).isNull());
        EXPECT_EQ(refusal.Width, c.width);
        EXPECT_EQ(refusal.Height, c.height);
        EXPECT_EQ(refusal.Message(), QString::fromUtf8("Das Bild ist zu groß (%1 x %2 Pixel).").arg(c.width).arg(c.height));
        const QString size = QStringLiteral("%1 x %2").arg(c.width).arg(c.height);
        EXPECT_EQ(log.containing({file, size, refusal.Reason}).size(), 1) << log.warnings().join('\n').toStdString();
    }

    // The bitmap's own file reader tells its refusals the same way.
    const QString gif = dir.filePath("tiny.gif");
    WarningRecorder log;
    TBitmap32 bitmap;
    bitmap.LoadFromFile(gif);
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_EQ(log.containing({gif, QStringLiteral("65288 x 2048")}).size(), 1) << log.warnings().join('\n').toStdString();
}

// JPEG, TIFF and bitmap files of large dimensions are read a band of rows
// at a time into the size shown (a JPEG first scaled by libjpeg itself);
// what comes out is what the whole decode scaled down shows.
TEST(ScaledPicture, StreamedFormatsComeOutAsTheWholeDecodeScaledDown)
{
    QTemporaryDir dir;
    const QImage picture = testPicture(1280, 800, false);
    const QImage translucent = testPicture(1280, 800, true);
    const QImage indexed = picture.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    TBitmap32 withAlpha;
    withAlpha.SetSize(translucent.width(), translucent.height());
    for (int y = 0; y < translucent.height(); ++y)
        std::memcpy(withAlpha.ScanLine(y), translucent.constScanLine(y), std::size_t(translucent.width()) * 4);
    struct Case {
        const char *name;
        QByteArray data;
        int largest; // channel difference allowed anywhere
        double mean = 2.0;
    };
    const Case cases[] = {
        {"baseline.jpg", written(picture, "jpg"), 24},
        {"progressive.jpg", written(picture, "jpg", -1, true), 24},
        {"grey.jpeg", written(picture.convertToFormat(QImage::Format_Grayscale8), "jpg"), 24},
        {"lzw.tif", written(picture, "tiff", 1), 8},
        {"alpha.tiff", written(translucent, "tiff", 0), 8},
        {"rgb24.bmp", written(picture, "bmp"), 8},
        {"palette8.bmp", written(indexed, "bmp"), 8},
        {"rle8.bmp", rle8Bmp(indexed), 8},
        // Qt widens 5 and 6 bits by a shift (white is 248), these readers
        // to the full range.
        {"fields565.bmp", bitfields565Bmp(picture), 8, 4.5},
        {"alpha32.bmp", SaveBitmap32ToBmp(withAlpha), 8},
        {"topdown.bmp", topDownBmp(picture), 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QLatin1String(c.name));
        ASSERT_TRUE(writeFile(file, c.data));
        TPictureRefusal refusal;
        const QImage read = ReadPictureScaled(file, QSize(64, 64), &refusal);
        EXPECT_FALSE(refusal.Refused());
        ASSERT_EQ(read.size(), QSize(64, 40));
        const auto [largest, mean] = difference(read, referenceScaled(c.data, QFileInfo(file).suffix(), read.size()));
        EXPECT_LE(largest, c.largest);
        EXPECT_LT(mean, c.mean);
    }
}

// The header is judged before the body is read: a file whose header
// declares more than the budget allows is refused with the reader's
// message however large its body (here sparse files of gigabytes), and a
// compressed bitmap whose whole decode the budget refused is shown, since
// its rows are read into the small picture one at a time.
TEST(ScaledPicture, TheHeaderIsJudgedBeforeTheBodyIsRead)
{
    QTemporaryDir dir;
    struct Case {
        const char *name;
        QByteArray head;
        qint64 size;
        std::int64_t width, height;
    };
    const Case cases[] = {
        {"sparse.bmp", bmpHeader(30000, 30000, 24, 0, 54, 30000u * 90000u), 54 + qint64(30000) * 90000, 30000, 30000},
        {"sparse32.bmp", bmpHeader(20000, 20000, 32, 0, 54, 20000u * 80000u), 54 + qint64(20000) * 80000, 20000, 20000},
        {"small.bmp", bmpHeader(100000, 100000, 24, 0, 54, 0), 54, 100000, 100000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QLatin1String(c.name));
        writeSparse(file, c.head, c.size);
        WarningRecorder log;
        TPictureRefusal refusal;
        EXPECT_TRUE(ReadPictureScaled(file, QSize(64, 64), &refusal).isNull());
        EXPECT_EQ(refusal.Message(), QString::fromUtf8("Das Bild ist zu groß (%1 x %2 Pixel).").arg(c.width).arg(c.height));
        EXPECT_EQ(log.containing({file, QStringLiteral("%1 x %2").arg(c.width).arg(c.height)}).size(), 1)
            << log.warnings().join('\n').toStdString();
    }

    // 9000 x 9000 in RLE8, every row one run: a file of 100 KB whose whole
    // decode would hold 648 MiB.
    QImage blue(9000, 1, QImage::Format_Indexed8);
    blue.setColorTable({qRgb(20, 40, 220)});
    blue.fill(0);
    // Runs of 255 cover the row: 35 runs, then 75 pixels, then the row's end.
    QByteArray rows;
    for (int y = 0; y < 9000; ++y) {
        for (int i = 0; i < 35; ++i) rows += QByteArray("\xFF\0", 2);
        rows += QByteArray("\x4B\0\0\0", 4);
    }
    rows += QByteArray("\0\1", 2);
    const QString large = dir.filePath("large.bmp");
    ASSERT_TRUE(writeFile(large, bmpHeader(9000, 9000, 8, 1, 58, std::uint32_t(rows.size()), 1) + paletteOf(blue) + rows));
    TPictureRefusal refusal;
    const QImage read = ReadPictureScaled(large, QSize(64, 64), &refusal);
    EXPECT_FALSE(refusal.Refused()) << refusal.Reason.toStdString();
    ASSERT_EQ(read.size(), QSize(64, 64));
    EXPECT_EQ(read.pixel(0, 0), qRgb(20, 40, 220));
    EXPECT_EQ(read.pixel(63, 63), qRgb(20, 40, 220));
}

// Only a regular file is read, and never beyond the size it declares: a
// named pipe answers at once, and so does a kernel file that never ends
// (the kernel's log, which a read would consume and then wait on).
TEST(ScaledPicture, APipeOrAFileThatNeverEndsIsNoPictureAndNoWait)
{
    QTemporaryDir dir;
    const QString pipeName = dir.filePath("icon.png");
    NamedPipe pipe(pipeName, std::chrono::seconds(30));
    ASSERT_TRUE(pipe.made());
    EXPECT_TRUE(ReadPictureScaled(pipeName, QSize(32, 32)).isNull());
    EXPECT_FALSE(pipe.freedAReader());

    const int kmsg = ::open("/proc/kmsg", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (kmsg < 0) GTEST_SKIP() << "/proc/kmsg cannot be opened here (needs root)";
    ::close(kmsg);
    // Read on a thread of its own: one that waits is left behind (and ends
    // with the process) so that the test fails instead of hanging.
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread([done] {
        (void)ReadPictureScaled(QStringLiteral("/proc/kmsg"), QSize(32, 32));
        done->store(true);
    }).detach();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done->load() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(done->load()) << "reading /proc/kmsg as a picture waited for 30 s";
}

