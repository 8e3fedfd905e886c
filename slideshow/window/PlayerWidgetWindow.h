#pragma once

#include "graphics/RectCopy.h"
#include "slideshow/player/PlayerDisplay.h"
#include "slideshow/player/SlideShowPlayerWindow.h"

#include <QImage>
#include <QRegion>
#include <QWidget>
#include <memory>

class QEventLoop;
class QTimer;

namespace lumivox {

class TPlayerWidgetWindow;

// The player's window on screen: shows what the display flushed, turns
// keys and close requests into the player's messages and delivers posted
// messages on the window's thread.
class TPlayerWidget : public QWidget {
    Q_OBJECT
public:
    explicit TPlayerWidget(TPlayerWidgetWindow *window);

    // The picture the window shows: only flushed areas reach it.
    QImage Screen;
    // What changed since the last repaint.
    QRegion Pending;

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    TPlayerWidgetWindow *window_;
};

// The display of the widget window: the buffer the objects draw into and
// the widget's screen picture that flushes copy to.
class TPlayerWidgetDisplay : public TPlayerDisplay {
public:
    TPlayerWidgetDisplay(TPlayerWidget *widget, int width, int height);
    ~TPlayerWidgetDisplay() override;

    TBitmap32 *Buffer() override { return buffer_; }
    void Flush() override;
    void Flush(const TRect &r) override;
    void Refresh() override;
    int TextHeight(const QString &text) override;
    void Rectangle(const TRect &r) override;
    void TextOut(int x, int y, const QString &text) override;

    // The screen picture as a bitmap (it shares the widget's pixels).
    TBitmap32 *ScreenBitmap() { return screen_; }

private:
    TPlayerWidget *widget_;
    TBitmap32 *buffer_ = nullptr; // owned
    TBitmap32 *screen_ = nullptr; // owned; the widget's Screen is a view of it
    std::unique_ptr<TRectCopier> copier_; // buffer to screen
};

// A player window of Qt widgets: RunModal shows it and runs a local event
// loop that calls the tick handler whenever the loop is idle, until the
// window closes.
class TPlayerWidgetWindow : public TSlideShowPlayerWindow {
public:
    TPlayerWidgetWindow();
    ~TPlayerWidgetWindow() override;

    void Setup(TSlideShowPlayer *player, TSlideShow *show, std::int32_t param1, std::int32_t param2,
               TSlideShowPlayerProperties *settings) override;
    void SetTickHandler(TTickHandler handler) override { tick_ = std::move(handler); }
    void SetMessageHandler(TMessageHandler handler) override { handler_ = std::move(handler); }
    void RunModal() override;
    // Queued as an event of the widget; handled on the window's thread.
    void PostMessage(const TPlayerMessage &message) override;
    // Handled now; a close request the handler does not take closes the window.
    void SendMessage(const TPlayerMessage &message) override;
    TPlayerDisplay *GetDisplay() override { return display_.get(); }
    TBitmap32 *GetBackBuffer() override { return backBuffer_; }

    TPlayerWidget *Widget() { return widget_.get(); }
    TPlayerWidgetDisplay *Display() { return display_.get(); }

    // The window closes for good (by the widget's close event).
    void Closed();

private:
    void tick();

    std::unique_ptr<TPlayerWidget> widget_;
    std::unique_ptr<TPlayerWidgetDisplay> display_;
    TBitmap32 *backBuffer_ = nullptr; // owned
    TTickHandler tick_;
    TMessageHandler handler_;
    QEventLoop *loop_ = nullptr; // while RunModal runs
    QTimer *timer_ = nullptr;
    bool closing_ = false;
};

} // namespace lumivox
