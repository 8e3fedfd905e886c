/*
 * Shows a player's pictures in a Qt widget and feeds its tick and message handlers. Drawing goes
 * to the display's buffer; a flush copies changed areas to the screen picture and adds them to
 * Pending, which the next tick repaints. Keys, close requests and posted messages all pass through
 * SendMessage. Setup must come before RunModal, whose local loop runs until Closed quits it.
 */
#include "slideshow/window/PlayerWidgetWindow.h"

#include "core/base/Guarded.h"
#include "graphics/Bitmap32.h"
#include "graphics/RectCopy.h"
#include "slideshow/SlideShowLog.h"
#include "slideshow/player/SlideShowPlayerProperties.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

namespace lumivox {

namespace {

// The one event type that carries the player's messages.
QEvent::Type playerMessageType()
{
    // The static keeps one number for the whole run; registering anew per call would make event()
    // miss the posted messages.
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

class TPlayerMessageEvent : public QEvent {
public:
    explicit TPlayerMessageEvent(const TPlayerMessage &message) : QEvent(playerMessageType()), Message(message) {}
    TPlayerMessage Message;
};

QRect qRect(const TRect &r)
{
    // Built from a size, because QRect's two-corner form counts the lower right corner as inside
    // and would come out one pixel too large.
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

} // namespace

// --- the widget ------------------------------------------------------------------------

TPlayerWidget::TPlayerWidget(TPlayerWidgetWindow *window) : window_(window)
{
    // paintEvent covers what it is asked for from Screen, so Qt need not erase the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

bool TPlayerWidget::event(QEvent *e)
{
    if (e->type() == playerMessageType()) {
        // Runs when Qt delivers the queued event, so a posted message takes the same path as a
        // sent one from here on.
        window_->SendMessage(static_cast<TPlayerMessageEvent *>(e)->Message);
        return true;
    }
    return QWidget::event(e);
}

void TPlayerWidget::paintEvent(QPaintEvent *e)
{
    QPainter painter(this);
    for (const QRect &r : e->region()) painter.drawImage(r.topLeft(), Screen, r);
}

void TPlayerWidget::keyPressEvent(QKeyEvent *e)
{
    window_->SendMessage({PlayerMessage::KeyDown, e->key(), std::intptr_t(e->modifiers().toInt())});
}

void TPlayerWidget::closeEvent(QCloseEvent *e)
{
    // The player decides: a close it did not ask for ends the show as the
    // user's end would; the window hides when the player lets it close.
    e->ignore();
    window_->SendMessage({PlayerMessage::Close, 0, 0});
}

// --- the display -----------------------------------------------------------------------

TPlayerWidgetDisplay::TPlayerWidgetDisplay(TPlayerWidget *widget, int width, int height) : widget_(widget)
{
    buffer_ = create<TBitmap32>();
    buffer_->SetSize(width, height);
    screen_ = create<TBitmap32>();
    screen_->SetSize(width, height);
    widget_->Screen = screen_->image();
}

TPlayerWidgetDisplay::~TPlayerWidgetDisplay()
{
    // Screen is a view of screen_'s pixels and the copier works on both bitmaps, so both go before
    // the bitmaps are freed.
    widget_->Screen = QImage();
    copier_.reset();
    freeQuietlyAndNil(buffer_);
    freeQuietlyAndNil(screen_);
}

void TPlayerWidgetDisplay::Flush()
{
    Flush(buffer_->BoundsRect());
}

void TPlayerWidgetDisplay::Flush(const TRect &r)
{
    // The copier is kept between flushes and rebuilt only when it no longer fits the two bitmaps.
    if (!copier_ || !copier_->Fits(*screen_, *buffer_)) copier_ = std::make_unique<TRectCopier>(*screen_, *buffer_);
    // When nothing was copied, the area is not marked and causes no repaint.
    if (copier_->Copy(r) > 0) widget_->Pending += qRect(r);
}

void TPlayerWidgetDisplay::Refresh()
{
    widget_->Pending += widget_->rect();
}

int TPlayerWidgetDisplay::TextHeight(const QString &text)
{
    return QFontMetrics(widget_->font()).boundingRect(text).height();
}

void TPlayerWidgetDisplay::Rectangle(const TRect &r)
{
    QPainter painter(&widget_->Screen);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    // A one-pixel pen draws its right and bottom lines beyond the given size: for a width of 10,
    // drawRect gets 9 and paints 10 columns.
    painter.drawRect(qRect(r).adjusted(0, 0, -1, -1));
    widget_->Pending += qRect(r);
}

void TPlayerWidgetDisplay::TextOut(int x, int y, const QString &text)
{
    QPainter painter(&widget_->Screen);
    painter.setFont(widget_->font());
    painter.setPen(Qt::black);
    const QRect box = QFontMetrics(widget_->font()).boundingRect(text).translated(x, y);
    // The caller's y is the top of the text, while drawText expects the baseline, hence the added
    // ascent. The marked box is shifted by the same amount.
    painter.drawText(QPoint(x, y + QFontMetrics(widget_->font()).ascent()), text);
    widget_->Pending += box.translated(0, QFontMetrics(widget_->font()).ascent());
}

// --- the window ------------------------------------------------------------------------

TPlayerWidgetWindow::TPlayerWidgetWindow() = default;

TPlayerWidgetWindow::~TPlayerWidgetWindow()
{
    // The display's destructor writes to the widget, so the display has to go first.
    display_.reset();
    widget_.reset();
    freeQuietlyAndNil(backBuffer_);
}

void TPlayerWidgetWindow::Setup(TSlideShowPlayer *, TSlideShow *, std::int32_t, std::int32_t,
                                TSlideShowPlayerProperties *settings)
{
    const int width = settings ? settings->PrimaryWidth : 800;
    const int height = settings ? settings->PrimaryHeight : 600;
    widget_ = std::make_unique<TPlayerWidget>(this);
    widget_->setFixedSize(width, height);
    backBuffer_ = create<TBitmap32>();
    backBuffer_->SetSize(width, height);
    backBuffer_->Clear(clBlack32);
    display_ = std::make_unique<TPlayerWidgetDisplay>(widget_.get(), width, height);
    display_->Buffer()->Clear(clBlack32);
    display_->ScreenBitmap()->Clear(clBlack32);
}

void TPlayerWidgetWindow::RunModal()
{
    // Without a Setup there is nothing to show, and the call returns at once.
    if (!widget_) return;
    QEventLoop loop;
    QTimer timer;
    // Whenever the loop has nothing else to do.
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [this] { tick(); });
    loop_ = &loop;
    timer_ = &timer;
    closing_ = false;
    widget_->show();
    timer.start();
    loop.exec();
    // Timer and loop live on this stack frame; clearing the pointers keeps a later Closed from
    // reaching them.
    timer_ = nullptr;
    loop_ = nullptr;
}

void TPlayerWidgetWindow::tick()
{
    if (closing_) return;
    if (tick_) tick_();
    // Tested again after the handler, which may have closed the show. The repaint happens at once,
    // so Pending can be emptied right after it.
    if (widget_ && !widget_->Pending.isEmpty()) {
        widget_->repaint(widget_->Pending);
        widget_->Pending = QRegion();
    }
}

void TPlayerWidgetWindow::PostMessage(const TPlayerMessage &message)
{
    // Qt takes ownership of a posted event and deletes it after delivery, so it must come from the
    // heap.
    if (widget_) QCoreApplication::postEvent(widget_.get(), new TPlayerMessageEvent(message));
}

void TPlayerWidgetWindow::SendMessage(const TPlayerMessage &message)
{
    if (handler_ && handler_(message)) return;
    if (message.Msg == PlayerMessage::Close) Closed();
}

void TPlayerWidgetWindow::Closed()
{
    // Makes repeated closing harmless: only the first call stops the timer, hides the widget and
    // quits the loop.
    if (closing_) return;
    closing_ = true;
    if (timer_) timer_->stop();
    if (widget_) widget_->hide();
    if (loop_) loop_->quit();
}

} // namespace lumivox
