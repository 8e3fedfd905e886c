/*
 * Hashes raw bytes with Qt's MD5 and spells the digest as hexadecimal text; a string is first
 * encoded as UTF-8 and then passes through the same two steps.
 */
#include "core/base/MD5.h"

#include <QCryptographicHash>
#include <cstring>

namespace lumivox {

void MD5Buffer(const void *data, std::size_t length, TMD5Digest &digest)
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    // addData takes at most a qsizetype per call.
    const char *p = static_cast<const char *>(data);
    while (length > 0) {
        // Capped at 2^30 bytes, so the cast fits even a 32-bit qsizetype; a length of 0 skips the
        // loop and gives the digest of no bytes.
        const qsizetype chunk = qsizetype(std::min<std::size_t>(length, std::size_t(1) << 30));
        hash.addData(QByteArrayView(p, chunk));
        p += chunk;
        length -= std::size_t(chunk);
    }
    const QByteArray result = hash.result();
    std::memcpy(digest.data(), result.constData(), digest.size());
}

QString MD5DigestToHex(const TMD5Digest &digest)
{
    static const char hex[] = "0123456789abcdef";
    QString text;
    text.reserve(32);
    for (std::uint8_t b : digest) {
        // The byte 0xA7 gives "a" from its high four bits, then "7" from its low ones.
        text += QLatin1Char(hex[b >> 4]);
        text += QLatin1Char(hex[b & 15]);
    }
    return text;
}

QString MD5String(const QString &s)
{
    const QByteArray bytes = s.toUtf8();
    TMD5Digest digest;
    MD5Buffer(bytes.constData(), std::size_t(bytes.size()), digest);
    return MD5DigestToHex(digest);
}

} // namespace lumivox
