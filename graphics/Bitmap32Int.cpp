/*
 * Converts colours between RGB and hue, saturation and value in integer arithmetic. Hue 0 is kept
 * for greys, so pure red comes out as 360, and the way back maps 360 to sector 0.
 */
#include "graphics/Bitmap32Int.h"

#include <algorithm>
#include <cstdint>

namespace lumivox {

void RGBToHSV(int r, int g, int b, int &h, int &s, int &v)
{
    const int mx = std::max({r, g, b});
    const int mn = std::min({r, g, b});
    const int delta = mx - mn;
    v = mx;
    s = mx != 0 ? int(std::int64_t(delta) * 255 / mx) : 0;
    // A grey has delta 0, so returning here also keeps the hue divisions below from dividing by
    // zero.
    if (s == 0) {
        h = 0;
        return;
    }
    if (r == mx)
        h = int((std::int64_t(g) - b) * 60 / delta);
    else if (g == mx)
        h = int((std::int64_t(b) - r) * 60 / delta + 120);
    else
        h = int((std::int64_t(r) - g) * 60 / delta + 240);
    if (h <= 0) h += 360;
}

void HSVToRGB(int h, int s, int v, int &r, int &g, int &b)
{
    if (h == 0 || s == 0 || v == 0) {
        r = g = b = v;
        return;
    }
    if (h == 360) h = 0;
    const int f = h % 60;
    const int sector = h / 60;
    // 64-bit products: values outside the documented ranges must not overflow.
    const std::int64_t vs = std::int64_t(v) * s;
    // 15300 is 255 * 60. For h 90, s 255, v 200: f is 30, p 0 and q 100, giving (100, 200, 0).
    const int p = int(v - vs / 255);
    const int q = int(v - vs * f / 15300);
    const int t = int(v - vs * (60 - f) / 15300);
    switch (sector) {
    case 0: r = v; g = t; b = p; break;
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    case 5: r = v; g = p; b = q; break;
    default: r = g = b = 0; break;
    }
}

} // namespace lumivox
