#pragma once

#include <QString>

namespace lumivox {

// Mask lists and line lists: items separated by CR LF. The number of
// pairs, plus one when anything is left once the pairs are removed (so ""
// has 0 items, "a\r\nb" 2, "a\r\n" 2 with an empty second item).
int CountCRLFItems(const QString &text);
// The text between the index-th pair (or the start) and the next pair (or
// the end); empty past the last item.
QString GetCRLFItem(const QString &text, int index);

} // namespace lumivox
