/*
 * Builds a tooltip window with a stem at a given point and sees it through to its end. The
 * constructor measures the content, picks the side of the point where the balloon fits, and masks
 * the window to the outline that painting uses too. Time-out, close button, click and window close
 * meet in finish(), which hides the balloon, schedules its deletion and lets go of notifier and
 * sender; after a click the notification follows. The finished_ flag keeps this from running
 * twice.
 */
#include "ui/controls/BalloonHintWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <vector>

namespace lumivox {

namespace {

constexpr int Margin = 8;
constexpr int Gap = 6;
constexpr int IconSize = 16;
constexpr int CloseSize = 14;
constexpr int MaxTextWidth = 320;
constexpr int StemHeight = 14;
constexpr int StemWidth = 14;
constexpr int StemInset = 16; // from the balloon's side to the stem's tip
constexpr int Radius = 6;

// Balloons still open when the application object goes away are freed
// with it, together with the references they hold.
std::vector<TBalloonHintWindow *> &openBalloons()
{
    static std::vector<TBalloonHintWindow *> list;
    return list;
}

// Each delete shortens the list, because the destructor takes the balloon out of it; without that
// the loop would not end.
void freeOpenBalloons()
{
    while (!openBalloons().empty()) delete openBalloons().back();
}

bool stemOnTop(TBalloonPosition p)
{
    return p == TBalloonPosition::bpLeftDown || p == TBalloonPosition::bpRightDown;
}

bool stemOnLeft(TBalloonPosition p)
{
    return p == TBalloonPosition::bpRightDown || p == TBalloonPosition::bpRightUp;
}

} // namespace

TBalloonPosition balloonPositionOfIconKind(std::uint8_t iconKind)
{
    switch (iconKind) {
    case 1: return TBalloonPosition::bpLeftUp;
    case 2: return TBalloonPosition::bpLeftDown;
    case 3: return TBalloonPosition::bpRightUp;
    case 4: return TBalloonPosition::bpRightDown;
    default: return TBalloonPosition::bpAuto;
    }
}

TBalloonHintWindow::TBalloonHintWindow(const TContent &content, TBalloonPosition position, const QPoint &anchor,
                                       const Ref<IChangeNotifier> &notifier, const Ref<IInterface> &sender)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint), content_(content), requested_(position),
      anchor_(anchor), notifier_(notifier), sender_(sender)
{
    setObjectName(QStringLiteral("BalloonHint"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    if (openBalloons().empty()) {
        static bool routineAdded = false;
        if (!routineAdded) qAddPostRoutine(&freeOpenBalloons);
        routineAdded = true;
    }
    openBalloons().push_back(this);

    // The order matters: place() needs the bodySize_ that layoutContent() computes, and outline()
    // needs the position_ and the window height that place() sets.
    layoutContent();
    place();
    setMask(QRegion(outline().toFillPolygon().toPolygon()));

    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &TBalloonHintWindow::cancel);
    // The time runs from construction, not from the first show(), which is left to the caller.
    if (content_.timeout > 0) timer_.start(content_.timeout);
}

TBalloonHintWindow::~TBalloonHintWindow()
{
    auto &list = openBalloons();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    finished_ = true;
    // The hint may go with its last reference here; it finds this balloon
    // already closing.
    notifier_.reset();
    sender_.reset();
}

// Measures for a body whose top edge is at y 0; place() moves the rectangles down if the stem ends
// up on top. Header and text share the width of the wider one.
void TBalloonHintWindow::layoutContent()
{
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics fm(font());
    const QFontMetrics bfm(bold);

    int x = Margin;
    if (!content_.icon.isNull()) {
        iconRect_ = QRect(Margin, Margin, IconSize, IconSize);
        x += IconSize + Gap;
    }
    const QRect headerBounds = content_.header.isEmpty()
                                   ? QRect()
                                   : bfm.boundingRect(QRect(0, 0, MaxTextWidth, 10000), Qt::TextWordWrap,
                                                      content_.header);
    const QRect textBounds = content_.text.isEmpty()
                                 ? QRect()
                                 : fm.boundingRect(QRect(0, 0, MaxTextWidth, 10000), Qt::TextWordWrap, content_.text);
    const int textWidth = std::max(headerBounds.width(), textBounds.width());
    int y = Margin;
    headerRect_ = QRect(x, y, textWidth, headerBounds.height());
    if (!headerBounds.isEmpty()) y += headerBounds.height() + (textBounds.isEmpty() ? 0 : 4);
    textRect_ = QRect(x, y, textWidth, textBounds.height());
    y += textBounds.height();

    int width = x + textWidth + Margin;
    // With an icon and 200 pixels of text, x is 8 + 16 + 6 = 30 and the width 238. The close
    // button then starts at 236 and the width becomes 258, which leaves 8 pixels right of the
    // button.
    if (content_.showCloseButton) {
        closeRect_ = QRect(width - Margin + Gap, Margin, CloseSize, CloseSize);
        width += Gap + CloseSize;
    }
    // Without an icon or close button the QRect is null and its bottom() is -1, so that term is
    // just Margin and cannot decide the height. The width has a floor of 2 * 16 + 14 = 46, enough
    // for the stem on either side.
    int height = std::max({y + Margin, iconRect_.bottom() + 1 + Margin, closeRect_.bottom() + 1 + Margin});
    bodySize_ = QSize(std::max(width, 2 * StemInset + StemWidth), height);
}

// Puts the stem's tip on the anchor pixel. For a balloon 200 wide and an anchor at x 500, a stem
// on the left gives left = 484, one on the right 500 - 183 = 317.
QRect TBalloonHintWindow::geometryFor(TBalloonPosition p) const
{
    const int w = bodySize_.width();
    const int h = bodySize_.height() + StemHeight;
    const int left = stemOnLeft(p) ? anchor_.x() - StemInset : anchor_.x() - (w - 1 - StemInset);
    const int top = stemOnTop(p) ? anchor_.y() : anchor_.y() - (h - 1);
    return QRect(left, top, w, h);
}

// Runs once per balloon: the translations at its end add up, so a second call would shift the
// content again when the stem is on top.
void TBalloonHintWindow::place()
{
    position_ = requested_;
    // The screen that holds the point; the balloon stays on it.
    QScreen *screen = QGuiApplication::screenAt(anchor_);
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect();
    if (avail.isValid() && (position_ == TBalloonPosition::bpAuto || !avail.contains(geometryFor(position_)))) {
        // The requested position when it fits, else the first one that
        // fits, else the one that shows most.
        const TBalloonPosition first = position_ == TBalloonPosition::bpAuto ? TBalloonPosition::bpRightDown : position_;
        position_ = first;
        qint64 best = -1;
        for (TBalloonPosition p : {first, TBalloonPosition::bpRightDown, TBalloonPosition::bpLeftDown,
                                   TBalloonPosition::bpRightUp, TBalloonPosition::bpLeftUp}) {
            const QRect shown = avail.intersected(geometryFor(p));
            const qint64 area = static_cast<qint64>(shown.width()) * shown.height();
            if (area > best) {
                best = area;
                position_ = p;
            }
            // All candidates have the same size, so one that fits completely has the largest
            // possible area and has just been taken as the best.
            if (shown == geometryFor(p)) break;
        }
    }
    QRect g = geometryFor(position_);
    // A point so near the edge that no side fits: the balloon moves onto
    // the screen, its stem no longer quite at the point.
    if (avail.isValid()) {
        // Left and top are corrected last, so a balloon larger than the screen keeps its upper
        // left corner, where the content starts, visible.
        if (g.right() > avail.right()) g.moveRight(avail.right());
        if (g.bottom() > avail.bottom()) g.moveBottom(avail.bottom());
        if (g.left() < avail.left()) g.moveLeft(avail.left());
        if (g.top() < avail.top()) g.moveTop(avail.top());
    }
    const int dy = stemOnTop(position_) ? StemHeight : 0;
    iconRect_.translate(0, dy);
    headerRect_.translate(0, dy);
    textRect_.translate(0, dy);
    closeRect_.translate(0, dy);
    setGeometry(g);
}

QPainterPath TBalloonHintWindow::outline() const
{
    const int w = bodySize_.width();
    const int bodyTop = stemOnTop(position_) ? StemHeight : 0;
    QPainterPath body;
    body.addRoundedRect(QRectF(0, bodyTop, w - 1, bodySize_.height() - 1), Radius, Radius);

    const qreal tipX = stemOnLeft(position_) ? StemInset : w - 1 - StemInset;
    // The base runs from x 16 to 30 for a stem on the left, with the tip in line with its outer
    // end. It reaches one pixel into the body, so that united() yields a single shape.
    const qreal baseX = stemOnLeft(position_) ? tipX : tipX - StemWidth;
    QPolygonF stem;
    if (stemOnTop(position_)) {
        stem << QPointF(tipX, 0) << QPointF(baseX, bodyTop + 1) << QPointF(baseX + StemWidth, bodyTop + 1);
    } else {
        const qreal bodyBottom = bodySize_.height() - 2;
        stem << QPointF(tipX, height() - 1) << QPointF(baseX, bodyBottom) << QPointF(baseX + StemWidth, bodyBottom);
    }
    QPainterPath stemPath;
    stemPath.addPolygon(stem);
    stemPath.closeSubpath();
    return body.united(stemPath);
}

void TBalloonHintWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(palette().color(QPalette::ToolTipText));
    p.setBrush(palette().color(QPalette::ToolTipBase));
    p.drawPath(outline());

    if (!content_.icon.isNull()) p.drawPixmap(iconRect_, content_.icon);
    if (!content_.header.isEmpty()) {
        QFont bold = font();
        bold.setBold(true);
        p.setFont(bold);
        p.drawText(headerRect_, Qt::TextWordWrap, content_.header);
        p.setFont(font());
    }
    if (!content_.text.isEmpty()) p.drawText(textRect_, Qt::TextWordWrap, content_.text);
    if (content_.showCloseButton) {
        const QRect r = closeRect_.adjusted(3, 3, -3, -3);
        p.drawLine(r.topLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomLeft());
    }
}

void TBalloonHintWindow::mouseReleaseEvent(QMouseEvent *event)
{
    // A finished balloon lives on until the event loop deletes it; finished_ keeps a mouse release
    // in that time from notifying again.
    if (event->button() != Qt::LeftButton || finished_) return;
    if (closeRect_.contains(event->position().toPoint())) {
        cancel();
        return;
    }
    clicked();
}

void TBalloonHintWindow::closeEvent(QCloseEvent *event)
{
    finish();
    event->accept();
}

void TBalloonHintWindow::clicked()
{
    // A listener may hide or release the hint; the local references keep
    // notifier and sender alive until the notification is over.
    Ref<IChangeNotifier> notifier = notifier_;
    Ref<IInterface> sender = sender_;
    // Closing comes first, so a listener that asks isClosing() or calls cancel() finds the balloon
    // already finished. finish() empties the members, hence the copies above.
    finish();
    if (notifier) notifier->Notify(0, sender.get());
}

void TBalloonHintWindow::cancel()
{
    finish();
}

void TBalloonHintWindow::finish()
{
    if (finished_) return;
    finished_ = true;
    timer_.stop();
    hide();
    deleteLater();
    // Moved into locals, so the members are empty before a release can run other code. If letting
    // go destroys the hint and that calls cancel(), the check at the top returns at once.
    Ref<IChangeNotifier> notifier = std::move(notifier_);
    Ref<IInterface> sender = std::move(sender_);
}

} // namespace lumivox
