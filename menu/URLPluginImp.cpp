#include "menu/URLPluginImp.h"

#include "core/base/FileNameCase.h"
#include "core/base/StringListImp.h"
#include "project/LumivoxTools.h"

#include <QHash>
#include <QMutex>
#include <QRegularExpression>

#include <array>

namespace lumivox {

namespace {

// The word characters of every link handler, exactly as the handlers of
// the Windows program knew them.
const QString &wordChars()
{
    static const QString chars = QString::fromUtf8(
        "0123456789_abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
        "ßäâáàãåëêéèïîíìñöôóòüûúùÄÂÁÀÃÅËÊÉÈÏÎÍÌÑÖÔÓÒÜÛÚÙ");
    return chars;
}

bool isAsciiAlnum(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

// The characters as members of a bracket expression: ASCII punctuation is
// escaped, letters and digits stand for themselves.
QString classMembers(const QString &chars)
{
    QString out;
    for (const QChar c : chars) {
        if (c.unicode() < 0x80 && !isAsciiAlnum(c)) out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

bool isSchemeChar(QChar c)
{
    return isAsciiAlnum(c) || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('.');
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

bool escapeAt(const QString &s, qsizetype i, std::uint8_t &byte)
{
    if (i + 2 >= s.size() || s.at(i) != QLatin1Char('%')) return false;
    const int hi = hexDigit(s.at(i + 1));
    const int lo = hexDigit(s.at(i + 2));
    if (hi < 0 || lo < 0) return false;
    byte = static_cast<std::uint8_t>(hi * 16 + lo);
    return true;
}

int utf8Length(std::uint8_t lead)
{
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Decodes the escapes of a file: URL's path that spell UTF-8 text. The
// percent sign, control characters and bytes that are no UTF-8 stay
// escaped as they were written.
QString decodeUtf8Escapes(const QString &s)
{
    QString out;
    out.reserve(s.size());
    qsizetype i = 0;
    while (i < s.size()) {
        std::uint8_t b = 0;
        if (!escapeAt(s, i, b)) {
            out += s.at(i++);
            continue;
        }
        if (b < 0x80) {
            if (b == 0x25 || b < 0x20 || b == 0x7F)
                out += s.mid(i, 3);
            else
                out += QChar(b);
            i += 3;
            continue;
        }
        const int len = utf8Length(b);
        QByteArray bytes(1, static_cast<char>(b));
        for (int k = 1; k < len; ++k) {
            std::uint8_t c = 0;
            if (!escapeAt(s, i + 3 * k, c) || c < 0x80 || c > 0xBF) break;
            bytes += static_cast<char>(c);
        }
        const QString decoded = len > 0 && bytes.size() == len ? QString::fromUtf8(bytes) : QString();
        if (decoded.isEmpty() || decoded.contains(QChar::ReplacementCharacter)) {
            out += s.mid(i, 3);
            i += 3;
            continue;
        }
        out += decoded;
        i += 3 * len;
    }
    return out;
}

} // namespace

QString ExpandWordClass(const QString &expression, const QString &chars)
{
    const QString members = classMembers(chars);
    QString out;
    bool inClass = false;
    for (qsizetype i = 0; i < expression.size(); ++i) {
        const QChar c = expression.at(i);
        if (c == QLatin1Char('\\') && i + 1 < expression.size()) {
            const QChar next = expression.at(++i);
            if (next == QLatin1Char('w'))
                out += inClass ? members : QLatin1Char('[') + members + QLatin1Char(']');
            else
                out += c, out += next;
            continue;
        }
        out += c;
        if (!inClass && c == QLatin1Char('[')) {
            inClass = true;
            // A "]" right after the opening (or after "^") is a member.
            if (i + 1 < expression.size() && expression.at(i + 1) == QLatin1Char('^')) out += expression.at(++i);
            if (i + 1 < expression.size() && expression.at(i + 1) == QLatin1Char(']')) out += expression.at(++i);
        } else if (inClass && c == QLatin1Char(']')) {
            inClass = false;
        }
    }
    return out;
}

bool HasURLScheme(const QString &text)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    bool hasScheme = colon > 1 && text.at(0).unicode() < 0x80 && text.at(0).isLetter();
    for (qsizetype i = 1; hasScheme && i < colon; ++i)
        hasScheme = isSchemeChar(text.at(i));
    return hasScheme;
}

bool LocalLinkText(const QString &url, QString &text)
{
    text.clear();
    if (!HasURLScheme(url)) {
        // A plain path, or one beginning with a drive.
        text = url;
        return true;
    }
    const qsizetype colon = url.indexOf(QLatin1Char(':'));
    if (url.left(colon).compare(QLatin1String("file"), Qt::CaseInsensitive) != 0) return false;

    QString rest = url.mid(colon + 1);
    if (rest.startsWith(QLatin1String("//"))) {
        const qsizetype slash = rest.indexOf(QLatin1Char('/'), 2);
        const QString host = rest.mid(2, slash < 0 ? -1 : slash - 2);
        if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0) return false;
        if (slash < 0) return false;
        rest = rest.mid(slash);
    }
    text = decodeUtf8Escapes(rest);
    return true;
}

// --- TRegExpURLPlugin ---

QRegularExpression CompiledURLExpression(const QString &expression, const QString &wordChars)
{
    // The handlers are made anew for every link and ask for the same few
    // expressions each time; compiling them again would cost more than all
    // the rest of a link. A copy shares the compiled pattern. The cache is
    // emptied when it grows beyond what a menu's settings can produce (the
    // startable types change only when the settings are read again).
    constexpr qsizetype MaxCached = 64;
    static QMutex mutex;
    static QHash<std::pair<QString, QString>, QRegularExpression> cache; // (expression, word chars)
    const std::pair<QString, QString> key{expression, wordChars};
    QMutexLocker lock(&mutex);
    if (const auto it = cache.constFind(key); it != cache.constEnd()) return *it;
    if (cache.size() >= MaxCached) cache.clear();
    QRegularExpression expr(ExpandWordClass(expression, wordChars));
    // Compiles now (once), not at the first match of every copy.
    expr.optimize();
    cache.insert(key, expr);
    return expr;
}

namespace {

// The few compiled expressions the handlers of one link ask for, kept by
// the thread in front of the shared cache: a link costs no lock and no hash
// of the expressions' text. The key is the expression itself (Text) or a
// file handler's joined extensions (Extensions), from which its expression
// is made only when it is not remembered.
enum class ExpressionKey { Text, Extensions };

template <class MakeText>
QRegularExpression rememberedExpression(ExpressionKey kind, const QString &key, const QString &wordChars,
                                        MakeText &&makeText)
{
    struct Remembered {
        bool used = false;
        ExpressionKey kind = ExpressionKey::Text;
        QString key;
        QString wordChars;
        QRegularExpression expr;
    };
    constexpr std::size_t Size = 8;
    thread_local std::array<Remembered, Size> remembered{};
    thread_local std::size_t next = 0;
    for (const Remembered &r : remembered)
        if (r.used && r.kind == kind && r.key == key && r.wordChars == wordChars) return r.expr;
    QRegularExpression expr = CompiledURLExpression(makeText(), wordChars);
    remembered[next] = {true, kind, key, wordChars, expr};
    next = (next + 1) % Size;
    return expr;
}

} // namespace

bool TRegExpURLPlugin::HandleURL(const QString &url)
{
    const QString expression = GetExpression();
    return MatchAndHandle(
        url, rememberedExpression(ExpressionKey::Text, expression, GetWordChars(), [&] { return expression; }));
}

bool TRegExpURLPlugin::MatchAndHandle(const QString &text, const QRegularExpression &expr)
{
    if (!expr.isValid()) return false;
    const QRegularExpressionMatch match = expr.match(text);
    if (!match.hasMatch()) return false;
    return HandleMatch(match);
}

QString TRegExpURLPlugin::GetWordChars()
{
    return wordChars();
}

// --- TFileFormatURLPlugin ---

namespace {

// The extensions as alternatives of the expression: blank entries would
// match every name with a trailing dot, and characters such as "+" must be
// taken literally ("c++" would otherwise spoil the whole expression).
QStringList usableExtensions(IStringList *list)
{
    QStringList out;
    if (!list) return out;
    for (int i = 0; i < list->GetCount(); ++i) {
        const QString ext = TrimBoth(list->Get(i));
        if (!ext.isEmpty()) out << QRegularExpression::escape(ext);
    }
    return out;
}

// The local text of the link that the thread's handlers looked at last:
// the file handlers of one link ask for the same.
bool rememberedLocalLinkText(const QString &url, QString &text)
{
    thread_local bool seen = false;
    thread_local QString lastUrl;
    thread_local QString lastText;
    thread_local bool lastLocal = false;
    if (!seen || lastUrl != url) {
        lastLocal = LocalLinkText(url, lastText);
        lastUrl = url;
        seen = true;
    }
    text = lastText;
    return lastLocal;
}

} // namespace

bool TFileFormatURLPlugin::HandleURL(const QString &url)
{
    // The extensions are asked for once per link and give the expression
    // (FileFormatExpression, what GetExpression answers).
    const QString extensions = usableExtensions(GetExtensions().get()).join(QLatin1Char('|'));
    if (extensions.isEmpty()) return false;
    QString local;
    if (!rememberedLocalLinkText(url, local)) return false;
    return MatchAndHandle(local, rememberedExpression(ExpressionKey::Extensions, extensions, GetWordChars(),
                                                      [&] { return FileFormatExpression(extensions); }));
}

QString TFileFormatURLPlugin::GetExpression()
{
    return FileFormatExpression(usableExtensions(GetExtensions().get()).join(QLatin1Char('|')));
}

QString TFileFormatURLPlugin::FileFormatExpression(const QString &extensions)
{
    // The separators of groups 7 and 8 accept "/" besides "\", the
    // parameters any character. After the extension the name must end (end
    // of link, a blank, or a query or fragment mark), so "notes.docx" is no
    // "doc" and "setup.exe.html" stays a page.
    return QStringLiteral("(?i)(((FTP|HTTP)://([\\w\\-]+(\\.[\\w\\-]+)+)(:[\\d]+)?)|([a-z]:[\\\\/])|([\\\\/]))([")
           + QStringLiteral("/%\\w\\-\\\\\\(\\)\\.\\ ") + QStringLiteral("]+\\.(") + extensions
           + QStringLiteral("))(?=[\\s?#]|$)([") + QStringLiteral("\\s\\S") + QStringLiteral("]*)");
}

bool TFileFormatURLPlugin::HandleMatch(const QRegularExpressionMatch &match)
{
    // An ftp or http address never names a local file, and a match that
    // begins inside the path would name a different file than the link.
    if (match.capturedStart(0) != 0 || match.capturedStart(2) >= 0) return false;

    QString path = match.captured(7) + match.captured(8) + match.captured(9);
    QString params = match.captured(11);
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    path = UnescapeURLChars(path);
    params = TrimBoth(params);
    params.replace(QLatin1Char('\''), QLatin1Char('"'));
    OpenFile(path, params);
    return true;
}

QString ResolveLinkedFileName(const QString &path)
{
    if (!path.startsWith(QLatin1Char('/'))) return path;
    return ResolveFileNameCase(QStringLiteral("/"), path.mid(1));
}

Ref<IStringList> TFileFormatURLPlugin::GetExtensions()
{
    return Ref<IStringList>(make<TInterfacedStringList>());
}

} // namespace lumivox
