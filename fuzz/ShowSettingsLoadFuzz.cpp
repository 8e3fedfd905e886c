// Loads any input as the stored show settings and as the show's
// descriptive texts. A damaged input must give a failed load, never a
// crash, a hang or a leak; settings that load must save again, and what
// they save must load to settings that save the same bytes.
//
//   ShowSettingsLoadFuzz corpus/ fuzz/corpus/show_settings_load
#include "core/object/ClassRegistry.h"
#include "core/stream/VQFStream.h"
#include "slideshow/document/SlideShowInfoProperties.h"
#include "slideshow/document/SlideShowProperties.h"
#include "slideshow/transitions/TransitionPlugin.h"

#include <QLoggingCategory>

#include <cstdint>
#include <cstdlib>

using namespace lumivox;

namespace {

void check(bool ok)
{
    if (!ok) std::abort();
}

QByteArray bytesOf(TMemoryStream &m)
{
    return QByteArray(static_cast<const char *>(m.Memory()), qsizetype(m.GetSize()));
}

template <class Settings>
void load(const std::uint8_t *data, std::size_t size)
{
    constexpr std::int32_t id = VQFFormat::SlideShow;
    constexpr std::int32_t version = VQFFormat::SlideShowVersion;
    TMemoryStream m;
    if (size > 0) m.WriteBuffer(data, std::int32_t(size));
    m.SetPosition(0);
    OwnedPtr<Settings> settings(create<Settings>());
    if (!settings->LoadFromStream(&m, id, version)) return;
    TMemoryStream saved;
    check(settings->SaveToStream(&saved, id, version));
    saved.SetPosition(0);
    OwnedPtr<Settings> again(create<Settings>());
    check(again->LoadFromStream(&saved, id, version));
    TMemoryStream savedAgain;
    check(again->SaveToStream(&savedAgain, id, version));
    check(bytesOf(saved) == bytesOf(savedAgain));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("lumivox.*=false"));
    // A transition known by name, as in a program that has it.
    RegisterClass(TRandomTransitionPlugin::staticClass());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > (1 << 20)) return 0;
    load<TSlideShowProperties>(data, size);
    load<TSlideShowInfoProperties>(data, size);
    return 0;
}
