#pragma once

#include "ui/images/CustomImageList.h"
#include "core/object/MenuItemPlugin.h"
#include "core/object/Units.h"

#include <QImage>
#include <QRgb>
#include <memory>
#include <utility>
#include <vector>

namespace lumivox {

// A glyph as a bitmap resource gives it: an opaque picture that may be
// transparent, either with a fixed transparent colour or with the colour of
// its bottom-left pixel.
struct TGlyphBitmap {
    QImage Image; // QImage::Format_RGB32
    bool Transparent = false;
    bool TransparentColorFixed = false;
    QRgb TransparentColor = 0;

    // The colour that is transparent: the fixed one, else the bottom-left pixel.
    QRgb EffectiveTransparentColor() const;
};

// The glyph (Small: the small glyph) of a menu-command plug-in class: the
// bitmap resource GlyphResourceName (GlyphSmallResourceName) of the module
// that holds the class's code, transparent as GlyphTransparent
// (GlyphSmallTransparent) says. Null when the name is empty or the resource
// is missing or unreadable.
std::unique_ptr<TGlyphBitmap> MenuItemPluginGlyph(const TMenuItemPluginClass &cls, bool small = false);

// Pairs of a class and its glyph's index in an image list.
class TImageIndexList {
public:
    // -1 when the class has no entry.
    int Find(const MetaClass *key) const;
    void Add(const MetaClass *key, int imageIndex);
    int Count() const { return int(items_.size()); }
    void Clear() { items_.clear(); }

private:
    std::vector<std::pair<const MetaClass *, int>> items_;
};

// The glyph caches of plug-in classes, 16 x 16 and 100 x 100, made on
// first use and freed by the finalisation of the PluginGlyphs unit. The
// slide-show objects use them for their class images too.
TCustomImageList *GetPluginImageList16();
TCustomImageList *GetPluginImageList100();
TImageIndexList *GetPluginImageIndexList16();
TImageIndexList *GetPluginImageIndexList100();

// The index of the class's glyph in the 100 x 100 cache (Small: its small
// glyph in the 16 x 16 cache), loading and adding it on first need; -1 when
// the class has no glyph (it is tried again on the next call).
int PluginObjectImageIndex(const TMenuItemPluginClass &cls, bool small);

// The padding step of AddGlyphToImageList: a canvas with the image list's
// aspect ratio that just covers the bitmap, filled with MaskColor and marked
// transparent in it, with the bitmap drawn in its centre.
TGlyphBitmap PadGlyphToAspect(const TGlyphBitmap &bitmap, int listWidth, int listHeight, QRgb maskColor);

// Adds a bitmap to an image list: with Fit and another size, padded to the
// list's aspect ratio and resampled to its size with the Mitchell filter;
// masked by the bitmap's transparent colour when it is transparent, else by
// Color. Answers the new index, -1 for no bitmap.
int AddGlyphToImageList(const TGlyphBitmap *bitmap, TCustomImageList &imageList, bool fit, QRgb color);

// The unit that gives the menu-command plug-ins their glyph caches.
const UnitEntry &PluginGlyphsUnit();

} // namespace lumivox
