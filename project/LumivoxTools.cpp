#include "project/LumivoxTools.h"

#include <cstring>
#include <vector>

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

QString UnescapeURLChars(const QString &s)
{
    // Each escape is "%" and two upper-case hexadecimal digits, replaced in
    // the table's order; once no "%" is left, no later one can match.
    struct Escape {
        QString text;
        QChar c;
    };
    static const std::vector<Escape> escapes = [] {
        std::vector<Escape> out;
        for (const QChar c : QStringLiteral(" öäüâôûîáóúíàòùìßÄÜÖÂÔÛÎÁÓÚÍÀÒÙÌ#!*<>?%"))
            out.push_back({QLatin1Char('%') + QStringLiteral("%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper(), c});
        return out;
    }();
    QString result = s;
    for (const Escape &e : escapes) {
        if (!result.contains(QLatin1Char('%'))) break;
        result.replace(e.text, QString(e.c));
    }
    return result;
}

QString QuoteString(const QString &s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

} // namespace lumivox
