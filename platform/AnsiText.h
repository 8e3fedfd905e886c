#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace lumivox {

// The system's "ANSI" texts in stored files: written as UTF-8, read as UTF-8
// when the bytes are valid UTF-8 and as Windows-1252 otherwise, so that
// files from the code-page era still read correctly.
QByteArray EncodeAnsiText(const QString &text);
QString DecodeAnsiText(QByteArrayView bytes);

} // namespace lumivox
