// Pictures read to be shown small (icons, previews): scaled while they are
// decoded, within the decode budget, and every refusal of the budget told.
#include "graphics/Bitmap32.h"
#include "graphics/ScaledPicture.h"
#include "graphics/PngFormat.h"

#include "support/FileHelpers.h"
#include "support/PictureFixtures.h"
#include "support/TestSupport.h"
#include "support/WarningRecorder.h"

#include <QBuffer>
#include <QImageWriter>
#include <QTemporaryDir>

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
