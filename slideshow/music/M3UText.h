#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace lumivox {

// The text of M3U play lists, apart from files.

// The file names that the lines of an M3U text name, in order. The text is
// read as UTF-8 when valid, else as Windows-1252; lines end with CR LF, LF
// or CR. White space at either end of a line is dropped first. Blank lines,
// tags ("#EXT…") and comments (any line beginning with "#") name nothing;
// every other line names an entry, also a short one. A
// line with a web address or file URL ("scheme://…") or an absolute path
// stays as it is; any other line is prefixed with base (the list's folder
// with its trailing "/", or empty).
QStringList ReadM3UEntries(QByteArrayView text, const QString &base);

// The folder part of a file name with its trailing "/" ("" when it has none).
QString M3UBaseOf(const QString &fileName);

// The lines of an M3U list saved as listFileName, in UTF-8 with CR LF:
// "#EXTM3U", then each file name relative to the list's folder. A file
// below a folder that it shares with the list gets a relative name ("Rock/…",
// "../…"); a file that shares no folder but the root with the list keeps its
// absolute name; web addresses and relative names are written as they are.
QByteArray WriteM3UText(const QStringList &fileNames, const QString &listFileName);

} // namespace lumivox
