#pragma once

#include <QCheckBox>
#include <QEvent>
#include <QRadioButton>
#include <QSize>
#include <QString>

namespace lumivox {

// The size an auto-size check box or radio button takes for its caption:
// 13 x 13 for a blank caption, else the widest line (scaled from the
// form's design resolution to the screen's) plus 25 pixels for the box,
// and at least 17 pixels high.
QSize AutoSizeCaptionSize(const QWidget *control, const QString &caption, bool wordWrap);

// A check box or radio button (Button) that sizes itself to its caption
// whenever it, the font or AutoSize changes (translated captions change
// length at run time). Left and top stay. Transparent: no background of
// its own; otherwise it fills it with the palette's window colour.
template <class Button>
class TAutoSizeButton : public Button {
public:
    explicit TAutoSizeButton(QWidget *parent = nullptr) : Button(parent) { setUp(); }
    TAutoSizeButton(const QString &caption, QWidget *parent = nullptr) : Button(caption, parent) { setUp(); }

    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value)
    {
        autoSize_ = value;
        AdjustCaptionSize();
    }
    QString Caption() const { return this->text(); }
    // Sizes the control even when the caption stays the same.
    void SetCaption(const QString &value)
    {
        this->setText(value);
        AdjustCaptionSize();
    }
    bool Transparent() const { return !this->autoFillBackground(); }
    void SetTransparent(bool value) { this->setAutoFillBackground(!value); }
    // Whether the caption is measured with word breaks.
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value)
    {
        wordWrap_ = value;
        AdjustCaptionSize();
    }

    virtual void AdjustCaptionSize()
    {
        if (!autoSize_) return;
        const QSize s = AutoSizeCaptionSize(this, this->text(), wordWrap_);
        if (this->size() != s) this->resize(s);
        this->updateGeometry();
    }
    QSize sizeHint() const override
    {
        return autoSize_ ? AutoSizeCaptionSize(this, this->text(), wordWrap_) : Button::sizeHint();
    }

protected:
    bool event(QEvent *event) override
    {
        const bool result = Button::event(event);
        if (event->type() == QEvent::Polish || event->type() == QEvent::ParentChange) AdjustCaptionSize();
        return result;
    }
    void changeEvent(QEvent *event) override
    {
        Button::changeEvent(event);
        if (event->type() == QEvent::FontChange) AdjustCaptionSize();
    }

private:
    void setUp()
    {
        this->setAutoFillBackground(true);
        AdjustCaptionSize();
    }

    bool autoSize_ = true;
    bool wordWrap_ = false;
};

class TAutoSizeCheckBox : public TAutoSizeButton<QCheckBox> {
    Q_OBJECT
public:
    using TAutoSizeButton<QCheckBox>::TAutoSizeButton;
};

class TAutoSizeRadioButton : public TAutoSizeButton<QRadioButton> {
    Q_OBJECT
public:
    using TAutoSizeButton<QRadioButton>::TAutoSizeButton;
};

} // namespace lumivox
