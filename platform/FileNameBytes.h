#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringList>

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

// True when name holds a byte that is not UTF-8 (an escape of
// fileNameFromBytes): Qt's own file classes cannot reach such a file, and
// its folder listings leave it out.
bool holdsNameBytes(const QString &name);

// What a name (as fileNameFromBytes reads it) names: nothing, a folder, a
// regular file (with its size and the time of its last change) or
// something else. Symbolic links are followed.
struct FileNameInfo {
    bool exists = false;
    bool isDir = false;
    bool isFile = false;
    qint64 size = 0;
    QDateTime modified;
};
FileNameInfo fileNameInfo(const QString &name);

// The program's command line, each argument read from its bytes as above:
// the arguments of QCoreApplication::arguments() (Qt's own options taken
// out) while an application object exists, else every argument. Qt reads
// arguments as UTF-8 and so loses every byte of a file name that is not.
QStringList programArguments();

} // namespace lumivox
