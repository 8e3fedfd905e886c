#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace lumivox {

// A Linux file name is bytes, not text. These two turn such a name into a
// QString and back without loss: valid UTF-8 reads as text, and every byte
// that is not part of valid UTF-8 stands as one lone surrogate U+DC80 …
// U+DCFF (as Python's "surrogateescape" does), which fileNameToBytes turns
// back into that byte. Every file tool that lists names and hands them on
// (to delete, copy or list them) goes through them, so a name that is not
// UTF-8 is still found again.
QString fileNameFromBytes(QByteArrayView bytes);
QByteArray fileNameToBytes(const QString &name);

} // namespace lumivox
