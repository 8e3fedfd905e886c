#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

class QString;

namespace lumivox {

// A 16-byte GUID. Literals are parsed at compile time; the text form is the
// registry form with braces and upper-case digits. Ordering compares the
// fields as unsigned numbers (Data1, Data2, Data3, then the eight bytes).
struct Guid {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::array<std::uint8_t, 8> data4{};

    // Parses "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (braces optional).
    // In a constant expression a malformed literal fails to compile.
    static constexpr Guid parse(std::string_view text);
    // Same as parse, but answers false instead of throwing.
    static bool tryParse(std::string_view text, Guid &out) noexcept;
    static bool tryParse(const QString &text, Guid &out) noexcept;

    constexpr bool isNull() const { return *this == Guid{}; }

    std::string toStdString() const;
    QString toString() const;

    // Windows byte layout: Data1..3 little-endian, then Data4.
    std::array<std::uint8_t, 16> toBytes() const;
    static Guid fromBytes(const std::uint8_t *bytes);

    friend constexpr bool operator==(const Guid &, const Guid &) = default;
    friend constexpr std::strong_ordering operator<=>(const Guid &a, const Guid &b)
    {
        if (auto c = a.data1 <=> b.data1; c != 0) return c;
        if (auto c = a.data2 <=> b.data2; c != 0) return c;
        if (auto c = a.data3 <=> b.data3; c != 0) return c;
        return a.data4 <=> b.data4;
    }

private:
    static constexpr int hexValue(char c)
    {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    static constexpr bool parseImpl(std::string_view s, Guid &g)
    {
        if (s.size() == 38) {
            if (s.front() != '{' || s.back() != '}') return false;
            s = s.substr(1, 36);
        }
        if (s.size() != 36) return false;
        if (s[8] != '-' || s[13] != '-' || s[18] != '-' || s[23] != '-') return false;
        std::uint8_t bytes[16]{};
        int n = 0;
        for (std::size_t i = 0; i < s.size();) {
            if (s[i] == '-') { ++i; continue; }
            const int hi = hexValue(s[i]);
            const int lo = i + 1 < s.size() ? hexValue(s[i + 1]) : -1;
            if (hi < 0 || lo < 0 || n >= 16) return false;
            bytes[n++] = static_cast<std::uint8_t>(hi * 16 + lo);
            i += 2;
        }
        if (n != 16) return false;
        g.data1 = (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8) | bytes[3];
        g.data2 = static_cast<std::uint16_t>((bytes[4] << 8) | bytes[5]);
        g.data3 = static_cast<std::uint16_t>((bytes[6] << 8) | bytes[7]);
        for (int i = 0; i < 8; ++i) g.data4[i] = bytes[8 + i];
        return true;
    }
};

constexpr Guid Guid::parse(std::string_view text)
{
    Guid g;
    if (!parseImpl(text, g))
        throw std::invalid_argument("malformed GUID");
    return g;
}

// Compile-time GUID literal: "{...}"_guid.
consteval Guid operator""_guid(const char *text, std::size_t len)
{
    return Guid::parse(std::string_view(text, len));
}

// The GUID order of lists: 0 exactly for equal GUIDs, else the sign of the
// first unequal part compared unsigned: Data1, Data2, Data3, then the first
// and the last four bytes of Data4, each read as a little-endian 32-bit value.
int CompareGUIDs(const Guid &a, const Guid &b);

} // namespace lumivox

template <>
struct std::hash<lumivox::Guid> {
    std::size_t operator()(const lumivox::Guid &g) const noexcept
    {
        std::size_t h = g.data1;
        h = h * 1000003u ^ (std::size_t(g.data2) << 16 | g.data3);
        for (auto b : g.data4) h = h * 131u ^ b;
        return h;
    }
};
