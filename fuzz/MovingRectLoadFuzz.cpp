// Loads any input as the stored data of the moving rectangle of the
// player's developer tool: its playable data, then its place, size, speed
// and colour. A damaged input must give a failed load, never a crash, a
// hang or a leak. An input that loads must save again; what it saves must
// load to an object that saves the same bytes, and so must a copy. Where
// the loaded rectangle stands at any time on any picture is checked as the
// player draws it: its stored size, inside the picture whenever it fits.
//
// Run with a scratch corpus first and the seeds:
//   MovingRectLoadFuzz corpus/ fuzz/corpus/moving_rect_load
#include "core/object/Units.h"
#include "core/stream/Stream.h"
#include "slideshow/player/MovingRectSlideShowObject.h"

#include <QByteArray>
#include <QLoggingCategory>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

using namespace lumivox;

namespace {

void check(bool ok, int line = __builtin_LINE())
{
    if (ok) return;
    std::fprintf(stderr, "MovingRectLoadFuzz: check in line %d failed\n", line);
    std::abort();
}

QByteArray saved(TSlideShowObject *obj)
{
    TMemoryStream m;
    check(obj->SaveToStream(&m));
    return QByteArray(static_cast<const char *>(m.Memory()), qsizetype(m.GetSize()));
}

bool load(TSlideShowObject *obj, const void *data, std::size_t size)
{
    TMemoryStream m;
    if (size > 0) m.WriteBuffer(data, std::int32_t(size));
    m.SetPosition(0);
    return obj->LoadFromStream(&m);
}

// One axis of a rectangle on a picture: the stored extent, and inside the
// picture when it fits, else at 0.
void checkAxis(std::int64_t from, std::int64_t to, std::int32_t extent, int picture)
{
    check(to - from == extent);
    if (extent <= picture)
        check(from >= 0 && to <= picture);
    else
        check(from == 0);
}

// Picture sizes, as width and height.
constexpr std::pair<int, int> Pictures[] = {{320, 200}, {640, 480}, {1, 1}, {0, 0}};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("lumivox.*=false"));
    static UnitList units;
    units.append(coreUnits());
    units.initialize();
    // Finalised at exit before the statics made in their initialisation go.
    std::atexit([] { units.finalize(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > (1 << 20)) return 0;
    OwnedPtr<TMovingRectSlideShowObject> obj(create<TMovingRectSlideShowObject>());
    if (!load(obj.get(), data, size)) return 0;

    const QByteArray first = saved(obj.get());
    OwnedPtr<TMovingRectSlideShowObject> again(create<TMovingRectSlideShowObject>());
    check(load(again.get(), first.constData(), std::size_t(first.size())));
    check(saved(again.get()) == first);
    // A copy has an identity of its own and everything else of the original.
    OwnedPtr<TSlideShowObject> copy(obj->Clone());
    check(bool(copy));
    copy->ObjectID = obj->ObjectID;
    check(saved(copy.get()) == first);

    check(obj->Width >= 0 && obj->Height >= 0);
    for (const std::int32_t elapsed : {0, 40, 999, 1000, 86400000, INT32_MAX})
        for (const auto &[width, height] : Pictures) {
            const TRect r = obj->RectAt(elapsed, width, height);
            checkAxis(r.Left, r.Right, obj->Width, width);
            checkAxis(r.Top, r.Bottom, obj->Height, height);
        }
    return 0;
}
