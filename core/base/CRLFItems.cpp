/*
 * Counts and extracts CR LF separated items by scanning the text from its start.
 */
#include "core/base/CRLFItems.h"

namespace lumivox {

namespace {
const QLatin1String CRLF("\r\n");
}

int CountCRLFItems(const QString &text)
{
    const int pairs = int(text.count(CRLF));
    const bool rest = text.size() > qsizetype(pairs) * 2;
    return pairs + (rest ? 1 : 0);
}

QString GetCRLFItem(const QString &text, int index)
{
    if (index < 0) return {};
    qsizetype start = 0;
    for (int i = 0; i < index; ++i) {
        const qsizetype p = text.indexOf(CRLF, start);
        if (p < 0) return {};
        start = p + 2;
    }
    const qsizetype end = text.indexOf(CRLF, start);
    // A length of -1 makes mid() take the rest of the text, which is the last item.
    return text.mid(start, end < 0 ? -1 : end - start);
}

} // namespace lumivox
