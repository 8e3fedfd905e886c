#include "platform/AnsiText.h"

namespace lumivox {

namespace {
// Windows-1252 differs from Latin-1 only in 0x80-0x9F; its five unassigned
// bytes map to the control characters of the same value, as Windows does.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
} // namespace

QByteArray EncodeAnsiText(const QString &text)
{
    return text.toUtf8();
}

QString DecodeAnsiText(QByteArrayView bytes)
{
    if (bytes.isValidUtf8()) return QString::fromUtf8(bytes);
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t *p = reinterpret_cast<char16_t *>(out.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        p[i] = (b >= 0x80 && b < 0xA0) ? Cp1252High[b - 0x80] : char16_t(b);
    }
    return out;
}

} // namespace lumivox
