// Loads any input as the stored settings of a player. A damaged input must
// give a failed load that leaves the defaults as they were, never a crash,
// a hang or a leak; settings that load must save again, and what they save
// must load to settings that save the same bytes.
//
//   PlayerPropertiesLoadFuzz corpus/ fuzz/corpus/player_properties_load
#include "core/stream/VQFStream.h"
#include "slideshow/player/SlideShowPlayerProperties.h"

#include <QLoggingCategory>

#include <cstdint>
#include <cstdlib>

using namespace lumivox;

namespace {

constexpr std::int32_t FormatId = VQFFormat::SlideShow;
constexpr std::int32_t FormatVersion = VQFFormat::SlideShowVersion;

void check(bool ok)
{
    if (!ok) std::abort();
}

QByteArray savedBytes(TSlideShowPlayerProperties &settings)
{
    TMemoryStream m;
    check(settings.SaveToStream(&m, FormatId, FormatVersion));
    return QByteArray(static_cast<const char *>(m.Memory()), qsizetype(m.GetSize()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("lumivox.*=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > (1 << 20)) return 0;
    TMemoryStream m;
    if (size > 0) m.WriteBuffer(data, std::int32_t(size));
    m.SetPosition(0);
    OwnedPtr<TSlideShowPlayerProperties> settings(create<TSlideShowPlayerProperties>());
    OwnedPtr<TSlideShowPlayerProperties> defaults(create<TSlideShowPlayerProperties>());
    if (!settings->LoadFromStream(&m, FormatId, FormatVersion)) {
        check(savedBytes(*settings) == savedBytes(*defaults));
        return 0;
    }
    const QByteArray saved = savedBytes(*settings);
    TMemoryStream again;
    again.WriteBuffer(saved.constData(), std::int32_t(saved.size()));
    again.SetPosition(0);
    OwnedPtr<TSlideShowPlayerProperties> reloaded(create<TSlideShowPlayerProperties>());
    check(reloaded->LoadFromStream(&again, FormatId, FormatVersion));
    check(savedBytes(*reloaded) == saved);
    return 0;
}
