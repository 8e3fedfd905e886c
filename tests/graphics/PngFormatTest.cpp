#include "graphics/PngFormat.h"

#include "support/TestSupport.h"

#include <QBuffer>
#include <QImageWriter>

using namespace lumivox;

namespace {

// A picture with every alpha level and colour ramps, so that palette,
// grey, 16-bit and transparency paths all carry distinct values.
QImage sample(QImage::Format format)
{
    QImage image(37, 23, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba((x * 7) & 0xFF, (y * 11) & 0xFF, (x * y) & 0xFF, (x * 13 + y * 3) & 0xFF));
    if (format == QImage::Format_Indexed8) return image.convertToFormat(format, Qt::ThresholdDither);
    return image.convertToFormat(format);
}

QByteArray png(const QImage &image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return data;
}

} // namespace

// The pixels equal those of Qt's own reader, for every kind of PNG its
// writer makes: RGBA, RGB, palette with transparency, grey, one bit, and
// 16 bits per sample.
TEST(PngFormat, SamePixelsAsQtsReader)
{
    const QImage::Format formats[] = {QImage::Format_ARGB32,      QImage::Format_RGB32,   QImage::Format_Indexed8,
                                      QImage::Format_Grayscale8,  QImage::Format_Mono,    QImage::Format_Grayscale16,
                                      QImage::Format_RGBA64,      QImage::Format_RGBX64,  QImage::Format_RGB888};
    for (const QImage::Format format : formats) {
        SCOPED_TRACE(int(format));
        const QByteArray data = png(sample(format));
        const QImage want = QImage::fromData(data, "png").convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(want.isNull());
        const QImage got = ReadPngImage(data);
        ASSERT_EQ(got.format(), QImage::Format_ARGB32);
        ASSERT_EQ(got.size(), want.size());
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x)
                ASSERT_EQ(got.pixel(x, y), want.pixel(x, y)) << "at " << x << "," << y;
    }
}

// Damaged input gives a null picture, never a partial one or a crash.
TEST(PngFormat, DamagedDataGivesNoPicture)
{
    const QByteArray good = png(sample(QImage::Format_ARGB32));
    ASSERT_FALSE(ReadPngImage(good).isNull());
    QByteArray badCrc = good;
    badCrc[good.indexOf("IDAT") + 8] = char(badCrc[good.indexOf("IDAT") + 8] ^ 0x55);
    QByteArray badHeader = good;
    badHeader[16] = char(0x7F); // a width far above the bitmap limit
    const QByteArray cases[] = {QByteArray(), good.left(8), good.left(good.size() / 2), good.left(good.size() - 12),
                                badCrc, badHeader, QByteArray("GIF89a") + good.mid(6)};
    for (const QByteArray &data : cases) {
        SCOPED_TRACE(data.size());
        EXPECT_TRUE(ReadPngImage(data).isNull());
    }
}

// The framing walk serves the icon sets (checksums compared, nothing
// decoded) and the decoder (checksums left to libpng): a checksum counts
// only where asked for; everything else breaks the framing either way.
TEST(PngFormat, ChunkWalkChecksTheFramingAndChecksumsWhereAsked)
{
    const QByteArray good = png(sample(QImage::Format_ARGB32));
    const int idat = good.indexOf("IDAT");
    QByteArray badCrc = good;
    badCrc[idat + 8] = char(badCrc[idat + 8] ^ 0x55);
    QByteArray notHeaderFirst = good;
    notHeaderFirst.replace(12, 4, "IHDX");
    QByteArray hugeChunk = good;
    hugeChunk[idat - 4] = char(0x80); // a length above 2^31 - 1
    struct Case {
        const char *name;
        QByteArray data;
        bool framed; // without checksums
        bool checked; // with them
    };
    const Case cases[] = {
        {"complete", good, true, true},
        {"damaged checksum", badCrc, true, false},
        {"no end chunk", good.left(good.size() - 12), false, false},
        {"cut inside a chunk", good.left(idat + 20), false, false},
        {"signature only", good.left(8), false, false},
        {"empty", QByteArray(), false, false},
        {"other signature", QByteArray("GIF89a") + good.mid(6), false, false},
        {"header not first", notHeaderFirst, false, false},
        {"chunk longer than allowed", hugeChunk, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto *bytes = reinterpret_cast<const std::uint8_t *>(c.data.constData());
        std::uint32_t width = 0, height = 0;
        EXPECT_EQ(PngChunksComplete(bytes, c.data.size(), false, width, height), c.framed);
        EXPECT_EQ(PngChunksComplete(bytes, c.data.size(), true, width, height), c.checked);
    }
    std::uint32_t width = 0, height = 0;
    ASSERT_TRUE(PngChunksComplete(reinterpret_cast<const std::uint8_t *>(good.constData()), good.size(), true, width,
                                  height));
    EXPECT_EQ(width, 37u);
    EXPECT_EQ(height, 23u);
}
