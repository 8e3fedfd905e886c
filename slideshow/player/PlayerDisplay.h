#pragma once

#include "graphics/Bitmap32.h"
#include "platform/Geometry.h"

#include <QString>

namespace lumivox {

// The control of the player window that shows the frames. Objects draw
// into its buffer; a flush copies the whole buffer, or one rectangle of
// it, to the window. Its canvas draws on the window itself, over the
// picture (the frame-rate display).
class TPlayerDisplay {
public:
    virtual ~TPlayerDisplay() = default;

    // The picture being composed.
    virtual TBitmap32 *Buffer() = 0;
    TRect BoundsRect() { return Buffer() ? Buffer()->BoundsRect() : TRect{}; }
    virtual void Flush() = 0;
    virtual void Flush(const TRect &r) = 0;
    // Shows the whole picture again at the window's next paint.
    virtual void Refresh() = 0;

    // --- canvas
    virtual int TextHeight(const QString &text) = 0;
    virtual void Rectangle(const TRect &r) = 0;
    virtual void TextOut(int x, int y, const QString &text) = 0;
};

} // namespace lumivox
