#pragma once

#include "core/object/ChangeNotifier.h"

#include <QPainterPath>
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>

namespace lumivox {

// Where a balloon sits relative to the point its stem touches.
enum class TBalloonPosition { bpAuto, bpLeftUp, bpLeftDown, bpRightUp, bpRightDown };

// 1 left-up, 2 left-down, 3 right-up, 4 right-down, every other kind automatic.
TBalloonPosition balloonPositionOfIconKind(std::uint8_t iconKind);

// The balloon window of a notify hint: header, text, optional icon and
// close button, and a stem pointing at the anchor point. It closes on its
// time-out, a click or its close button and then frees itself; until then
// it holds the hint's notifier and the sender of the click notification,
// so the hint that showed it may be released at once.
class TBalloonHintWindow : public QWidget {
    Q_OBJECT
public:
    struct TContent {
        QString header;
        QString text;
        QPixmap icon;
        bool showCloseButton = false;
        int timeout = 0; // milliseconds; 0 or less: until clicked or cancelled
    };

    TBalloonHintWindow(const TContent &content, TBalloonPosition position, const QPoint &anchor,
                       const Ref<IChangeNotifier> &notifier, const Ref<IInterface> &sender);
    ~TBalloonHintWindow() override;

    // Closes without a click notification.
    void cancel();

    const TContent &content() const { return content_; }
    TBalloonPosition requestedPosition() const { return requested_; }
    // The position actually taken (never bpAuto).
    TBalloonPosition position() const { return position_; }
    QPoint anchor() const { return anchor_; }
    // In the balloon's own coordinates; empty without a close button.
    QRect closeButtonRect() const { return closeRect_; }
    bool isClosing() const { return finished_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void layoutContent();
    void place();
    QRect geometryFor(TBalloonPosition position) const;
    QPainterPath outline() const;
    void clicked();
    void finish();

    TContent content_;
    TBalloonPosition requested_;
    TBalloonPosition position_ = TBalloonPosition::bpRightDown;
    QPoint anchor_;
    Ref<IChangeNotifier> notifier_;
    Ref<IInterface> sender_;
    QTimer timer_;
    QSize bodySize_;
    QRect iconRect_, headerRect_, textRect_, closeRect_;
    bool finished_ = false;
};

} // namespace lumivox
