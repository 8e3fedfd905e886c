// Feeds any bytes to the picture reader under each of the five formats'
// extensions (BMP, PNG, GIF, JPEG, TIFF), as a picture file of a show or a
// menu reaches it. A damaged input must fail without a crash, a hang or an
// allocation beyond the decode budget; a picture that loads has a size the
// bitmaps allow and leaves a bitmap that loaded before untouched when it
// fails.
//
//   PictureLoadFuzz corpus/ fuzz/corpus/picture_load -rss_limit_mb=2048
#include "core/object/Units.h"
#include "graphics/Bitmap32.h"
#include "graphics/GraphicFormats.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>

#include <cstdint>
#include <cstdlib>

using namespace lumivox;

namespace {

void check(bool ok)
{
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("lumivox.*=false"));
    static UnitList units;
    units.append(coreUnits());
    units.initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > (1 << 20)) return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const char *extension : {"bmp", "png", "gif", "jpg", "tif"}) {
        TBitmap32 bitmap;
        bitmap.SetSize(3, 2);
        bitmap.Clear(0x12345678);
        bool loaded = false;
        try {
            loaded = LoadGraphicFromBytes(bytes, QString::fromLatin1(extension), bitmap);
        } catch (const EInvalidGraphic &) {
            // libtiff missing: no finding.
            continue;
        }
        if (loaded) {
            check(!bitmap.Empty() && BitmapSizeAllowed(bitmap.Width(), bitmap.Height()));
        } else {
            check(bitmap.Width() == 3 && bitmap.Height() == 2 && bitmap.Bits()[5] == 0x12345678);
        }
    }
    return 0;
}
