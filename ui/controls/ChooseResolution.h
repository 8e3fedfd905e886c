#pragma once

#include <QFrame>
#include <array>

class QLabel;
class QRadioButton;

namespace lumivox {

class TAutoSizeRadioButton;
class TTavoSpinEdit;

// The choice of a window size: six preset resolutions or a custom width
// and height. changed() tells every change (see DoChange); forms fill the
// frame silently (the width and height edits and the custom choice are
// set without their events).
class TChooseResolutionFrame : public QFrame {
    Q_OBJECT
public:
    explicit TChooseResolutionFrame(QWidget *parent = nullptr);
    ~TChooseResolutionFrame() override;

    // The chosen size, 640 x 480 after construction.
    int Width() const { return width_; }
    int Height() const { return height_; }

    TAutoSizeRadioButton *Res640x480;
    TAutoSizeRadioButton *Res800x600;
    TAutoSizeRadioButton *Res1024x768;
    TAutoSizeRadioButton *Res1152x864;
    TAutoSizeRadioButton *Res1280x1024;
    TAutoSizeRadioButton *Res1600x1200;
    TAutoSizeRadioButton *ResUser;
    QWidget *OwnResPanel;
    QLabel *Label1;
    QLabel *Label2;
    TTavoSpinEdit *WidthEdit;
    TTavoSpinEdit *HeightEdit;

    // As large as the controls placed by LayoutControls.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The change callback, with the frame as sender.
    void changed();

protected:
    // Puts Width and Height into the edits (silently) and checks the
    // custom choice (Custom) or the matching preset, else the custom one.
    virtual void UpdateControls(bool custom);
    // Width and Height into the edits, silently.
    void UpdateEdits();
    // A preset was clicked; nothing here.
    virtual void PresetChosen();
    virtual void DoChange();
    virtual void ResUserClick();
    void PresetClick(int index);
    void WidthEditChange();
    void HeightEditChange();
    // Lines the edits up 4 pixels right of the wider translated label.
    void AlignControls();
    // Places the controls by their present (translated) sizes: the presets
    // one above the other, at least 18 pixels apart; right of the widest
    // the buttons of RightColumn, and below them the custom size's panel.
    void LayoutControls();
    // The buttons of the right column, top to bottom.
    virtual QList<QWidget *> RightColumn() const;
    // Sets the texts in the current language.
    virtual void RetranslateTexts();
    void changeEvent(QEvent *event) override;

    int width_ = 640;
    int height_ = 480;

private:
    std::array<TAutoSizeRadioButton *, 6> presets_;
};

} // namespace lumivox
