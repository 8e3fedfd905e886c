/*
 * Holds a settings file as a list of lines, each with its full text and, for sections and keys,
 * the parsed name. The constructor reads the file and LoadFromBytes splits it through parseLine;
 * lookups then scan the list from the top. A write changes or adds single lines in memory, and
 * nothing reaches the disk until UpdateFile saves what ToBytes joins together. Integers and
 * booleans go through the string methods. A failed read is remembered and blocks UpdateFile.
 */
#include "platform/IniFile.h"

#include "platform/AnsiText.h"
#include "platform/PlatformLog.h"
#include "platform/RegularFile.h"
#include "platform/SaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace lumivox {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f';
}

// The second loop stops at begin, so a text of blanks alone gives an empty string.
QString trimBlanks(QStringView s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isBlank(s[begin])) ++begin;
    while (end > begin && isBlank(s[end - 1])) --end;
    return s.sliced(begin, end - begin).toString();
}

// Line breaks would end the line early; they become blanks.
QString oneLine(QString s)
{
    for (QChar &c : s)
        if (c == u'\r' || c == u'\n') c = u' ';
    return s;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Gives -1 for anything but a hexadecimal digit, which ParseInteger takes as a refusal.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

// The array also holds a closing zero, so its users pass the length 3 themselves.
constexpr char Utf8Bom[] = "\xEF\xBB\xBF";

} // namespace

TIniFile::TIniFile(const QString &fileName, SaveFile::Link link) : fileName_(fileName), link_(link)
{
    const QFileInfo info(fileName);
    // Returns without failRead, so UpdateFile stays allowed and can put a real file in the link's
    // place.
    if (link == SaveFile::Link::Replace && info.isSymLink()) return;
    if (!info.exists()) return;
    QFile file;
    // Folders, devices and pipes are no settings files, nor is anything of
    // a size no settings file has: reading them could block or exhaust
    // memory.
    if (info.isDir()) {
        failRead(QStringLiteral("it is a folder"));
        return;
    }
    if (!info.isFile()) {
        failRead(QStringLiteral("it is no regular file (a pipe, socket or device)"));
        return;
    }
    if (info.size() > MaxFileSize) {
        failRead(QStringLiteral("it holds %1 bytes, more than the %2 a settings file may have")
                     .arg(info.size())
                     .arg(MaxFileSize));
        return;
    }
    // Opened through the same check again: the file may have been swapped
    // for a pipe since it was looked at.
    const ScopedDescriptor fd(openRegularFile(fileName, link == SaveFile::Link::Replace ? O_RDONLY | O_NOFOLLOW : O_RDONLY));
    if (fd.get() < 0) {
        failRead(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    // The descriptor stays owned by fd, which closes it; QFile must not close it as well.
    if (!file.open(fd.get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        failRead(file.errorString());
        return;
    }
    // One byte more than allowed is asked for: getting it proves that the file grew after the size
    // check, without reading the rest.
    const QByteArray bytes = file.read(MaxFileSize + 1);
    // A failed read can look like a short or empty file. Taken as such, the next UpdateFile would
    // replace the real settings.
    if (file.error() != QFileDevice::NoError) {
        failRead(file.errorString());
        return;
    }
    if (bytes.size() > MaxFileSize) {
        failRead(QStringLiteral("it grew beyond %1 bytes").arg(MaxFileSize));
        return;
    }
    LoadFromBytes(bytes);
}

// The flag lasts as long as the object: LoadFromBytes does not clear it, so UpdateFile keeps
// refusing even after new content is loaded.
void TIniFile::failRead(const QString &why)
{
    readFailed_ = true;
    readProblem_ = why;
    qCWarning(lcPlatform).noquote() << "settings file" << fileName_ << "not read, its defaults are used:" << why;
}

// Refuses no line: what is neither section nor key stays Kind::Other with its text untouched, so
// ToBytes gives it back.
TIniFile::Line TIniFile::parseLine(const QString &text)
{
    Line line;
    line.text = text;
    const QString t = trimBlanks(text);
    if (t.startsWith(u'[')) {
        // The last bracket closes the name: "[a]b]" names "a]b", and text behind the bracket is
        // ignored, as in "[Main] x". Without a closing bracket the line is Other, even if it holds
        // an equals sign.
        const qsizetype close = t.lastIndexOf(u']');
        if (close > 0) {
            line.kind = Kind::Section;
            line.name = trimBlanks(QStringView(t).sliced(1, close - 1));
        }
        return line;
    }
    if (t.startsWith(u';')) return line;
    // The first equals sign splits the line, so "a=b=c" is key "a" with value "b=c". A line that
    // starts with the sign has no name and is no key.
    const qsizetype eq = t.indexOf(u'=');
    if (eq <= 0) return line;
    line.name = trimBlanks(QStringView(t).first(eq));
    if (!line.name.isEmpty()) line.kind = Kind::Key;
    return line;
}

// Replaces all lines and the remembered format (line break, byte-order mark, UTF-16), so nothing
// of earlier content affects a later ToBytes.
void TIniFile::LoadFromBytes(QByteArrayView bytes)
{
    lines_.clear();
    eol_ = QStringLiteral("\n");
    utf16_.reset();
    if (bytes.startsWith("\xFF\xFE")) utf16_ = QStringConverter::Utf16LE;
    else if (bytes.startsWith("\xFE\xFF")) utf16_ = QStringConverter::Utf16BE;
    hasBom_ = bytes.startsWith(QByteArrayView(Utf8Bom, 3));
    QString text;
    if (utf16_) {
        // After the mark every unit is text, a second mark too (kept as a
        // character, written back as it was); a lone last byte becomes a
        // replacement character.
        QStringDecoder decode(*utf16_, QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
        text = decode(bytes.sliced(2));
    } else {
        if (hasBom_) bytes = bytes.sliced(3);
        text = DecodeAnsiText(bytes);
    }

    // CR LF, LF and a lone CR each end a line; the first one found is the
    // style in which the file is written back.
    bool styleKnown = false;
    // Index of the first character of the current line. In "a\r\nb" the break is found at 1, i
    // moves on to 2 and start becomes 3.
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') continue;
        lines_.push_back(parseLine(text.sliced(start, i - start)));
        const bool crlf = c == u'\r' && i + 1 < n && text[i + 1] == u'\n';
        if (!styleKnown) {
            // A first break that is a lone CR also selects LF.
            eol_ = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
            styleKnown = true;
        }
        // Steps over the LF of the pair, which would otherwise add an empty line.
        if (crlf) ++i;
        start = i + 1;
    }
    // Only a last line without a break is left here; a text that ends in a break gets no extra
    // empty line.
    if (start < n) lines_.push_back(parseLine(text.sliced(start)));
}

// Each line gets the same break, the last one too: mixed breaks become uniform, and a file that
// lacked a final break gains one.
QByteArray TIniFile::ToBytes() const
{
    QString text;
    for (const Line &line : lines_) {
        text += line.text;
        text += eol_;
    }
    if (utf16_) {
        QStringEncoder encode(*utf16_, QStringConverter::Flag::WriteBom);
        return encode(text);
    }
    QByteArray out = hasBom_ ? QByteArray(Utf8Bom, 3) : QByteArray();
    out += EncodeAnsiText(text);
    return out;
}

// The result is a position in lines_ and holds only until the next insertion. A later section of
// the same name is never reached.
qsizetype TIniFile::findSection(const QString &section) const
{
    for (qsizetype i = 0; i < qsizetype(lines_.size()); ++i)
        if (lines_[i].kind == Kind::Section && sameName(lines_[i].name, section)) return i;
    return -1;
}

qsizetype TIniFile::findKey(qsizetype sectionLine, const QString &key) const
{
    for (qsizetype i = sectionLine + 1; i < qsizetype(lines_.size()); ++i) {
        const Line &line = lines_[i];
        if (line.kind == Kind::Section) break;
        if (line.kind == Kind::Key && sameName(line.name, key)) return i;
    }
    return -1;
}

qsizetype TIniFile::findValue(const QString &section, const QString &key) const
{
    const qsizetype s = findSection(section);
    return s < 0 ? -1 : findKey(s, key);
}

bool TIniFile::SectionExists(const QString &section) const
{
    return findSection(section) >= 0;
}

bool TIniFile::ValueExists(const QString &section, const QString &key) const
{
    return findValue(section, key) >= 0;
}

// The default stands for a missing key only; a key with nothing after its equals sign gives an
// empty string.
QString TIniFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const qsizetype i = findValue(section, key);
    if (i < 0) return defaultValue;
    const QString &text = lines_[i].text;
    QString value = trimBlanks(QStringView(text).sliced(text.indexOf(u'=') + 1));
    // Two characters are needed, so a lone quotation mark stays as it is while a pair with nothing
    // inside gives an empty value. Blanks inside the quotes are kept, since trimming came before.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        value = value.sliced(1, value.size() - 2);
    if (value.size() > MaxValueLength) {
        // If the 2047th character is the first half of a surrogate pair, 2046 are kept.
        qsizetype keep = MaxValueLength;
        // Never leave half of a character behind.
        if (value[keep - 1].isHighSurrogate()) --keep;
        value.truncate(keep);
    }
    return value;
}

// A missing key reads as empty text, which ParseInteger refuses, so it gives the default just as a
// malformed number does.
std::int32_t TIniFile::ReadInteger(const QString &section, const QString &key, std::int32_t defaultValue) const
{
    std::int32_t value = 0;
    return ParseInteger(ReadString(section, key, QString()), value) ? value : defaultValue;
}

// Words are no numbers: "true" gives the default, while "-5" is true.
bool TIniFile::ReadBool(const QString &section, const QString &key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    // Trimmed as parseLine trims, so that the lookup below finds a key written earlier with blanks
    // around its name.
    const QString keyName = oneLine(trimBlanks(key));
    const QString v = oneLine(value);
    qsizetype s = findSection(section);
    if (s < 0) {
        // A new section goes to the end, after a blank line.
        if (!lines_.empty() && !trimBlanks(lines_.back().text).isEmpty()) lines_.push_back(Line{});
        // Goes through parseLine so that kind and name are set and the next lookup finds the
        // section.
        lines_.push_back(parseLine(QLatin1Char('[') + oneLine(section) + QLatin1Char(']')));
        s = qsizetype(lines_.size()) - 1;
    }
    const qsizetype k = findKey(s, keyName);
    if (k >= 0) {
        // The stored spelling of the key stays.
        Line &line = lines_[k];
        // Only the text is rebuilt, so name and kind stay valid. "  Key = old" becomes "Key=new":
        // the blanks around name and sign go.
        line.text = line.name + QLatin1Char('=') + v;
        return;
    }
    // After the last non-blank line of the section.
    qsizetype end = s + 1;
    while (end < qsizetype(lines_.size()) && lines_[end].kind != Kind::Section) ++end;
    while (end > s + 1 && trimBlanks(lines_[end - 1].text).isEmpty()) --end;
    // With "[A]", "x=1", a blank line and "[B]", end runs to 3 and steps back to 2, so the new key
    // follows "x=1" and the blank line still parts the sections.
    lines_.insert(lines_.begin() + end, parseLine(keyName + QLatin1Char('=') + v));
}

void TIniFile::WriteInteger(const QString &section, const QString &key, std::int32_t value)
{
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::UpdateFile()
{
    // After a failed read lines_ does not hold the file's content, so saving would wipe settings
    // that are still on the disk.
    if (readFailed_ || fileName_.isEmpty()) return false;
    // Through a temporary file that replaces the file only once it is
    // complete: a full disk leaves the previous file.
    SaveFile file(fileName_, SaveFile::Sync::Durable, link_);
    // The order counts: commit is reached only after a complete write.
    return file.open() && file.write(ToBytes()) && file.commit();
}

// The whole text must be the number, so "12 " with its blank is refused. The caller's value is
// changed only on success.
bool TIniFile::ParseInteger(const QString &text, std::int32_t &value)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    bool hex = false;
    // The length is counted after the sign, so "-0x1" is hexadecimal. A bare "0x" goes on as
    // decimal and fails at the x.
    if (i < n && text[i] == u'$') {
        hex = true;
        ++i;
    } else if (n - i >= 3 && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    // Refuses an empty text and a sign or "$" with no digit behind it.
    if (i >= n) return false;

    // 64 bits wide and checked after each digit: the value before a step is at most 0xFFFFFFFF, so
    // times 16 plus 15 cannot wrap.
    std::uint64_t magnitude = 0;
    // Decimal allows 2147483647, or 2147483648 after a minus sign, the one magnitude that exists
    // only as a negative number.
    const std::uint64_t limit = hex ? 0xFFFFFFFFu
                                    : (negative ? std::uint64_t(std::numeric_limits<std::int32_t>::max()) + 1
                                                : std::uint64_t(std::numeric_limits<std::int32_t>::max()));
    for (; i < n; ++i) {
        const int d = hex ? hexDigit(text[i]) : (text[i] >= u'0' && text[i] <= u'9' ? text[i].unicode() - u'0' : -1);
        if (d < 0) return false;
        magnitude = magnitude * (hex ? 16 : 10) + std::uint64_t(d);
        if (magnitude > limit) return false;
    }
    // Hexadecimal fills the 32 bits as they are ("$FFFFFFFF" is -1).
    std::uint32_t bits = std::uint32_t(magnitude);
    // Negated as unsigned, where wrapping is defined: 5 becomes 4294967291, which reads as -5, and
    // 2147483648 stays the same bits, the smallest 32-bit integer.
    if (negative) bits = 0u - bits;
    value = std::int32_t(bits);
    return true;
}

} // namespace lumivox
