#pragma once

#include <QImage>
#include <QLabel>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <memory>
#include <vector>

namespace lumivox {

class TThreadWake;
class TUpdateThread;

// Shows the frames of an animated picture; the frame index may be advanced
// from any thread, the frames are drawn on the GUI thread. The animation
// thread belongs to the animator and ends before it: nothing of the
// animator is left to a thread that outlives it.
class TGifAnimator : public QWidget {
    Q_OBJECT
public:
    static constexpr int DesignWidth = 104;
    static constexpr int DesignHeight = 74;

    explicit TGifAnimator(QWidget *parent = nullptr);
    ~TGifAnimator() override;

    // Reads every frame; false (and no picture) when the file cannot be read
    // or is no regular file (a named pipe or a device is not waited on).
    bool LoadFromFile(const QString &fileName);
    bool HasPicture() const { return !frames_.empty(); }
    int FrameCount() const { return frameCount_.load(std::memory_order_relaxed); }
    int FrameIndex() const { return frameIndex_.load(std::memory_order_relaxed); }
    int PaintedFrames() const { return paintedFrames_; }

    // Thread-safe: the next frame, or the first after the last. The GUI
    // thread shows it whenever it gets to run its events.
    void AdvanceFrame();

    // A thread of the animator's own advances the frame every 50 ms,
    // whatever the GUI thread is doing, until StopAnimation or the end of
    // the animator. GUI thread only, as StopAnimation.
    void StartAnimation();
    void StopAnimation();
    bool IsAnimating() const { return static_cast<bool>(thread_); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void RepaintIfAdvanced();

    std::vector<QImage> frames_; // GUI thread only
    std::atomic<int> frameCount_{0};
    std::atomic<int> frameIndex_{0};
    int paintedIndex_ = -1;
    int paintedFrames_ = 0;
    // Declared last: the thread ends before the wake-up it uses is freed.
    std::unique_ptr<TThreadWake> wake_;
    std::unique_ptr<TUpdateThread> thread_;
};

// The small borderless busy window: a white panel with an animated picture
// and an optional caption below it. Without a picture the panel shows
// "Bitte warten...".
class TImWorkingForm : public QWidget {
    Q_OBJECT
public:
    explicit TImWorkingForm(QWidget *ownerForm);

    bool LoadPicture(const QString &fileName);
    void SetCaptionText(const QString &caption);
    QString CaptionText() const { return captionText_; }
    QString PanelCaption() const { return panelCaption_; }

    TGifAnimator *Animator() const { return animator_; }
    QLabel *CaptionLabel() const { return captionLabel_; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void Activate();
    void LayoutChildren();

    static constexpr int BevelWidth = 1;
    QString panelCaption_;
    QString captionText_;
    TGifAnimator *animator_;
    QLabel *captionLabel_;
};

} // namespace lumivox
