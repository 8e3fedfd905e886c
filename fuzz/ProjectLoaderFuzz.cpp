// Feeds any bytes to the project loader as a project file: the load must
// end without crash, hang or huge allocation, and whatever loads must save
// and load again into the same bytes.
#include "core/object/ChangeNotifier.h"
#include "core/stream/Stream.h"
#include "core/object/Units.h"
#include "core/stream/VQFStream.h"
#include "project/MenuProject.h"

#include <QLoggingCategory>

#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace lumivox;

namespace {

void check(bool ok)
{
    if (!ok) std::abort();
}

struct ProjectDeleter {
    void operator()(TMenuProject *p) const { p->free(); }
};
using Project = std::unique_ptr<TMenuProject, ProjectDeleter>;

// Loads a container from memory as LoadFromFile does: a bad header is a
// failed load.
bool load(TMenuProject &project, const void *data, std::size_t size)
{
    TMemoryStream m;
    m.WriteBuffer(data, std::int32_t(size));
    m.SetPosition(0);
    try {
        TVQFStream *s = create<TVQFStream>(&m, VQFMode::Read);
        const bool ok = project.LoadFromStream(s);
        s->free();
        return ok;
    } catch (const Exception &) {
        return false;
    }
}

QByteArray save(TMenuProject &project)
{
    TMemoryStream m;
    TVQFStream *s = create<TVQFStream>(&m, VQFMode::Create);
    check(project.SaveToStream(s));
    s->free();
    return QByteArray(static_cast<const char *>(m.Memory()), qsizetype(m.GetSize()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("lumivox.*=false"));
    static UnitList units;
    units.append(coreUnits());
    units.initialize();
    GetInterfaceFactory()->RegisterCreator(IChangeNotifier::iid, make<TIChangeNotifierCreator>(), thisModuleHandle());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > 1 << 20) return 0;
    const Project project(create<TMenuProject>());
    if (!load(*project, data, size)) return 0;
    check(!project->GetModified());

    const QByteArray first = save(*project);
    const Project again(create<TMenuProject>());
    check(load(*again, first.constData(), std::size_t(first.size())));
    check(save(*again) == first);
    return 0;
}
