#include "ui/ImWorkingForm.h"

#include "ui/UiStrings.h"

#include <QApplication>
#include <QImageReader>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <algorithm>

namespace lumivox {

namespace {

// A busy picture is small; these bounds keep a damaged or huge file from
// eating the memory.
constexpr int MaxFrames = 1000;
constexpr qint64 MaxFrameBytes = 64 * 1024 * 1024;

} // namespace

TGifAnimator::TGifAnimator(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Animator"));
    resize(DesignWidth, DesignHeight);
}

bool TGifAnimator::LoadFromFile(const QString &fileName)
{
    frames_.clear();
    frameCount_ = 0;
    frameIndex_.store(0);
    QImageReader reader(fileName);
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
    frameCount_ = static_cast<int>(frames_.size());
    if (frames_.empty()) return false;
    resize(frames_.front().size());
    return true;
}

void TGifAnimator::AdvanceFrame()
{
    const int count = frameCount_;
    const int current = frameIndex_.load(std::memory_order_relaxed);
    frameIndex_.store(current + 1 >= count ? 0 : current + 1, std::memory_order_relaxed);
    // One queued repaint at a time: the GUI thread wakes once per frame,
    // and a busy one finds a single request when it gets to its events.
    if (count > 1 && !repaintQueued_.exchange(true))
        QMetaObject::invokeMethod(this, &TGifAnimator::RepaintIfAdvanced, Qt::QueuedConnection);
}

void TGifAnimator::RepaintIfAdvanced()
{
    repaintQueued_.store(false);
    if (FrameIndex() != paintedIndex_ && isVisible()) repaint();
}

void TGifAnimator::paintEvent(QPaintEvent *)
{
    if (frames_.empty()) return;
    const int index = std::clamp(FrameIndex(), 0, FrameCount() - 1);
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
