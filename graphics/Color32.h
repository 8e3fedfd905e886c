#pragma once

#include <QColor>
#include <cstdint>

namespace lumivox {

// A 32-bit pixel: bytes from high to low alpha, red, green, blue (the layout
// of QImage::Format_ARGB32); colours are not premultiplied.
using TColor32 = std::uint32_t;

// A Windows colour: 0x00BBGGRR, or a system colour (high bit set, the low
// byte names the system colour), or clNone/clDefault.
using TColor = std::int32_t;

constexpr TColor32 Color32(int r, int g, int b, int a = 255)
{
    return (TColor32(a & 0xFF) << 24) | (TColor32(r & 0xFF) << 16) | (TColor32(g & 0xFF) << 8) | TColor32(b & 0xFF);
}
constexpr int AlphaComponent(TColor32 c) { return int(c >> 24); }
constexpr int RedComponent(TColor32 c) { return int((c >> 16) & 0xFF); }
constexpr int GreenComponent(TColor32 c) { return int((c >> 8) & 0xFF); }
constexpr int BlueComponent(TColor32 c) { return int(c & 0xFF); }
constexpr TColor32 SetAlpha(TColor32 c, int alpha) { return (c & 0x00FFFFFFu) | (TColor32(alpha & 0xFF) << 24); }

inline constexpr TColor32 clBlack32 = 0xFF000000u;
inline constexpr TColor32 clWhite32 = 0xFFFFFFFFu;
inline constexpr TColor32 clRed32 = 0xFFFF0000u;
inline constexpr TColor32 clLime32 = 0xFF00FF00u;
inline constexpr TColor32 clBlue32 = 0xFF0000FFu;
inline constexpr TColor32 clGray32 = 0xFF7F7F7Fu;
inline constexpr TColor32 clTransparent32 = 0x00000000u;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

inline constexpr TColor clSystemColor = TColor(0x80000000u);
inline constexpr TColor clWindow = clSystemColor | 5;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clHighlight = clSystemColor | 13;
inline constexpr TColor clHighlightText = clSystemColor | 14;
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clBtnShadow = clSystemColor | 16;
inline constexpr TColor clGrayText = clSystemColor | 17;
inline constexpr TColor clBtnText = clSystemColor | 18;
inline constexpr TColor clBtnHighlight = clSystemColor | 20;
inline constexpr TColor clInfoText = clSystemColor | 23;
inline constexpr TColor clInfoBk = clSystemColor | 24;

// The RGB value (0x00BBGGRR) of a colour; system colours come from the
// application's palette.
TColor ColorToRGB(TColor color);
// A Windows colour as an opaque pixel (system colours resolved).
TColor32 Color32(TColor color);
// A pixel as a Windows colour (alpha dropped).
TColor WinColor(TColor32 color);

QColor toQColor(TColor32 color);
QColor winColorToQColor(TColor color);

} // namespace lumivox
