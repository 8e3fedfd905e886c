#pragma once

#include <QString>

namespace lumivox {

// S without leading and trailing characters of code 32 or below.
QString TrimBoth(const QString &s);
// True when TrimBoth(s) is not empty.
bool IsNotBlank(const QString &s);
// Shows a plain message box with Msg, then (when Msg is not empty) a blank
// line, then the system's text for the error number.
void ShowSystemError(const QString &msg, int errorCode);

// The file called name in folder (which ends with a delimiter): a Windows
// name meets a case-sensitive file system, so the exact name is taken when
// it exists, else the first entry of the folder (in name order) that
// matches without regard to case, else the exact name.
QString FindFileNoCase(const QString &folder, const QString &name);

} // namespace lumivox
