#include "platform/crash/CrashReportFile.h"

#include "platform/PlatformLog.h"
#include "platform/SaveFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace lumivox::platform {

namespace {

const QByteArray ReportStart("--- report ---\n");

// Where the reports of content that fit into limit begin: the first report
// start (at a line's start) from which the rest fits, else the last one,
// else (no report starts) the newest limit bytes.
qsizetype keptFrom(const QByteArray &content, qint64 limit)
{
    if (content.size() <= limit) return 0;
    qsizetype keep = -1, last = -1;
    for (qsizetype at = content.indexOf(ReportStart); at >= 0; at = content.indexOf(ReportStart, at + 1)) {
        if (at > 0 && content[at - 1] != '\n') continue;
        last = at;
        if (keep < 0 && content.size() - at <= limit) keep = at;
    }
    if (keep < 0) keep = last;
    if (keep < 0) keep = content.size() - qsizetype(limit);
    return keep;
}

bool replaceWith(const QString &file, QByteArrayView content)
{
    SaveFile out(file);
    return out.open() && out.setPermissions(0600) && out.write(content) && out.commit();
}

} // namespace

QString CrashReportLockFile(const QString &file) { return file + QStringLiteral(".lock"); }

CrashReportFileLock::CrashReportFileLock(const QString &file)
{
    fd_ = ::open(QFile::encodeName(CrashReportLockFile(file)).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return; // no folder, or a read-only one: nothing is written there anyway
    for (int i = 0; i < 1000; ++i) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
        if (errno != EWOULDBLOCK && errno != EINTR) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    qCWarning(lcPlatform) << "the report file" << file << "stays locked by another process; writing without the lock";
}

CrashReportFileLock::~CrashReportFileLock()
{
    if (fd_ >= 0) ::close(fd_);
}

bool TrimCrashReportFile(const QString &file, qint64 limit)
{
    if (QFileInfo(file).size() <= limit) return true; // also no file: nothing to trim
    const CrashReportFileLock lock(file);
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
    return replaceWith(file, QByteArrayView(tail).sliced(keptFrom(tail, limit)));
}

bool ReplaceCrashReport(const QString &file, const QByteArray &raw, const QByteArray &completed, qint64 limit)
{
    const CrashReportFileLock lock(file);
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        qCWarning(lcPlatform) << "the crash report could not be read back from" << file << ":" << in.errorString();
        return false;
    }
    const QByteArray all = in.readAll();
    in.close();
    qsizetype at = raw.isEmpty() ? -1 : all.lastIndexOf(raw);
    while (at > 0 && all[at - 1] != '\n') at = all.lastIndexOf(raw, at - 1);
    if (at < 0) {
        qCWarning(lcPlatform) << "the crash report is not in" << file;
        return false;
    }
    const QByteArray done = all.left(at) + completed + all.mid(at + raw.size());
    return replaceWith(file, QByteArrayView(done).sliced(std::min(keptFrom(done, limit), at)));
}

} // namespace lumivox::platform
