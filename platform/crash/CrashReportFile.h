#pragma once

#include <QString>

namespace lumivox::platform {

// The report file keeps the newest reports up to this size; the newest one
// stays whatever its size.
inline constexpr qint64 CrashReportFileLimit = 1024 * 1024;

// Cuts the oldest reports ("--- report ---" lines begin them) off the report
// file when it is larger than limit, keeping the newest ones that fit (at
// least the newest one). The file is replaced by a copy (mode 0600) renamed
// over it, so a failure leaves it as it was. True when the file is within the
// limit afterwards or was left alone for good reason.
bool TrimCrashReportFile(const QString &file, qint64 limit = CrashReportFileLimit);

} // namespace lumivox::platform
