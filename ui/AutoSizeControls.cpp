/*
 * Sizes check boxes and radio buttons to fit their captions. One function measures the text, and
 * both classes use it twice: to resize themselves and to answer sizeHint(), so a layout and the
 * widget agree on the size. Setters store their value first and then measure again, as do the
 * handlers for polishing, a new parent and a new font. With auto-sizing off, the current size
 * stays and the hint is Qt's own.
 */
#include "ui/AutoSizeControls.h"

#include "ui/GUITools.h"

#include <QEvent>
#include <QFontMetrics>
#include <algorithm>
#include <cmath>

namespace lumivox {

namespace {

constexpr int TextFlags = Qt::TextShowMnemonic | Qt::TextExpandTabs;

} // namespace

QSize AutoSizeCaptionSize(const QWidget *control, const QString &caption, bool wordWrap)
{
    // A blank caption has no text to measure, so it gets a fixed small square.
    if (caption.trimmed().isEmpty()) return {13, 13};
    const QFontMetrics fm(control->font());
    // The widest line without wrapping sets the width of the layout rectangle below.
    int m = 0;
    for (const QString &line : caption.split(u'\n'))
        m = std::max(m, fm.boundingRect(QRect(), TextFlags, line).width());
    if (m == 0) m = fm.boundingRect(QRect(), TextFlags, caption).width();
    const double f = double(ScreenPixelsPerInch()) / double(FormPixelsPerInch(control));
    const int d = int(std::ceil(m * f));
    const int flags = TextFlags | (wordWrap ? Qt::TextWordWrap : 0);
    // The height of 10 does not limit the result, as boundingRect grows past it. Text wraps only
    // where a line is wider than d + 5, which takes a scale f below 1.
    const QRect r = fm.boundingRect(QRect(0, 0, d + 5, 10), flags, caption);
    // Lines are as high as the font with its external leading.
    const int lines = std::max(1, int(std::lround(double(r.height()) / std::max(1, fm.height()))));
    const int right = r.x() + r.width();
    // With a font height of 14 and line spacing of 16, a measured height of 30 rounds to 2 lines
    // and gives 32.
    const int bottom = r.y() + std::max(r.height(), lines * fm.lineSpacing());
    // At f = 1.25 a right edge of 100 gives a width of 125 + 25 = 150.
    return {int(std::ceil(right * f)) + 25, std::max(17, int(std::ceil(bottom * f)) + 2)};
}

namespace {

template <class Button>
void adjust(Button *b, bool autoSize, bool wordWrap)
{
    if (!autoSize) return;
    const QSize s = AutoSizeCaptionSize(b, b->text(), wordWrap);
    if (b->size() != s) b->resize(s);
    // Layouts cache the hint, so they must hear of a change even when the size is already right.
    b->updateGeometry();
}

} // namespace

TAutoSizeCheckBox::TAutoSizeCheckBox(QWidget *parent) : QCheckBox(parent)
{
    setAutoFillBackground(true);
    AdjustCaptionSize();
}

TAutoSizeCheckBox::TAutoSizeCheckBox(const QString &caption, QWidget *parent) : QCheckBox(caption, parent)
{
    setAutoFillBackground(true);
    AdjustCaptionSize();
}

void TAutoSizeCheckBox::SetAutoSize(bool value)
{
    autoSize_ = value;
    AdjustCaptionSize();
}

// Captions should change through here: setText() alone does not resize the widget.
void TAutoSizeCheckBox::SetCaption(const QString &value)
{
    setText(value);
    AdjustCaptionSize();
}

void TAutoSizeCheckBox::SetWordWrap(bool value)
{
    wordWrap_ = value;
    AdjustCaptionSize();
}

void TAutoSizeCheckBox::AdjustCaptionSize()
{
    adjust(this, autoSize_, wordWrap_);
}

QSize TAutoSizeCheckBox::sizeHint() const
{
    return autoSize_ ? AutoSizeCaptionSize(this, text(), wordWrap_) : QCheckBox::sizeHint();
}

bool TAutoSizeCheckBox::event(QEvent *event)
{
    const bool result = QCheckBox::event(event);
    // The base class goes first, so that the measurement sees the font that polishing or the new
    // parent brings.
    if (event->type() == QEvent::Polish || event->type() == QEvent::ParentChange) AdjustCaptionSize();
    return result;
}

void TAutoSizeCheckBox::changeEvent(QEvent *event)
{
    QCheckBox::changeEvent(event);
    if (event->type() == QEvent::FontChange) AdjustCaptionSize();
}

TAutoSizeRadioButton::TAutoSizeRadioButton(QWidget *parent) : QRadioButton(parent)
{
    setAutoFillBackground(true);
    AdjustCaptionSize();
}

TAutoSizeRadioButton::TAutoSizeRadioButton(const QString &caption, QWidget *parent) : QRadioButton(caption, parent)
{
    setAutoFillBackground(true);
    AdjustCaptionSize();
}

void TAutoSizeRadioButton::SetAutoSize(bool value)
{
    autoSize_ = value;
    AdjustCaptionSize();
}

void TAutoSizeRadioButton::SetCaption(const QString &value)
{
    setText(value);
    AdjustCaptionSize();
}

void TAutoSizeRadioButton::SetWordWrap(bool value)
{
    wordWrap_ = value;
    AdjustCaptionSize();
}

void TAutoSizeRadioButton::AdjustCaptionSize()
{
    adjust(this, autoSize_, wordWrap_);
}

QSize TAutoSizeRadioButton::sizeHint() const
{
    return autoSize_ ? AutoSizeCaptionSize(this, text(), wordWrap_) : QRadioButton::sizeHint();
}

bool TAutoSizeRadioButton::event(QEvent *event)
{
    const bool result = QRadioButton::event(event);
    // As in the check box, the size from the constructor may rest on a font that is not final yet.
    if (event->type() == QEvent::Polish || event->type() == QEvent::ParentChange) AdjustCaptionSize();
    return result;
}

void TAutoSizeRadioButton::changeEvent(QEvent *event)
{
    QRadioButton::changeEvent(event);
    if (event->type() == QEvent::FontChange) AdjustCaptionSize();
}

} // namespace lumivox
