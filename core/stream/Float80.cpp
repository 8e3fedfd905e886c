/*
 * Converts between long double and a ten-byte little-endian extended number, with the mantissa in
 * the first eight bytes and sign plus exponent in the last two. The two functions mirror each
 * other, and infinity, NaN and denormals get branches of their own.
 */
#include "core/stream/Float80.h"

#include <QtEndian>

#include <cmath>
#include <limits>

namespace lumivox {

void encodeExtended(long double v, std::uint8_t out[10])
{
    std::uint64_t mantissa = 0;
    std::uint16_t exponent = 0;
    const bool negative = std::signbit(v);
    const long double a = std::fabs(v);
    if (std::isnan(a)) {
        exponent = 0x7FFF;
        mantissa = 0xC000000000000000ull;
    } else if (std::isinf(a)) {
        exponent = 0x7FFF;
        mantissa = 0x8000000000000000ull;
    } else if (a != 0) {
        int e = 0;
        const long double m = std::frexp(a, &e); // a = m * 2^e, m in [0.5, 1)
        // frexp yields m below 1, while the format's significand runs from 1 up to 2, hence the
        // minus one. For 1.0, m is 0.5 and e is 1, giving exponent 16383 and mantissa 2^63.
        const int biased = e - 1 + 16383;
        if (biased >= 0x7FFF) {
            exponent = 0x7FFF;
            mantissa = 0x8000000000000000ull;
        } else if (biased <= 0) {
            // Denormal: the value is mantissa * 2^(-16382-63).
            mantissa = std::uint64_t(std::ldexp(a, 16382 + 63));
        } else {
            exponent = std::uint16_t(biased);
            mantissa = std::uint64_t(std::ldexp(m, 64));
        }
    }
    qToLittleEndian<std::uint64_t>(mantissa, out);
    qToLittleEndian<std::uint16_t>(std::uint16_t(exponent | (negative ? 0x8000 : 0)), out + 8);
}

long double decodeExtended(const std::uint8_t in[10])
{
    const auto mantissa = qFromLittleEndian<std::uint64_t>(in);
    const auto signExp = qFromLittleEndian<std::uint16_t>(in + 8);
    const bool negative = signExp & 0x8000;
    const int exponent = signExp & 0x7FFF;
    long double v;
    // The shift drops the integer bit, so infinity is recognised with or without it; any other bit
    // set means NaN.
    if (exponent == 0x7FFF)
        v = (mantissa << 1) == 0 ? std::numeric_limits<long double>::infinity()
                                 : std::numeric_limits<long double>::quiet_NaN();
    else if (exponent == 0)
        v = std::ldexp(static_cast<long double>(mantissa), -16382 - 63);
    else
        v = std::ldexp(static_cast<long double>(mantissa), exponent - 16383 - 63);
    return negative ? -v : v;
}

} // namespace lumivox
