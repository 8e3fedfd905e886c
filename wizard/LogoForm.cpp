/*
 * Shows a start picture in a borderless window and closes it by timer or click. ShowLogoForm runs
 * the whole sequence: make the form, get a picture, size and centre the window, show it. The first
 * showing records the start tick against which TimerTimer and WaitForDuration measure. A picture
 * is handed in, taken from the read-ahead store that PrefetchLogoPicture fills under the same file
 * name, or read on the spot.
 */
#include "wizard/LogoForm.h"
#include "wizard/WizardLog.h"

#include "core/base/Guarded.h"
#include "core/services/ApplicationInfoInt.h"
#include "core/services/DirManagerInt.h"
#include "core/threads/Prefetch.h"
#include "graphics/Bitmap32.h"
#include "graphics/Bitmap32Tools.h"
#include "programshell/WizardStrings.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

namespace lumivox {

namespace {

// The picture of a logo file as the form shows it; null when it cannot be
// loaded (logged).
QImage readLogoPicture(const QString &fileName)
{
    QImage picture;
    guarded(lcLogo(), "loading the logo picture", [&] {
        TBitmap32 bitmap;
        bitmap.LoadFromFile(fileName);
        // A bitmap without area leaves the picture null, which the form treats like a failed load.
        if (bitmap.Width() <= 0 || bitmap.Height() <= 0) return false;
        picture = Bitmap32ToBitmap(&bitmap);
        return true;
    });
    return picture;
}

// The logo file the application information names, in the named folder
// "HomeDir"; empty without application information.
QString logoFileName()
{
    QString home;
    // Without a directory manager home stays empty, and the logo's name is used as the information
    // gives it.
    if (const Ref<IDirManager> dirs = TryGetDirManager()) dirs->GetDir(QStringLiteral("HomeDir"), thisModuleHandle(), home);
    const Ref<IApplicationInfo> info = TryGetApplicationInfo();
    return info ? home + info->GetLogoFileName() : QString();
}

// Logo pictures read ahead on a thread of their own (PrefetchLogoPicture),
// by file name; the form that loads the same file takes its picture.
TPrefetch<QString, QImage> &prefetchedLogos()
{
    static TPrefetch<QString, QImage> p;
    return p;
}

// The picture area: the form paints into it.
class TLogoPaintBox : public QWidget {
public:
    TLogoPaintBox(TLogoForm *form, QWidget *parent) : QWidget(parent), form_(form) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        form_->PaintBoxPaint(painter);
    }

private:
    TLogoForm *form_;
};

void centreOnScreen(QWidget *w)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    // A 287 x 224 form on a 1920 x 1080 screen at the origin goes to (959 - 143, 539 - 112) =
    // (816, 427).
    w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
}

} // namespace

TLogoForm::TLogoForm(QWidget *owner)
    : QDialog(owner, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("LogoForm"));
    // The program ends with its main window, whether the logo is still up or not.
    setAttribute(Qt::WA_QuitOnClose, false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    LogoPanel = new QWidget(this);
    LogoPanel->setObjectName(QStringLiteral("LogoPanel"));
    auto *panelLayout = new QVBoxLayout(LogoPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    PaintBox = new TLogoPaintBox(this, LogoPanel);
    PaintBox->setObjectName(QStringLiteral("PaintBox"));
    // The paint box has no mouse handling of its own; its clicks reach the form through
    // eventFilter.
    PaintBox->installEventFilter(this);
    panelLayout->addWidget(PaintBox);
    layout->addWidget(LogoPanel, 1);
    AdditionalPanel = new QWidget(this);
    AdditionalPanel->setObjectName(QStringLiteral("AdditionalPanel"));
    AdditionalPanel->setFixedHeight(AdditionalPanelHeight);
    AdditionalPanel->hide();
    layout->addWidget(AdditionalPanel);
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(TimerInterval);
    connect(Timer, &QTimer::timeout, this, &TLogoForm::TimerTimer);
    resize(DesignWidth, DesignHeight);
}

void TLogoForm::SetPicture(const QImage &picture)
{
    // Changes the picture only; the window keeps its size until FitToPicture is called.
    picture_ = picture;
    PaintBox->update();
}

bool TLogoForm::LoadPicture(const QString &fileName)
{
    // A null picture read ahead still counts as a result, so a file that failed there is not read
    // a second time here.
    std::optional<QImage> read = prefetchedLogos().Take(fileName);
    picture_ = read ? std::move(*read) : readLogoPicture(fileName);
    PaintBox->update();
    return !picture_.isNull();
}

void TLogoForm::FitToPicture()
{
    // Without a picture the form keeps its design size, which leaves room for the message.
    if (picture_.isNull()) return;
    const int extra = Frame ? 2 : 0;
    int height = picture_.height() + extra;
    // Asks isHidden() rather than isVisible(), so a panel told to show counts although the form is
    // not on screen yet. A framed 400 x 300 picture with the panel gives 402 x 343.
    if (!AdditionalPanel->isHidden()) height += AdditionalPanel->height();
    setFixedSize(picture_.width() + extra, height);
}

void TLogoForm::PaintBoxPaint(QPainter &painter)
{
    if (!picture_.isNull()) {
        const int offset = Frame ? 1 : 0;
        painter.drawImage(QPoint(offset, offset), picture_);
        return;
    }
    painter.fillRect(PaintBox->rect(), Qt::white);
    painter.setPen(Qt::black);
    painter.drawText(PaintBox->rect().adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                     WizardStrings::Translate(WizardStrings::LogoNotLoaded));
}

void TLogoForm::FirstActivation()
{
    // Only the first call sets the start tick; showing the form again does not prolong its time.
    if (!firstActivation_) return;
    firstActivation_ = false;
    startTick_ = Clock->Now();
}

void TLogoForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A splash window is not always activated by the window system: its
    // first showing counts as its first activation.
    FirstActivation();
}

bool TLogoForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == PaintBox && event->type() == QEvent::MouseButtonRelease) {
        CloseLogo();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TLogoForm::TimerTimer()
{
    // Until the first activation startTick_ is 0, and the difference would be the whole clock
    // value, closing the form at once.
    if (firstActivation_) return;
    // The clamp comes before the cast because a negative Duration would turn into a huge unsigned
    // one. With a start at 1000 and Duration 4000, a tick at 5000 keeps the form and the next
    // later one closes it.
    if (Clock->Now() - startTick_ > std::uint64_t(std::max<std::int32_t>(Duration, 0))) CloseLogo();
}

void TLogoForm::WaitForDuration()
{
    // Starts the count for a form never shown. The loop then blocks the calling thread, so on the
    // GUI thread neither clicks nor timer ticks are handled meanwhile.
    FirstActivation();
    while (Clock->Now() - startTick_ < std::uint64_t(std::max<std::int32_t>(Duration, 0)))
        QThread::msleep(50);
}

void TLogoForm::CloseLogo()
{
    Timer->stop();
    if (isHidden()) show();
    // exec() makes the dialog modal while it runs, so this branch ends that loop with Accepted.
    if (isModal())
        done(QDialog::Accepted);
    else
        close();
}

QPointer<TLogoForm> ShowLogoForm(TLogoForm::FormClass formClass, bool modal, std::int32_t duration,
                                 TBitmap32 *snapshot, QWidget *owner, const QImage *graphic, bool freeOnClose)
{
    QPointer<TLogoForm> form = (formClass ? formClass : &TLogoForm::Create)(owner);
    form->Duration = duration;
    form->FreeOnClose = freeOnClose;
    form->setAttribute(Qt::WA_DeleteOnClose, freeOnClose);
    if (graphic) {
        form->SetPicture(*graphic);
    } else {
        const QString fileName = logoFileName();
        if (!fileName.isEmpty()) form->LoadPicture(fileName);
    }
    // The order matters: the size depends on the picture and the centring on the size.
    form->FitToPicture();
    centreOnScreen(form);
    // A duration of 0 leaves the timer off, so only a click or a direct CloseLogo call closes the
    // form.
    if (duration != 0) form->Timer->start();
    if (snapshot) {
        snapshot->SetSize(form->width(), form->height());
        form->show();
        form->repaint();
        // ARGB32 gives 32 bits per pixel, so rows can be copied as TColor32. Both sizes bound the
        // copy, as a grab on a scaled screen has more pixels than the form's logical size.
        const QImage shot = form->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < shot.height() && y < snapshot->Height(); ++y)
            std::copy_n(reinterpret_cast<const TColor32 *>(shot.constScanLine(y)),
                        std::min(shot.width(), snapshot->Width()), snapshot->ScanLine(y));
    }
    if (modal) {
        // With WA_DeleteOnClose the form is deleted before exec() returns; the QPointer is then
        // null and must not be followed.
        form->exec();
    } else {
        form->show();
        form->repaint();
    }
    return form;
}

void PrefetchLogoPicture()
{
    const QString fileName = logoFileName();
    // The name is captured by value because the reader may run after this function has returned.
    // It yields a QImage, which may be made outside the GUI thread.
    if (!fileName.isEmpty()) prefetchedLogos().Start(fileName, [fileName] { return readLogoPicture(fileName); });
}

void DropLogoPicture()
{
    prefetchedLogos().Drop();
}

const UnitEntry &LogoPictureUnit()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const UnitEntry unit{"LogoPicture", &PrefetchLogoPicture, &DropLogoPicture};
    return unit;
}

} // namespace lumivox
