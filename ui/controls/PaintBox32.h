#pragma once

#include "graphics/Bitmap32.h"

#include <QWidget>
#include <functional>

namespace lumivox {

// A paint box with a back buffer of its own size: the owner paints the
// buffer (OnPaintBuffer) when it is out of date, the control shows it.
// Drawn buttons over it copy their background from the buffer.
class TPaintBox32 : public QWidget {
    Q_OBJECT
public:
    using TPaintBufferEvent = std::function<void(TPaintBox32 *sender)>;

    explicit TPaintBox32(QWidget *parent = nullptr);
    ~TPaintBox32() override;

    // The buffer, brought up to date first (sized to the control, cleared
    // to transparent and painted by OnPaintBuffer) when it is not.
    TBitmap32 *Buffer();
    // The buffer is painted again before its next use.
    void Invalidate();

    TPaintBufferEvent OnPaintBuffer;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    OwnedPtr<TBitmap32> buffer_;
    bool valid_ = false;
};

} // namespace lumivox
