#include "platform/FileNameBytes.h"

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

} // namespace lumivox
