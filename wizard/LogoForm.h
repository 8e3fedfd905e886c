#pragma once

#include "core/object/Units.h"
#include "core/threads/TickSource.h"

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <cstdint>
#include <memory>

class QTimer;

namespace lumivox {

class TBitmap32;

// The logo window of the start: a borderless window above the others,
// centred on the screen, that shows the product's picture and closes by
// itself after Duration milliseconds (looked at every 100 ms) or on a
// click. Without a picture it paints a white area with a message.
class TLogoForm : public QDialog {
    Q_OBJECT
public:
    explicit TLogoForm(QWidget *owner = nullptr);

    // The form class of ShowLogoForm: makes a logo form for an owner.
    using FormClass = TLogoForm *(*)(QWidget *owner);
    static TLogoForm *Create(QWidget *owner) { return new TLogoForm(owner); }

    // Milliseconds from the first activation to the automatic close; 0
    // keeps the window until it is clicked.
    std::int32_t Duration = 4000;
    // The form frees itself once closed.
    bool FreeOnClose = false;
    // Draws a one-pixel margin around the picture (2 pixels more each way).
    bool Frame = false;
    // The clock of Duration; tests hand in their own.
    std::shared_ptr<const TickSource> Clock = systemTickSource();

    // The picture shown: the form's own (loaded) or one handed in.
    void SetPicture(const QImage &picture);
    const QImage &Picture() const { return picture_; }
    bool HasPicture() const { return !picture_.isNull(); }
    // Loads the picture from a file; false (and no picture) when it cannot
    // be read.
    bool LoadPicture(const QString &fileName);

    // Client size for the picture (plus the frame and the visible
    // additional panel).
    void FitToPicture();

    // Closes once Duration has passed since the first activation.
    void TimerTimer();
    // Sleeps in steps of 50 ms until Duration has passed since the first
    // activation.
    void WaitForDuration();
    // Shows the window first when it is hidden, then closes it.
    void CloseLogo();

    QWidget *LogoPanel = nullptr;
    QWidget *PaintBox = nullptr;
    QWidget *AdditionalPanel = nullptr;
    QTimer *Timer = nullptr;

    static constexpr int DesignWidth = 287;
    static constexpr int DesignHeight = 224;
    static constexpr int AdditionalPanelHeight = 41;
    static constexpr int TimerInterval = 100;

    // Paints the picture, or the white area with its message.
    void PaintBoxPaint(QPainter &painter);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FirstActivation();

    QImage picture_;
    bool firstActivation_ = true;
    std::uint64_t startTick_ = 0;
};

// Makes a logo form (formClass, with owner) with duration and
// freeOnClose. Without a graphic the form loads the picture named by the
// application information (GetLogoFileName) from the named folder
// "HomeDir"; a graphic sizes the form to it. With a snapshot the shown
// form is copied into it. Modal: shown modally; else shown and painted at
// once, and the caller goes on while it stays. The answer is null once a
// form that frees itself has gone.
QPointer<TLogoForm> ShowLogoForm(TLogoForm::FormClass formClass, bool modal, std::int32_t duration,
                                 TBitmap32 *snapshot, QWidget *owner, const QImage *graphic, bool freeOnClose);

// Reads the picture that ShowLogoForm would load on a thread of its own, so
// that a logo form shown later takes it ready (once per file until it is
// taken); DropLogoPicture waits for a picture nobody took and forgets it.
void PrefetchLogoPicture();
void DropLogoPicture();

// The unit of a program that shows its logo at every start: it starts
// reading the logo's picture as soon as the named folders and the
// application information are registered (placed after them in the unit
// list) and drops it at its end.
const UnitEntry &LogoPictureUnit();

} // namespace lumivox
