#pragma once

#include <QByteArray>
#include <QString>

namespace lumivox::platform {

// The report file keeps the newest reports up to this size; the newest one
// stays whatever its size.
inline constexpr qint64 CrashReportFileLimit = 1024 * 1024;

// The file beside a report file whose lock (flock) every writer of the
// report file holds: the crash handler while it appends, the dialog while
// it completes, the trimming while it cuts. The report file itself is
// replaced by renaming, so a lock on it would not hold.
QString CrashReportLockFile(const QString &file);

// Holds the report file's lock for its lifetime. A holder that does not let
// go within seconds is not waited for: a report is written without the lock
// rather than not at all.
class CrashReportFileLock {
public:
    explicit CrashReportFileLock(const QString &file);
    ~CrashReportFileLock();
    CrashReportFileLock(const CrashReportFileLock &) = delete;
    CrashReportFileLock &operator=(const CrashReportFileLock &) = delete;

private:
    int fd_ = -1;
};

// Cuts the oldest reports ("--- report ---" lines begin them) off the report
// file when it is larger than limit, keeping the newest ones that fit (at
// least the newest one). The file is replaced through a checked temporary
// file (mode 0600), so a failure leaves it as it was. True when the file is
// within the limit afterwards or was left alone for good reason.
bool TrimCrashReportFile(const QString &file, qint64 limit = CrashReportFileLimit);

// Replaces one report in the report file, found by its raw text as the
// crashed process wrote it (the last one of that text), with its completed
// text, and cuts the oldest reports before it when the file grows past
// limit. Nothing else in the file changes, also when other processes added
// reports meanwhile. False (logged) when the raw report is not in the file
// or the file cannot be replaced; the file then stays as it was.
bool ReplaceCrashReport(const QString &file, const QByteArray &raw, const QByteArray &completed,
                        qint64 limit = CrashReportFileLimit);

} // namespace lumivox::platform
