#include "graphics/GraphicFormats.h"

#include "support/TestSupport.h"

#include <QFile>

using namespace lumivox;

namespace {

QByteArray fixture(const char *name)
{
    QFile f(QStringLiteral(LUMIVOX_TEST_DATA "/images/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void expectNear(TColor32 got, TColor32 want, int tolerance)
{
    for (int shift = 0; shift < 32; shift += 8)
        EXPECT_NEAR(int((got >> shift) & 0xFF), int((want >> shift) & 0xFF), tolerance)
            << std::hex << "got " << got << " want " << want;
}

// A bitmap with a marker content that a failed load must leave alone.
void mark(TBitmap32 &b)
{
    b.SetSize(3, 2);
    b.Clear(0x12345678);
}

bool isMarked(const TBitmap32 &b)
{
    return b.Width() == 3 && b.Height() == 2 && b.GetPixel(2, 1) == 0x12345678u;
}

QByteArray be32(std::uint32_t v)
{
    QByteArray d;
    for (int i = 3; i >= 0; --i) d.append(char((v >> (8 * i)) & 0xFF));
    return d;
}

QByteArray le(std::uint32_t v, int bytes)
{
    QByteArray d;
    for (int i = 0; i < bytes; ++i) d.append(char((v >> (8 * i)) & 0xFF));
    return d;
}

} // namespace

TEST(GraphicFormats, DecodesEveryFormat)
{
    struct Case {
        const char *file;
        const char *extension;
        int w, h;
        struct Probe {
            int x, y;
            TColor32 color;
        } probes[3];
        int tolerance;
    };
    const Case cases[] = {
        {"small.png", "png", 24, 16, {{2, 2, 0xFFFF0000}, {20, 2, 0xFF00FF00}, {2, 12, 0x800000FF}}, 0},
        {"small.tif", "TIF", 24, 16, {{2, 2, 0xFFFF0000}, {20, 2, 0xFF00FF00}, {2, 12, 0x800000FF}}, 1},
        {"small.bmp", ".bmp", 24, 16, {{2, 2, 0xFFFF0000}, {20, 2, 0xFF00FF00}, {20, 12, 0xFF000000}}, 0},
        {"small.jpg", "jpeg", 32, 16, {{4, 8, 0xFFFF0000}, {28, 8, 0xFF0000FF}, {8, 2, 0xFFFF0000}}, 12},
        {"small.gif", "gif", 8, 8, {{0, 0, 0xFF000000}, {1, 0, 0xFFFF0000}, {1, 1, 0xFF00FF00}}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray data = fixture(c.file);
        ASSERT_FALSE(data.isEmpty());
        TBitmap32 b;
        ASSERT_TRUE(LoadGraphicFromBytes(data, QString::fromLatin1(c.extension), b));
        ASSERT_EQ(b.Width(), c.w);
        ASSERT_EQ(b.Height(), c.h);
        for (const auto &p : c.probes) expectNear(b.GetPixel(p.x, p.y), p.color, c.tolerance);
    }
    TBitmap32 png;
    ASSERT_TRUE(LoadGraphicFromBytes(fixture("small.png"), QStringLiteral("png"), png));
    EXPECT_EQ(AlphaComponent(png.GetPixel(20, 12)), 0);
}

TEST(GraphicFormats, UnknownExtensionRaisesWithItsName)
{
    TBitmap32 b;
    try {
        LoadGraphicFromBytes(fixture("small.png"), QStringLiteral("XYZ"), b);
        FAIL();
    } catch (const EInvalidGraphic &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Unbekanntes Dateiformat \"XYZ\""));
    }
    EXPECT_EQ(GraphicFormatFromExtension(QStringLiteral(".JPG"))->Name, std::string_view("JPEG"));
    EXPECT_EQ(GraphicFormatFromExtension(QString()), nullptr);
}

// Every prefix of each file fails and leaves the bitmap as it was; under
// the address sanitizer this also shows that no decoder reads past the data.
TEST(GraphicFormats, EveryTruncationFailsCleanly)
{
    TBitmap32 own;
    own.SetSize(5, 3);
    own.Clear(0x80FF8040);
    const QByteArray ownBmp = SaveBitmap32ToBmp(own);
    struct Case {
        const char *name;
        QByteArray data;
        const char *extension;
    };
    const Case cases[] = {
        {"png", fixture("small.png"), "png"},   {"jpeg", fixture("small.jpg"), "jpg"},
        {"tiff", fixture("small.tif"), "tif"},  {"gif", fixture("small.gif"), "gif"},
        {"bmp 24", fixture("small.bmp"), "bmp"}, {"bmp 32", ownBmp, "bmp"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.data.isEmpty());
        TBitmap32 b;
        mark(b);
        ASSERT_TRUE(LoadGraphicFromBytes(c.data, QString::fromLatin1(c.extension), b)); // the whole file loads
        for (qsizetype len = 0; len < c.data.size(); ++len) {
            mark(b);
            // A copy of exactly len bytes: nothing behind it to read by accident.
            const QByteArray part(c.data.constData(), len);
            EXPECT_FALSE(LoadGraphicFromBytes(part, QString::fromLatin1(c.extension), b)) << "length " << len;
            ASSERT_TRUE(isMarked(b)) << "length " << len;
        }
    }
}

TEST(GraphicFormats, DamagedDataLeavesTheBitmapAlone)
{
    QByteArray data = fixture("small.png");
    ASSERT_FALSE(data.isEmpty());
    for (qsizetype i = 40; i < data.size() - 12; i += 7) data[i] = char(data[i] ^ 0x5A); // inside the image data
    TBitmap32 b;
    mark(b);
    EXPECT_FALSE(LoadGraphicFromBytes(data, QStringLiteral("png"), b));
    EXPECT_TRUE(isMarked(b));
    EXPECT_FALSE(LoadGraphicFromBytes(fixture("small.gif"), QStringLiteral("png"), b)); // wrong format
    EXPECT_TRUE(isMarked(b));
}

// Headers that claim huge pictures are refused before anything is allocated.
TEST(GraphicFormats, HugeHeadersAreRefused)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png += be32(13) + "IHDR" + be32(100000) + be32(100000) + QByteArray("\x08\x06\x00\x00\x00", 5) + be32(0);
    png += be32(0) + "IDAT" + be32(0) + be32(0) + "IEND" + be32(0);

    QByteArray bmp = "BM" + le(54, 4) + le(0, 4) + le(54, 4) + le(40, 4) + le(100000, 4) + le(100000, 4)
                     + le(1, 2) + le(24, 2) + le(0, 4) + le(0, 4) + le(0, 4) + le(0, 4) + le(0, 4) + le(0, 4);

    // A TIFF directory: width, length, bits, compression, photometric, strip offset, samples, rows, byte count.
    QByteArray tiff = QByteArray("II*\0", 4) + le(8, 4) + le(9, 2);
    const std::uint32_t tags[][3] = {{256, 4, 100000}, {257, 4, 100000}, {258, 3, 8},  {259, 3, 1},   {262, 3, 2},
                                     {273, 4, 200},    {277, 3, 3},      {278, 4, 1},  {279, 4, 300000}};
    for (const auto &t : tags) tiff += le(t[0], 2) + le(t[1], 2) + le(1, 4) + le(t[2], 4);
    tiff += le(0, 4) + QByteArray(300, '\0');

    // JPEG and GIF sides are 16 bits: 65535 x 65535 is still far too large.
    QByteArray jpeg = QByteArray("\xFF\xD8\xFF\xC0", 4) + QByteArray("\x00\x11\x08\xFF\xFF\xFF\xFF\x03", 8)
                      + QByteArray("\x01\x11\x00\x02\x11\x00\x03\x11\x00", 9) + QByteArray("\xFF\xD9", 2);
    QByteArray gif = "GIF89a" + le(65535, 2) + le(65535, 2) + QByteArray("\x00\x00\x00", 3) + "\x2C" + le(0, 4)
                     + le(65535, 2) + le(65535, 2) + QByteArray("\x00\x02\x02\x4C\x01\x00\x3B", 7);

    struct Case {
        const char *extension;
        QByteArray data;
    };
    const Case cases[] = {{"png", png}, {"bmp", bmp}, {"tif", tiff}, {"jpg", jpeg}, {"gif", gif}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.extension);
        TBitmap32 b;
        mark(b);
        EXPECT_FALSE(LoadGraphicFromBytes(c.data, QString::fromLatin1(c.extension), b));
        EXPECT_TRUE(isMarked(b));
    }
    EXPECT_FALSE(BitmapSizeAllowed(100000, 100000));
    EXPECT_FALSE(BitmapSizeAllowed(65535, 65535));
    EXPECT_TRUE(BitmapSizeAllowed(12000, 9000));
}

// A picture's decode is bounded as a whole, the reader's own buffers and
// the bitmap's four bytes a pixel together: a 38-byte GIF that declares
// 65288 x 2048 (within the pixel limit) is refused before it is decoded.
TEST(GraphicFormats, DecodeBudgetCountsEveryCopy)
{
    const QByteArray gif = QByteArray::fromBase64("R0lGODlhCP8ACPEAAAAAACcAAAD/AAD/ACwIAAAjwoERB0YFADs=");
    ASSERT_EQ(gif.size(), 38);
    ASSERT_TRUE(BitmapSizeAllowed(65288, 2048));
    TBitmap32 b;
    mark(b);
    EXPECT_FALSE(LoadGraphicFromBytes(gif, QStringLiteral("gif"), b));
    EXPECT_TRUE(isMarked(b));

    struct Case {
        std::int64_t width, height;
        int bytesPerPixel;
        bool allowed;
    } cases[] = {
        {65288, 2048, 4, true},   // read straight into the bitmap
        {65288, 2048, 8, false},  // a reader's picture besides
        {8192, 8192, 8, true},    {8193, 8192, 8, false},
        {1, 1, 12, true},         {100000, 1, 4, false}, // a side beyond the limit
    };
    for (const Case &c : cases)
        EXPECT_EQ(PictureDecodeAllowed(c.width, c.height, c.bytesPerPixel), c.allowed)
            << c.width << " x " << c.height << " x " << c.bytesPerPixel;
}
