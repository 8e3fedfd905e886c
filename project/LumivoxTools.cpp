#include "project/LumivoxTools.h"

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

QString UnescapeURLChars(const QString &s)
{
    static const QString table = QStringLiteral(" öäüâôûîáóúíàòùìßÄÜÖÂÔÛÎÁÓÚÍÀÒÙÌ#!*<>?%");
    QString result = s;
    for (const QChar c : table) {
        const QString escape = QLatin1Char('%') + QStringLiteral("%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        result.replace(escape, QString(c));
    }
    return result;
}

QString QuoteString(const QString &s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

} // namespace lumivox
