#include "graphics/GraphicFormats.h"

#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

using namespace lumivox;

namespace {

QByteArray tiffFixture()
{
    QFile f(QStringLiteral(LUMIVOX_TEST_DATA "/images/small.tif"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// libtiff is opened at the first TIFF picture. When the dynamic loader
// finds a broken "libtiff.so.6" first (this test runs itself again with
// such a file on its library path), the picture fails like a damaged one:
// the bitmap keeps its content, and the graphics log names the failure in
// German with the library and the loader's reason.
TEST(TiffLibrary, UnloadableLibraryIsReportedInGerman)
{
    const QByteArray data = tiffFixture();
    ASSERT_FALSE(data.isEmpty());
    if (qEnvironmentVariableIsSet("LUMIVOX_TEST_BROKEN_TIFF")) {
        TBitmap32 bitmap;
        bitmap.SetSize(3, 2);
        bitmap.Clear(0x12345678);
        EXPECT_FALSE(LoadGraphicFromBytes(data, QStringLiteral("tif"), bitmap));
        EXPECT_EQ(bitmap.Width(), 3);
        EXPECT_EQ(bitmap.GetPixel(2, 1), 0x12345678u);
        return;
    }
    // In this process the library loads and the picture is read.
    TBitmap32 bitmap;
    EXPECT_TRUE(LoadGraphicFromBytes(data, QStringLiteral("tif"), bitmap));
    EXPECT_GT(bitmap.Width(), 0);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile broken(dir.filePath(QStringLiteral("libtiff.so.6")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a shared object\n");
    broken.close();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LUMIVOX_TEST_BROKEN_TIFF"), QStringLiteral("1"));
    env.insert(QStringLiteral("LD_LIBRARY_PATH"), dir.path());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
                {QStringLiteral("--gtest_filter=TiffLibrary.UnloadableLibraryIsReportedInGerman")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << output.constData();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.constData();
    const QString log = QString::fromUtf8(output);
    EXPECT_TRUE(log.contains(QStringLiteral("TIFF-Bilder können nicht gelesen werden: Die Bibliothek \"libtiff.so.6\" "
                                            "konnte nicht geladen werden (")))
        << output.constData();
    EXPECT_TRUE(log.contains(QStringLiteral("file too short). Bitte installieren Sie libtiff (Paket \"libtiff6\").")))
        << output.constData();
}
