#pragma once
// The number of shared libraries mapped into this process (distinct ".so"
// files in /proc/self/maps), printed by both sides of the start-up benchmark
// at their first paint.
#include <QFile>
#include <QSet>

inline int MappedLibraryCount()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return -1;
    QSet<QByteArray> files;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const qsizetype slash = line.indexOf('/');
        if (slash < 0) continue;
        const QByteArray path = line.mid(slash);
        if (path.contains(".so")) files.insert(path);
    }
    return int(files.size());
}
