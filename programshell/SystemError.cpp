/*
 * Decodes the C library's text for errorCode from the local 8-bit encoding and appends it to the
 * caller's message.
 */
#include "programshell/SystemError.h"

#include "ui/dialogs/MessageBox.h"

#include <cstring>

namespace lumivox {

void ShowSystemError(const QString &msg, int errorCode)
{
    QString text = msg;
    if (!text.isEmpty())
        text += QStringLiteral("\r\n\r\n");
    text += QString::fromLocal8Bit(std::strerror(errorCode));
    ShowMessageBox(text);
}

} // namespace lumivox
