/*
 * Converts GUIDs to and from text and a 16-byte array, and orders them for lists.
 */
#include "core/object/Guid.h"

#include <QString>
#include <cstdio>

namespace lumivox {

bool Guid::tryParse(std::string_view text, Guid &out) noexcept
{
    // Parsing goes into a local, so out keeps its old value when the text is malformed.
    Guid g;
    if (!parseImpl(text, g)) return false;
    out = g;
    return true;
}

bool Guid::tryParse(const QString &text, Guid &out) noexcept
{
    // Surrounding white space is accepted here, while the string_view overload rejects it.
    const QByteArray latin = text.trimmed().toLatin1();
    return tryParse(std::string_view(latin.constData(), std::size_t(latin.size())), out);
}

std::string Guid::toStdString() const
{
    // The text takes 38 characters and a terminating zero, which fits in 40.
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  unsigned(data1), unsigned(data2), unsigned(data3),
                  data4[0], data4[1], data4[2], data4[3], data4[4], data4[5], data4[6], data4[7]);
    return buf;
}

QString Guid::toString() const
{
    return QString::fromLatin1(toStdString().c_str());
}

std::array<std::uint8_t, 16> Guid::toBytes() const
{
    std::array<std::uint8_t, 16> b{};
    // Lowest byte first: data1 0x8AA76329 is stored as 29 63 A7 8A.
    for (int i = 0; i < 4; ++i) b[i] = static_cast<std::uint8_t>(data1 >> (8 * i));
    b[4] = static_cast<std::uint8_t>(data2);
    b[5] = static_cast<std::uint8_t>(data2 >> 8);
    b[6] = static_cast<std::uint8_t>(data3);
    b[7] = static_cast<std::uint8_t>(data3 >> 8);
    for (int i = 0; i < 8; ++i) b[8 + i] = data4[i];
    return b;
}

// The caller must supply 16 readable bytes; the length is not checked.
Guid Guid::fromBytes(const std::uint8_t *b)
{
    Guid g;
    g.data1 = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
    g.data2 = static_cast<std::uint16_t>(b[4] | b[5] << 8);
    g.data3 = static_cast<std::uint16_t>(b[6] | b[7] << 8);
    for (int i = 0; i < 8; ++i) g.data4[i] = b[8 + i];
    return g;
}

int CompareGUIDs(const Guid &a, const Guid &b)
{
    // Reading data4 as little-endian halves gives another order than operator<=>. Bytes 01 00 00
    // 00 read as 1 and 00 00 00 01 as 0x01000000, so the first sorts lower here but higher there.
    // A list sorted by one must not be searched by the other.
    auto half = [](const Guid &g, int from) {
        return std::uint32_t(g.data4[from]) | std::uint32_t(g.data4[from + 1]) << 8
               | std::uint32_t(g.data4[from + 2]) << 16 | std::uint32_t(g.data4[from + 3]) << 24;
    };
    auto sign = [](auto x, auto y) { return x < y ? -1 : (x > y ? 1 : 0); };
    if (int c = sign(a.data1, b.data1)) return c;
    if (int c = sign(a.data2, b.data2)) return c;
    if (int c = sign(a.data3, b.data3)) return c;
    if (int c = sign(half(a, 0), half(b, 0))) return c;
    return sign(half(a, 4), half(b, 4));
}

} // namespace lumivox
