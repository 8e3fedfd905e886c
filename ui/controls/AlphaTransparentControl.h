#pragma once

#include "graphics/Bitmap32.h"

#include <QWidget>

namespace lumivox {

// A control with soft edges over whatever lies behind it: each paint fills
// a back buffer with the parent's image (DrawParentImage), lets PaintTo
// draw the content over it and shows the buffer. Moving or resizing
// repaints it.
class TAlphaTransparentControl : public QWidget {
    Q_OBJECT
public:
    explicit TAlphaTransparentControl(QWidget *parent = nullptr);
    ~TAlphaTransparentControl() override;

protected:
    // Draws the control's content over the background in Buffer; empty here.
    virtual void PaintTo(TBitmap32 *buffer);

    void paintEvent(QPaintEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    OwnedPtr<TBitmap32> buffer_;
};

} // namespace lumivox
