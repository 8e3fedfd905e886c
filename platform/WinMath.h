#pragma once

#include <cstdint>

namespace lumivox {

// a * b / c with a 64-bit intermediate, rounded half away from zero, as the
// Windows routine of that name; -1 when c is 0 or the result overflows.
inline int MulDiv(int a, int b, int c)
{
    if (c == 0) return -1;
    const std::int64_t p = std::int64_t(a) * b;
    const bool negative = (p < 0) != (c < 0);
    const std::int64_t ap = p < 0 ? -p : p;
    const std::int64_t ac = c < 0 ? -std::int64_t(c) : c;
    const std::int64_t q = (ap + ac / 2) / ac;
    const std::int64_t r = negative ? -q : q;
    if (r > INT32_MAX || r < INT32_MIN) return -1;
    return int(r);
}

} // namespace lumivox
