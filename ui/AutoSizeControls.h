#pragma once

#include <QCheckBox>
#include <QRadioButton>
#include <QSize>
#include <QString>

namespace lumivox {

// The size an auto-size check box or radio button takes for its caption:
// 13 x 13 for a blank caption, else the widest line (scaled from the
// form's design resolution to the screen's) plus 25 pixels for the box,
// and at least 17 pixels high.
QSize AutoSizeCaptionSize(const QWidget *control, const QString &caption, bool wordWrap);

// Check box and radio button that size themselves to their caption
// whenever it, the font or AutoSize changes (translated captions change
// length at run time). Left and top stay. Transparent: no background of
// their own; otherwise they fill it with the palette's window colour.
class TAutoSizeCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TAutoSizeCheckBox(QWidget *parent = nullptr);
    TAutoSizeCheckBox(const QString &caption, QWidget *parent = nullptr);

    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    QString Caption() const { return text(); }
    // Sizes the control even when the caption stays the same.
    void SetCaption(const QString &value);
    bool Transparent() const { return !autoFillBackground(); }
    void SetTransparent(bool value) { setAutoFillBackground(!value); }
    // Whether the caption is measured with word breaks.
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value);

    virtual void AdjustCaptionSize();
    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool autoSize_ = true;
    bool wordWrap_ = false;
};

class TAutoSizeRadioButton : public QRadioButton {
    Q_OBJECT
public:
    explicit TAutoSizeRadioButton(QWidget *parent = nullptr);
    TAutoSizeRadioButton(const QString &caption, QWidget *parent = nullptr);

    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    QString Caption() const { return text(); }
    void SetCaption(const QString &value);
    bool Transparent() const { return !autoFillBackground(); }
    void SetTransparent(bool value) { setAutoFillBackground(!value); }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value);

    virtual void AdjustCaptionSize();
    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool autoSize_ = true;
    bool wordWrap_ = false;
};

} // namespace lumivox
