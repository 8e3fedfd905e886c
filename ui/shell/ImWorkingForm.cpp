#include "ui/shell/ImWorkingForm.h"

#include "core/threads/ThreadWake.h"
#include "platform/RegularFile.h"
#include "platform/ThreadTools.h"
#include "ui/UiStrings.h"

#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace lumivox {

namespace {

// A busy picture is small; these bounds keep a damaged or huge file from
// eating the memory.
constexpr int MaxFrames = 1000;
constexpr qint64 MaxFrameBytes = 64 * 1024 * 1024;

} // namespace

// Advances the frame of its animator every 50 ms until it is terminated.
class TUpdateThread {
public:
    explicit TUpdateThread(TGifAnimator *animator) : animator_(animator)
    {
        thread_ = std::thread([this] { Execute(); });
    }
    ~TUpdateThread() { Terminate(); }
    TUpdateThread(const TUpdateThread &) = delete;
    TUpdateThread &operator=(const TUpdateThread &) = delete;

    void Terminate()
    {
        {
            std::lock_guard lock(lock_);
            terminated_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

private:
    void Execute()
    {
        platform::setCurrentThreadName("TUpdateThread");
        std::unique_lock lock(lock_);
        while (!wake_.wait_for(lock, std::chrono::milliseconds(50), [this] { return terminated_; }))
            animator_->AdvanceFrame();
    }

    TGifAnimator *const animator_;
    std::mutex lock_;
    std::condition_variable wake_;
    bool terminated_ = false;
    std::thread thread_;
};

TGifAnimator::TGifAnimator(QWidget *parent)
    : QWidget(parent), wake_(std::make_unique<TThreadWake>([this] { RepaintIfAdvanced(); }))
{
    setObjectName(QStringLiteral("Animator"));
    resize(DesignWidth, DesignHeight);
}

TGifAnimator::~TGifAnimator()
{
    StopAnimation();
}

void TGifAnimator::StartAnimation()
{
    if (!thread_) thread_ = std::make_unique<TUpdateThread>(this);
}

void TGifAnimator::StopAnimation()
{
    thread_.reset();
}

bool TGifAnimator::LoadFromFile(const QString &fileName)
{
    // The animation thread reads only the count and the index.
    frameCount_.store(0);
    frames_.clear();
    frameIndex_.store(0);
    // Only a regular file, opened without waiting: a named pipe or a device
    // would stop the GUI thread that shows the busy window.
    const ScopedDescriptor fd(openRegularFile(fileName, O_RDONLY));
    if (fd.get() < 0) return false;
    QFile file;
    if (!file.open(fd.get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) return false;
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    qint64 bytes = 0;
    while (static_cast<int>(frames_.size()) < MaxFrames) {
        QImage frame;
        if (!reader.read(&frame)) break;
        bytes += frame.sizeInBytes();
        if (bytes > MaxFrameBytes) break;
        frames_.push_back(std::move(frame));
        if (!reader.supportsAnimation()) break;
    }
    frameCount_.store(static_cast<int>(frames_.size()));
    if (frames_.empty()) return false;
    resize(frames_.front().size());
    return true;
}

void TGifAnimator::AdvanceFrame()
{
    const int count = FrameCount();
    const int current = frameIndex_.load(std::memory_order_relaxed);
    frameIndex_.store(current + 1 >= count ? 0 : current + 1, std::memory_order_relaxed);
    // The GUI thread wakes once per frame; a busy one finds a single wake-up
    // when it gets to its events.
    if (count > 1) wake_->Wake();
}

void TGifAnimator::RepaintIfAdvanced()
{
    if (FrameIndex() != paintedIndex_ && isVisible()) repaint();
}

void TGifAnimator::paintEvent(QPaintEvent *)
{
    if (frames_.empty()) return;
    const int index = std::clamp(FrameIndex(), 0, static_cast<int>(frames_.size()) - 1);
    const QImage &frame = frames_[static_cast<std::size_t>(index)];
    QPainter p(this);
    p.drawImage(QPoint((width() - frame.width()) / 2, (height() - frame.height()) / 2), frame);
    paintedIndex_ = index;
    ++paintedFrames_;
}

TImWorkingForm::TImWorkingForm(QWidget *ownerForm)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint),
      panelCaption_(UiStrings::Translate(UiStrings::WorkingPleaseWait)), animator_(new TGifAnimator(this)),
      captionLabel_(new QLabel(this))
{
    setObjectName(QStringLiteral("ImWorkingForm"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    captionLabel_->setObjectName(QStringLiteral("CaptionLabel"));
    captionLabel_->setAlignment(Qt::AlignCenter);
    captionLabel_->hide();
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);

    // Starts as a point at the centre of the owner form, or of the screen
    // when there is no visible owner; showing grows it around that point.
    QRect around;
    if (ownerForm && ownerForm->isVisible()) around = ownerForm->frameGeometry();
    // A tool window of the program's window: above it, not above other
    // applications. Not its child, so that the window's end cannot take the
    // busy window (and the picture the animation thread advances) along.
    if (ownerForm && ownerForm->window()->windowHandle()) {
        winId();
        windowHandle()->setTransientParent(ownerForm->window()->windowHandle());
    }
    else if (QScreen *screen = QGuiApplication::primaryScreen()) around = screen->availableGeometry();
    setGeometry(QRect(around.center(), QSize(1, 1)));
}

bool TImWorkingForm::LoadPicture(const QString &fileName)
{
    if (!animator_->LoadFromFile(fileName)) return false;
    panelCaption_.clear();
    LayoutChildren();
    update();
    return true;
}

void TImWorkingForm::SetCaptionText(const QString &caption)
{
    captionText_ = caption;
    captionLabel_->setText(caption);
}

void TImWorkingForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Activate();
}

void TImWorkingForm::Activate()
{
    const QSize anim = animator_->size();
    const int left = x() - (anim.width() - width()) / 2;
    const int top = y() - (anim.height() - height()) / 2;
    int w = anim.width();
    int labelHeight = 0;
    if (!captionText_.isEmpty()) {
        captionLabel_->show();
        w = std::max(captionLabel_->fontMetrics().horizontalAdvance(captionText_) + 20, anim.width());
        labelHeight = captionLabel_->sizeHint().height();
        captionLabel_->resize(captionLabel_->width(), labelHeight);
    } else {
        captionLabel_->hide();
    }
    setGeometry(left, top, w + 2 * BevelWidth + 2, labelHeight + anim.height() + 2 * BevelWidth + 2);
    LayoutChildren();
}

void TImWorkingForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    LayoutChildren();
}

void TImWorkingForm::LayoutChildren()
{
    const int inset = BevelWidth + 1;
    const int labelHeight = captionLabel_->isVisible() ? captionLabel_->height() : 0;
    const int innerWidth = width() - 2 * inset;
    const int innerHeight = height() - 2 * inset - labelHeight;
    animator_->move(inset + (innerWidth - animator_->width()) / 2, inset + (innerHeight - animator_->height()) / 2);
    captionLabel_->setGeometry(inset, height() - inset - labelHeight, std::max(innerWidth, 0), labelHeight);
}

void TImWorkingForm::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!panelCaption_.isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(rect(), Qt::AlignCenter, panelCaption_);
    }
}

} // namespace lumivox
