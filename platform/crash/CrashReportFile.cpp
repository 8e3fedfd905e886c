#include "platform/crash/CrashReportFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace lumivox::platform {

namespace {

const QByteArray ReportStart("--- report ---\n");

} // namespace

bool TrimCrashReportFile(const QString &file, qint64 limit)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return true; // no file, nothing to trim
    const qint64 size = in.size();
    if (size <= limit) return true;
    // Only the tail can hold what is kept; the newest report alone may be
    // larger than the limit, so a little more is read to find its start.
    const qint64 window = std::min(size, limit * 8);
    if (!in.seek(size - window)) return false;
    const QByteArray tail = in.read(window);
    in.close();
    if (tail.size() != window) return false;
    // The first report start (at a line's start) from which the rest fits;
    // else the last one in the window.
    qsizetype keepFrom = -1, last = -1;
    for (qsizetype at = tail.indexOf(ReportStart); at >= 0; at = tail.indexOf(ReportStart, at + 1)) {
        if (at > 0 && tail[at - 1] != '\n') continue;
        last = at;
        if (keepFrom < 0 && window - at <= limit) keepFrom = at;
    }
    if (keepFrom < 0) keepFrom = last;
    if (keepFrom < 0) keepFrom = window - limit; // no report starts: the newest bytes
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return false;
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    out.write(tail.constData() + keepFrom, window - keepFrom);
    return out.commit();
}

} // namespace lumivox::platform
