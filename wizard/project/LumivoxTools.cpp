#include "LumivoxTools.h"

#include "ui/MessageBox.h"

#include <cstring>

namespace lumivox {

QString TrimBoth(const QString &s)
{
    qsizetype end = s.size();
    while (end > 0 && s.at(end - 1).unicode() <= 32)
        --end;
    qsizetype begin = 0;
    while (begin < end && s.at(begin).unicode() <= 32)
        ++begin;
    return s.mid(begin, end - begin);
}

bool IsNotBlank(const QString &s)
{
    return !TrimBoth(s).isEmpty();
}

void ShowSystemError(const QString &msg, int errorCode)
{
    QString text = msg;
    if (!text.isEmpty())
        text += QStringLiteral("\r\n\r\n");
    text += QString::fromLocal8Bit(std::strerror(errorCode));
    ShowMessageBox(text);
}

} // namespace lumivox
