// Feeds any bytes to the reader of pictures shown small (the menu's icon
// that a disc's "autorun.inf" names, the project page's preview), as a file
// under each name it tells formats by: its own icon parser (bitmap and PNG
// entries), drawings, the scaled PNG decoder and the image readers. A
// damaged input must fail without a crash, a hang or an allocation beyond
// the decode budget; a picture that is read fits the bounds it was read
// for, and one the budget refuses is not shown.
//
//   ScaledPictureFuzz corpus/ fuzz/corpus/picture_scaled -rss_limit_mb=2048
#include "core/object/Units.h"
#include "graphics/ScaledPicture.h"

#include "fuzz/FuzzScratch.h"

#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>

using namespace lumivox;

namespace {

void check(bool ok)
{
    if (!ok) std::abort();
}

QString folder;

// The names the reader tells formats by: a PNG is known by its bytes under
// any name, the others by the extension.
constexpr const char *Extensions[] = {"png", "ico", "svg", "svgz", "bmp", "gif", "jpg", "tif"};

// Bounds of the callers' kind: square icons of two sizes, and a preview
// that is wider than high.
const QSize ShownSizes[] = {QSize(32, 32), QSize(256, 256), QSize(60, 20)};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    QLoggingCategory::setFilterRules(QStringLiteral("lumivox.*=false"));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Drawings with text need the font database of a GUI application.
    static QGuiApplication app(*argc, *argv);
    static UnitList units;
    units.append(coreUnits());
    units.initialize();
    folder = QString::fromStdString(fuzz::scratchFolder("lvscaledpicturefuzz"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > (1 << 20)) return 0;
    const QSize bounds = ShownSizes[size % std::size(ShownSizes)];
    for (const char *extension : Extensions) {
        const QString file = folder + QStringLiteral("/picture.") + QLatin1String(extension);
        {
            QFile out(file);
            check(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            check(out.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size));
        }
        TPictureRefusal refusal;
        const QImage image = ReadPictureScaled(file, bounds, &refusal);
        if (refusal.Refused()) check(image.isNull());
        if (!image.isNull())
            check(image.width() >= 1 && image.height() >= 1 && image.width() <= bounds.width() &&
                  image.height() <= bounds.height());
    }
    return 0;
}
