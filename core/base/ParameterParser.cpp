#include "core/base/ParameterParser.h"

#include "platform/FileNameBytes.h"

#include <algorithm>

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

// File names among the arguments keep their bytes (see FileNameBytes.h).
QStringList processArguments()
{
    return programArguments();
}

} // namespace

TParameterParser::TParameterParser(bool useEmptyText) : UseEmptyText(useEmptyText)
{
    if (!UseEmptyText) {
        const QStringList arguments = processArguments();
        Text = JoinCommandLine(arguments);
        Tokens.AddStrings(arguments);
        return;
    }
    Parse();
}

TParameterParser::TParameterParser(const QStringList &arguments) : UseEmptyText(false)
{
    Text = JoinCommandLine(arguments);
    Tokens.AddStrings(arguments);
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

// Walks Text once: the rest of the text is the part from pos on, and the
// questions the rules ask of it (does it still hold a pair of either quote,
// where is its first quote) are answered from counts and a position kept
// up to date as pos moves, never by scanning the rest again.
void TParameterParser::Parse()
{
    Tokens.Clear();
    const QString &text = Text;
    const qsizetype size = text.size();
    qsizetype pos = 0;
    qsizetype doubles = text.count(DoubleQuote), apostrophes = text.count(Apostrophe);
    qsizetype nextQuote = -1; // first quote at or after pos, once looked up
    auto moveTo = [&](qsizetype to) {
        to = std::min(to, size);
        for (; pos < to; ++pos) {
            if (text[pos] == DoubleQuote) --doubles;
            else if (text[pos] == Apostrophe) --apostrophes;
        }
    };
    auto firstQuote = [&] {
        if (nextQuote < pos) {
            nextQuote = pos;
            while (!isQuote(text[nextQuote])) ++nextQuote;
        }
        return nextQuote;
    };
    auto nextBlank = [&] { return text.indexOf(Blank, pos); };
    auto token = [&](qsizetype from, qsizetype to) { Tokens.Add(trimBlanks(text.mid(from, to - from))); };

    // Quote phase: every pass consumes text or ends the phase.
    while (pos < size && (doubles >= 2 || apostrophes >= 2)) {
        const qsizetype qi = firstQuote();
        const QChar q = text[qi];
        if (qi > pos) {
            const qsizetype blank = nextBlank();
            if (blank < 0) {
                Tokens.Add(QString());
                break;
            }
            token(pos, blank);
            moveTo(blank + 1);
        }
        if (pos >= size || text[pos] != q) continue;
        const qsizetype close = text.indexOf(q, pos + 1);
        if (close >= 0) {
            token(pos + 1, close);
            // The closing quote and the character after it (the separator).
            moveTo(close + 2);
            continue;
        }
        // A quote without partner is an ordinary character of its token.
        const qsizetype blank = nextBlank();
        token(pos, blank < 0 ? size : blank);
        moveTo(blank < 0 ? size : blank + 1);
    }
    // Blank phase.
    for (qsizetype blank = nextBlank(); pos < size && blank >= 0; blank = nextBlank()) {
        token(pos, blank);
        pos = blank + 1;
    }
    if (pos < size) token(pos, size);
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
