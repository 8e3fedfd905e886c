/*
 * Converts between Windows colours, which keep red in the low byte, 32-bit pixels, which keep blue
 * there, and Qt colours. A system colour must be resolved to plain RGB before its bytes mean
 * anything, so the conversions that take a TColor go through ColorToRGB first. That looks in the
 * application palette and falls back to a fixed table. Nothing is cached here, so a palette change
 * shows in the next call.
 */
#include "graphics/Color32.h"

#include <QGuiApplication>
#include <QPalette>

namespace lumivox {

namespace {

// Windows' classic values, used when no application palette exists.
constexpr TColor classicSystemColors[] = {
    0xC8D0D4, 0xA56E3A, 0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000, 0x000000, 0xFFFFFF,
    0xC8D0D4, 0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4, 0x808080, 0x808080, 0x000000, 0xC8D0D4,
    0xFFFFFF, 0x404040, 0xC8D0D4, 0x000000, 0xE1FFFF, 0xB5B5B5, 0x800000, 0xF0CAA6, 0xC0C0C0, 0xFF9933,
    0xF0F0F0,
};

// Returns false for an index without a palette counterpart and then leaves role unset, so callers
// must test the result before reading it.
bool paletteRole(int index, QPalette::ColorGroup &group, QPalette::ColorRole &role)
{
    group = QPalette::Active;
    switch (index) {
    case 4: role = QPalette::Window; return true;           // menu
    case 5: role = QPalette::Base; return true;             // window
    case 7: role = QPalette::WindowText; return true;       // menu text
    case 8: role = QPalette::Text; return true;             // window text
    case 13: role = QPalette::Highlight; return true;
    case 14: role = QPalette::HighlightedText; return true;
    case 15: role = QPalette::Button; return true;          // button face
    case 16: role = QPalette::Dark; return true;            // button shadow
    case 17: group = QPalette::Disabled; role = QPalette::Text; return true; // grey text
    case 18: role = QPalette::ButtonText; return true;
    case 20: role = QPalette::Light; return true;           // button highlight
    case 21: role = QPalette::Shadow; return true;          // 3D dark shadow
    case 22: role = QPalette::Midlight; return true;        // 3D light
    case 23: role = QPalette::ToolTipText; return true;
    case 24: role = QPalette::ToolTipBase; return true;
    case 26: role = QPalette::Link; return true;            // hot light
    default: return false;
    }
}

TColor fromQColor(const QColor &c)
{
    return TColor(c.red() | (c.green() << 8) | (c.blue() << 16));
}

} // namespace

TColor ColorToRGB(TColor color)
{
    if ((color & clSystemColor) == 0) return color & 0xFFFFFF;
    const int index = color & 0xFF;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
    // The cast gives null without an application or with a non-GUI one; the order of the tests
    // also keeps role from being read unless paletteRole has set it.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) && paletteRole(index, group, role))
        return fromQColor(QGuiApplication::palette().color(group, role));
    // The index can reach 255 but the table ends at 30; anything above gives 0, black.
    if (index < int(std::size(classicSystemColors))) return classicSystemColors[index];
    return 0;
}

TColor32 Color32(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    // Picks the header's constexpr overload, whose alpha defaults to 255: 0x0080FF becomes
    // 0xFFFF8000.
    return Color32(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

TColor WinColor(TColor32 color)
{
    return TColor(RedComponent(color) | (GreenComponent(color) << 8) | (BlueComponent(color) << 16));
}

QColor toQColor(TColor32 color)
{
    return QColor(RedComponent(color), GreenComponent(color), BlueComponent(color), AlphaComponent(color));
}

QColor winColorToQColor(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

} // namespace lumivox
