#pragma once

#include <cstdint>

namespace lumivox {

// The x87 80-bit extended layout: 64-bit significand with an explicit
// integer bit, 15-bit biased exponent, sign. Built from frexp/ldexp so that
// it is the same on every platform, whatever its long double is.
void encodeExtended(long double v, std::uint8_t out[10]);
long double decodeExtended(const std::uint8_t in[10]);

} // namespace lumivox
