// Loads any input as a play-list file and as music settings (of current
// and of older shows). A damaged input must give a failed load, never a
// crash, a hang or a leak. Music settings that load must save again, and
// what they save must load to settings that save the same bytes.
//
// Run with a scratch corpus first and the golden files as seeds:
//   PlayListLoadFuzz corpus/ fuzz/corpus/playlist_load
#include "core/object/ClassRegistry.h"
#include "core/stream/VQFStream.h"
#include "slideshow/curves/TimeToValue.h"
#include "slideshow/music/MusicPlayList.h"
#include "slideshow/music/MusicProperties.h"

#include <QLoggingCategory>

#include <cstdint>
#include <cstdlib>

using namespace lumivox;

namespace {

void check(bool ok)
{
    if (!ok) std::abort();
}

void fill(TMemoryStream &m, const void *data, std::size_t size)
{
    if (size > 0) m.WriteBuffer(data, std::int32_t(size));
    m.SetPosition(0);
}

QByteArray bytesOf(TMemoryStream &m)
{
    return QByteArray(static_cast<const char *>(m.Memory()), qsizetype(m.GetSize()));
}

void loadPlayListFile(const std::uint8_t *data, std::size_t size)
{
    TMemoryStream m;
    fill(m, data, size);
    OwnedPtr<TMusicPlayList> list(create<TMusicPlayList>());
    try {
        OwnedPtr<TVQFStream> stream(create<TVQFStream>(&m, VQFMode::Read));
        list->LoadFromVQFStream(stream.get());
    } catch (...) {
        // Not a container at all: refused at the header.
    }
    list->TotalDuration();
}

void loadMusicSettings(const std::uint8_t *data, std::size_t size, std::int32_t version)
{
    TMemoryStream m;
    fill(m, data, size);
    OwnedPtr<TMusicProperties> music(create<TMusicProperties>());
    if (!music->LoadFromStream(&m, VQFFormat::SlideShow, version)) return;
    music->IsMusicActive();
    music->PlayList->TotalDuration();
    TMemoryStream saved;
    check(music->SaveToStream(&saved, VQFFormat::SlideShow, VQFFormat::SlideShowVersion));
    saved.SetPosition(0);
    OwnedPtr<TMusicProperties> again(create<TMusicProperties>());
    check(again->LoadFromStream(&saved, VQFFormat::SlideShow, VQFFormat::SlideShowVersion));
    TMemoryStream savedAgain;
    check(again->SaveToStream(&savedAgain, VQFFormat::SlideShow, VQFFormat::SlideShowVersion));
    check(bytesOf(saved) == bytesOf(savedAgain));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("lumivox.*=false"));
    RegisterClass(TTimeIntegerValue::staticClass());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > (1 << 20)) return 0;
    loadPlayListFile(data, size);
    loadMusicSettings(data, size, VQFFormat::SlideShowVersion);
    loadMusicSettings(data, size, 771);
    return 0;
}
