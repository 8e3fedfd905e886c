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

} // namespace lumivox
