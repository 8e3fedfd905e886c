#include "platform/FileNameBytes.h"

#include <QCoreApplication>
#include <QFile>

#include <sys/stat.h>
#include <vector>

namespace lumivox {

namespace {

constexpr char16_t EscapeBase = 0xDC00;

// Length of the valid UTF-8 sequence at p (at most n bytes), 0 when invalid.
int utf8SequenceAt(const unsigned char *p, qsizetype n, char32_t &cp)
{
    const unsigned char b = p[0];
    if (b < 0x80) {
        cp = b;
        return 1;
    }
    int len = 0;
    char32_t min = 0;
    if ((b & 0xE0) == 0xC0) {
        len = 2, cp = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        len = 3, cp = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        len = 4, cp = b & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (n < len) return 0;
    for (int i = 1; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are not text.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

bool isEscape(char16_t c)
{
    return c >= EscapeBase + 0x80 && c <= EscapeBase + 0xFF;
}

} // namespace

QString fileNameFromBytes(QByteArrayView bytes)
{
    QString name;
    name.reserve(bytes.size());
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        char32_t cp = 0;
        const int len = utf8SequenceAt(p + i, n - i, cp);
        if (len == 0) {
            name.append(QChar(char16_t(EscapeBase + p[i])));
            ++i;
            continue;
        }
        if (cp < 0x10000) {
            name.append(QChar(char16_t(cp)));
        } else {
            name.append(QChar(QChar::highSurrogate(cp)));
            name.append(QChar(QChar::lowSurrogate(cp)));
        }
        i += len;
    }
    return name;
}

QByteArray fileNameToBytes(const QString &name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    const qsizetype n = name.size();
    for (qsizetype i = 0; i < n;) {
        // A run of ordinary text is encoded by Qt; escapes become their byte.
        qsizetype j = i;
        while (j < n) {
            const char16_t c = name.at(j).unicode();
            if (isEscape(c) && !(j > i && QChar::isHighSurrogate(name.at(j - 1).unicode()))) break;
            ++j;
        }
        if (j > i) bytes.append(QStringView(name).mid(i, j - i).toUtf8());
        if (j < n) bytes.append(char(name.at(j).unicode() - EscapeBase));
        i = j + 1;
    }
    return bytes;
}

bool holdsNameBytes(const QString &name)
{
    for (qsizetype i = 0; i < name.size(); ++i)
        if (isEscape(name.at(i).unicode()) && !(i > 0 && name.at(i - 1).isHighSurrogate())) return true;
    return false;
}

FileNameInfo fileNameInfo(const QString &name)
{
    FileNameInfo info;
    struct stat st {};
    if (name.isEmpty() || ::stat(fileNameToBytes(name).constData(), &st) != 0) return info;
    info.exists = true;
    info.isDir = S_ISDIR(st.st_mode);
    info.isFile = S_ISREG(st.st_mode);
    info.size = st.st_size;
    info.modified = QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec);
    return info;
}

QStringList programArguments()
{
    // The arguments as the program was started with them: argv's strings
    // stay where the kernel put them, whatever Qt takes out of argv.
    std::vector<QByteArray> raw;
    QFile cmdline(QStringLiteral("/proc/self/cmdline"));
    if (cmdline.open(QIODevice::ReadOnly)) {
        const QByteArray all = cmdline.readAll();
        for (const QByteArray &a : all.split('\0')) raw.push_back(a);
        if (!raw.empty() && all.endsWith('\0')) raw.pop_back();
    }
    QStringList args;
    if (!QCoreApplication::instance()) {
        for (const QByteArray &a : raw) args << fileNameFromBytes(a);
        return args;
    }
    // Qt's arguments are those of argv in their order, less its own
    // options: each is the next one of argv that reads as it does.
    std::size_t next = 0;
    for (const QString &qtArgument : QCoreApplication::arguments()) {
        std::size_t at = next;
        while (at < raw.size() && QString::fromUtf8(raw[at]) != qtArgument) ++at;
        if (at < raw.size()) {
            args << fileNameFromBytes(raw[at]);
            next = at + 1;
        } else {
            args << qtArgument;
        }
    }
    return args;
}

} // namespace lumivox
