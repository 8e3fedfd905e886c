#pragma once

#include "graphics/Bitmap32.h"
#include "core/object/ModuleHandle.h"
#include "core/object/Units.h"

#include <array>
#include <memory>

namespace lumivox {

// Where the authoring program keeps the skin pictures as module resources.
inline constexpr const char *MainFormSkinResourceRoot = ":/lumivox/skin";

// The seven pictures of the main window's skin. Four are required
// (BGLEFT, BGREPEAT, BGMENUTOP, BGMENUREPEAT): the band's height and the
// bar's width come from them. A missing picture is null.
struct TMainFormSkin {
    enum Index { BgLeft, BgRepeat, BgAppTitle, BgAppCompany, BgLogoRight, BgMenuTop, BgMenuRepeat, Count };

    std::array<std::unique_ptr<TBitmap32>, Count> Images;

    TBitmap32 *Image(Index i) const { return Images[i].get(); }

    // Loads every picture from the module's PNG resources, each with the
    // linear resampler. A required picture that does not load is logged;
    // the caller falls back to the design sizes.
    void Load(ModuleHandle module);
    bool HasRequired() const;

    // The header band's height (BGLEFT) and the bar's width (BGMENUTOP),
    // or the given design size without the picture.
    int BandHeight(int designHeight) const;
    int BarWidth(int designWidth) const;
};

// The resource names in loading order.
const char *MainFormSkinResourceName(TMainFormSkin::Index i);

// The header band into buffer: BGLEFT fitted at the top left, BGREPEAT
// tiled to the right edge, the logo, company and title pictures blended,
// and two stippled highlight rows at the bottom from menuWidth on. Without
// BGLEFT or BGREPEAT the band is a plain fill.
void PaintMainFormHeader(TBitmap32 &buffer, const TMainFormSkin &skin, int menuWidth);
// The page-button bar into buffer: BGMENUTOP fitted at the top left,
// BGMENUREPEAT tiled below in whole rows, two stippled highlight columns at
// the right edge.
void PaintMainFormMenuBar(TBitmap32 &buffer, const TMainFormSkin &skin);

// A line in a two-colour stipple of the highlight colour (fully
// transparent, then opaque) blended over the buffer, the stipple advancing
// by step per pixel from its start; ends inclusive.
void StippleHorzLine(TBitmap32 &buffer, int x1, int y, int x2, TColor32 highlight, double step);
void StippleVertLine(TBitmap32 &buffer, int x, int y1, int y2, TColor32 highlight, double step);

// Registers the skin resources of the program for this module.
const UnitEntry &MainFormSkinUnit();

} // namespace lumivox
