#pragma once

#include <QString>

namespace lumivox {

// Shows a plain message box with Msg, then (when Msg is not empty) a blank
// line, then the system's text for the error number.
void ShowSystemError(const QString &msg, int errorCode);

} // namespace lumivox
