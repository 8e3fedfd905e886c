/*
 * Stateless helpers for trimming, quoting and unescaping text, finding files and showing system
 * errors.
 */
#include "LumivoxTools.h"

#include "ui/MessageBox.h"

#include <QDir>
#include <QFileInfo>
#include <cstring>

namespace lumivox {

QString TrimBoth(const QString &s)
{
    qsizetype end = s.size();
    while (end > 0 && s.at(end - 1).unicode() <= 32)
        --end;
    // Stopping at end keeps an all-blank string in range: for three spaces both indexes are 0 and
    // the result is empty.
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
    // strerror expects an errno value.
    text += QString::fromLocal8Bit(std::strerror(errorCode));
    ShowMessageBox(text);
}

QString FindFileNoCase(const QString &folder, const QString &name)
{
    const QString exact = folder + name;
    // An empty name returns the folder itself, without listing it.
    if (QFileInfo::exists(exact) || name.isEmpty()) return exact;
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return folder + entry;
    return exact;
}

QString UnescapeURLChars(const QString &s)
{
    // The percent sign must stay last: "%2523" then ends as "%23", whereas decoding it first would
    // go on to "#".
    static const QString table = QStringLiteral(" öäüâôûîáóúíàòùìßÄÜÖÂÔÛÎÁÓÚÍÀÒÙÌ#!*<>?%");
    QString result = s;
    for (const QChar c : table) {
        // Two upper-case hex digits of the character code: ö (0xF6) gives "%F6".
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
