#include "core/base/ParameterParser.h"

#include <QCoreApplication>
#include <QFile>

namespace lumivox {

namespace {

const QChar Blank(QLatin1Char(' '));
const QChar DoubleQuote(QLatin1Char('"'));
const QChar Apostrophe(QLatin1Char('\''));

bool isQuote(QChar c)
{
    return c == DoubleQuote || c == Apostrophe;
}

bool isSwitchStart(QChar c)
{
    return c == QLatin1Char('-');
}

QChar upperAscii(QChar c)
{
    return c >= QLatin1Char('a') && c <= QLatin1Char('z') ? QChar(c.unicode() - 32) : c;
}

QString trimBlanks(const QString &s)
{
    qsizetype from = 0, to = s.size();
    while (from < to && s[from] == Blank) ++from;
    while (to > from && s[to - 1] == Blank) --to;
    return s.mid(from, to - from);
}

QStringList processArguments()
{
    if (QCoreApplication::instance()) return QCoreApplication::arguments();
    QStringList args;
    QFile f(QStringLiteral("/proc/self/cmdline"));
    if (!f.open(QIODevice::ReadOnly)) return args;
    const QByteArray all = f.readAll();
    for (const QByteArray &a : all.split('\0')) args << QFile::decodeName(a);
    if (!args.isEmpty() && all.endsWith('\0')) args.removeLast();
    return args;
}

} // namespace

TParameterParser::TParameterParser(bool useEmptyText) : UseEmptyText(useEmptyText)
{
    if (!UseEmptyText) Text = JoinCommandLine(processArguments());
    Parse();
}

QString TParameterParser::JoinCommandLine(const QStringList &args)
{
    QStringList parts;
    for (const QString &a : args) {
        const bool plain = !a.isEmpty() && !a.contains(Blank) && !a.contains(DoubleQuote) && !a.contains(Apostrophe);
        if (plain)
            parts << a;
        else if (!a.contains(DoubleQuote))
            parts << DoubleQuote + a + DoubleQuote;
        else
            parts << Apostrophe + a + Apostrophe;
    }
    return parts.join(Blank);
}

void TParameterParser::Parse()
{
    Tokens.Clear();
    QString rest = Text;
    auto holdsPair = [&rest] { return rest.count(DoubleQuote) >= 2 || rest.count(Apostrophe) >= 2; };

    // Quote phase: every pass consumes text or ends the phase.
    while (!rest.isEmpty() && holdsPair()) {
        qsizetype qi = 0;
        while (!isQuote(rest[qi])) ++qi;
        const QChar q = rest[qi];
        if (qi > 0) {
            const qsizetype blank = rest.indexOf(Blank);
            if (blank < 0) {
                Tokens.Add(QString());
                break;
            }
            Tokens.Add(rest.left(blank));
            rest = rest.mid(blank + 1);
        }
        if (!rest.startsWith(q)) continue;
        const qsizetype close = rest.indexOf(q, 1);
        if (close >= 0) {
            Tokens.Add(rest.mid(1, close - 1));
            // The closing quote and the character after it (the separator).
            rest = rest.mid(close + 2);
            continue;
        }
        // A quote without partner is an ordinary character of its token.
        const qsizetype blank = rest.indexOf(Blank);
        Tokens.Add(blank < 0 ? rest : rest.left(blank));
        rest = blank < 0 ? QString() : rest.mid(blank + 1);
    }
    // Blank phase.
    for (qsizetype blank = rest.indexOf(Blank); !rest.isEmpty() && blank >= 0; blank = rest.indexOf(Blank)) {
        Tokens.Add(rest.left(blank));
        rest = rest.mid(blank + 1);
    }
    if (!rest.isEmpty()) Tokens.Add(rest);
    for (int i = 0; i < Tokens.Count(); ++i) Tokens.Put(i, trimBlanks(Tokens.Get(i)));
}

QString TParameterParser::GetParam(int index) const
{
    return Tokens.Get(index);
}

bool TParameterParser::HasParams() const
{
    return Tokens.Count() > firstToken();
}

QString TParameterParser::GetSwitch(QChar letter) const
{
    if (!HasParams()) return {};
    const QChar wanted = upperAscii(letter);
    for (int i = firstToken(); i < Tokens.Count(); ++i) {
        const QString token = Tokens.Get(i);
        if (token.size() >= 2 && isSwitchStart(token[0]) && upperAscii(token[1]) == wanted) return token;
    }
    return {};
}

QString TParameterParser::GetSwitchValue(QChar letter) const
{
    return GetSwitch(letter).mid(2);
}

bool TParameterParser::HasSwitch(QChar letter) const
{
    return !GetSwitch(letter).isEmpty();
}

QString TParameterParser::GetPlainParam(int index) const
{
    int count = 0;
    for (int i = firstToken(); i < Tokens.Count(); ++i) {
        const QString token = Tokens.Get(i);
        if (token.isEmpty() || isSwitchStart(token[0])) continue;
        if (++count == index) return token;
    }
    return {};
}

TParameterParser &Parameters()
{
    static TParameterParser parser(false);
    return parser;
}

QString GetSwitch(QChar letter)
{
    return Parameters().GetSwitch(letter);
}

bool HasSwitch(QChar letter)
{
    return Parameters().HasSwitch(letter);
}

QString GetSwitchValue(QChar letter)
{
    return Parameters().GetSwitchValue(letter);
}

} // namespace lumivox
