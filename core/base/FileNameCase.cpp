/*
 * Walks the relative path element by element and lists a folder only when the element as written
 * does not exist in it.
 */
#include "core/base/FileNameCase.h"

#include <QDir>
#include <QFileInfo>

namespace lumivox {

QString ResolveFileNameCase(const QString &folder, const QString &relativePath)
{
    QString current = folder;
    if (!current.isEmpty() && !current.endsWith(QLatin1Char('/'))) current += QLatin1Char('/');
    const QStringList parts = relativePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        QString found = part;
        if (!QFileInfo::exists(current + part)) {
            const QStringList entries =
                QDir(current.isEmpty() ? QStringLiteral(".") : current)
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            QStringList matches;
            for (const QString &e : entries)
                if (e.compare(part, Qt::CaseInsensitive) == 0) matches << e;
            // None or several candidates decide nothing. With "Pics/a.png" and both "pics" and
            // "PICS" in the folder, the answer is folder + "Pics/a.png".
            if (matches.size() != 1) return current + parts.mid(i).join(QLatin1Char('/'));
            found = matches.first();
        }
        current += found;
        if (i + 1 < parts.size()) current += QLatin1Char('/');
    }
    return current;
}

} // namespace lumivox
