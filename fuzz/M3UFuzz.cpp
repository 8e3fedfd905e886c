// Reads any input as the text of an M3U list, writes the entries as a list
// again and reads that. Nothing may crash or hang; no entry holds a line
// end; the written list starts with its header and yields no more entries
// than were written.
//
//   M3UFuzz corpus/ fuzz/corpus/m3u
#include "slideshow/music/M3UText.h"

#include <cstdint>
#include <cstdlib>

using namespace lumivox;

namespace {
void check(bool ok)
{
    if (!ok) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > (1 << 20)) return 0;
    const QString base = QStringLiteral("/musik/listen/");
    const QStringList entries =
        ReadM3UEntries(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)), base);
    for (const QString &entry : entries) check(!entry.contains(u'\r') && !entry.contains(u'\n'));
    const QByteArray text = WriteM3UText(entries, base + QStringLiteral("neu.m3u"));
    check(text.startsWith("#EXTM3U\r\n"));
    check(ReadM3UEntries(text, base).size() <= entries.size());
    return 0;
}
