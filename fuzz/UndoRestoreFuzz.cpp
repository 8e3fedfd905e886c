// Replays any input as an undo file of each step kind on a show with a
// collection. A damaged input must fail without a crash, a hang, a leak or
// an unbounded allocation, and leave every object at its index in a list
// that names it; an input that is not a whole undo file changes nothing.
//
// Run with a scratch corpus first and the golden files as seeds:
//   UndoRestoreFuzz corpus/ fuzz/corpus/undo_restore -rss_limit_mb=512
#include "core/object/ClassRegistry.h"
#include "core/object/Units.h"
#include "core/stream/VQFStream.h"
#include "slideshow/document/SlideShow.h"
#include "slideshow/objects/SlideShowObject.h"
#include "slideshow/objects/SlideShowObjectList.h"
#include "fuzz/SlideShowFuzzObjects.h"
#include "slideshow/undo/SlideShowUndoList.h"
#include "slideshow/undo/SlideShowUndoStep.h"

#include <QByteArray>
#include <QFile>
#include <QLoggingCategory>

#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace lumivox;
using namespace lumivox::fuzz;

namespace {

// Whether the header promises exactly the input's size, read as the
// container reads it: a header of version 65537 or older gives the length
// in its 32-bit field (sign-extended), a newer one in its 64-bit field.
bool wholeFile(const std::uint8_t *data, std::size_t size)
{
    if (size < 32 || std::memcmp(data, "VLMF", 4) != 0) return false;
    std::int32_t size32 = 0;
    std::uint32_t version = 0;
    std::int64_t size64 = 0;
    std::memcpy(&size32, data + 4, 4);
    std::memcpy(&version, data + 8, 4);
    std::memcpy(&size64, data + 24, 8);
    if (version <= LastSize32Version) size64 = size32;
    return size64 == std::int64_t(size);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("lumivox.*=false"));
    initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > (1 << 20) || g_root.isEmpty()) return 0;
    const QString name = QString::fromLocal8Bit(g_root) + QStringLiteral("/input.nvu");
    OwnedPtr<TSlideShow> show(create<TSlideShow>());
    fill(show.get());
    for (int kind = 0; kind <= 4; ++kind) {
        {
            QFile f(name);
            check(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            check(f.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size));
        }
        const QByteArray before = dump(show->Objects);
        std::unique_ptr<TSlideShowUndoStep> step = NewUndoStep(kind);
        step->StepFileName = name;
        const bool ok = step->Restore(show.get());
        step.reset(); // deletes the file
        check(!QFile::exists(name));
        consistent(show->Objects, 0);
        if (!wholeFile(data, size)) check(!ok && dump(show->Objects) == before);
    }
    return 0;
}
