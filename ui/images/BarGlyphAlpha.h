#pragma once

#include "platform/Geometry.h"

#include <QBrush>
#include <QIcon>

class QImage;
class QPainter;

namespace lumivox {

class TCustomImageList;

// Draws a toolbar or menu glyph: the button's background (DC's own when
// CopyBackground, else a fill with Brush), then the named image at
// ImageIndex of an image list that offers IGetImageBitmap32, fitted into a
// glyph of the list's size at GlyphRect's top-left corner, centred, with
// its proportions and blended with its alpha. Disabled, the image is a copy
// with its saturation lowered by 75 and master alpha 200. A glyph that
// comes as a bitmap, or from a list without named images, is not drawn.
void DrawBarGlyphAlpha(QPainter &dc, const QBrush &brush, const TRect &buttonRect, bool copyBackground,
                       bool enabled, int imageIndex, TCustomImageList *imageList, const QImage *bitmap,
                       const TRect &glyphRect);

// An icon for toolbars and menus that draws the image at Index of the
// list through DrawBarGlyphAlpha (the disabled look included), at the
// list's size centred in the size asked for.
QIcon BarGlyphIcon(TCustomImageList *imageList, int index);

} // namespace lumivox
