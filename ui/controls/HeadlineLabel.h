#pragma once

#include "graphics/Color32.h"
#include "ui/images/CustomImageList.h"

#include <QLabel>
#include <QObject>
#include <QPointer>

namespace lumivox {

class THeadlineLabel;

enum TLabelHeadlinePosition { hpCenter, hpBottom };

// The line of a headline label: thickness, gap to the text, a gradient
// from ColorFrom (opacity StartAlpha) to ColorTo (opacity EndAlpha),
// beside or under the text. Every change repaints the label.
class TLabelHeadline : public QObject {
    Q_OBJECT
public:
    explicit TLabelHeadline(THeadlineLabel *label);

    // False: the label paints nothing at all.
    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    int Height() const { return height_; }
    void SetHeight(int value);
    int Indent() const { return indent_; }
    void SetIndent(int value);
    TColor ColorFrom() const { return colorFrom_; }
    void SetColorFrom(TColor value);
    TColor ColorTo() const { return colorTo_; }
    void SetColorTo(TColor value);
    TLabelHeadlinePosition Position() const { return position_; }
    void SetPosition(TLabelHeadlinePosition value);
    std::uint8_t StartAlpha() const { return startAlpha_; }
    void SetStartAlpha(std::uint8_t value);
    std::uint8_t EndAlpha() const { return endAlpha_; }
    void SetEndAlpha(std::uint8_t value);

private:
    template <class T>
    void set(T &field, T value);

    THeadlineLabel *label_;
    bool visible_ = true;
    int height_ = 2;
    int indent_ = 2;
    TColor colorFrom_ = clHighlight;
    TColor colorTo_ = clBtnFace;
    TLabelHeadlinePosition position_ = hpBottom;
    std::uint8_t startAlpha_ = 255;
    std::uint8_t endAlpha_ = 0;
};

// The bold caption of a section of a settings or wizard page with a fading
// line. With ShowButton a 16 x 16 expand/collapse button at the top-left
// corner shrinks the section (ExpandableControl, else the label's parent)
// to the label's height and gives it its size back. With AutoSaveState the
// expanded state is remembered per label in the user's registry
// ("HeadlineState" under the product's key, the value named by the MD5 of
// the label's path + ".Expanded"): read when the form has been built
// (Loaded, at the latest when the label is first shown), written when the
// label goes.
class THeadlineLabel : public QLabel {
    Q_OBJECT
public:
    explicit THeadlineLabel(QWidget *parent = nullptr);
    THeadlineLabel(const QString &caption, QWidget *parent = nullptr);
    ~THeadlineLabel() override;

    TLabelHeadline *Headline() const { return headline_; }

    bool Expanded() const { return expanded_; }
    // Collapses or expands the section.
    void SetExpanded(bool value);

    TCustomImageList *ButtonImages() const { return buttonImages_; }
    void SetButtonImages(TCustomImageList *value);
    int ExpandedImageIndex() const { return expandedImageIndex_; }
    void SetExpandedImageIndex(int value);
    int CollapsedImageIndex() const { return collapsedImageIndex_; }
    void SetCollapsedImageIndex(int value);
    bool ShowButton() const { return showButton_; }
    void SetShowButton(bool value);
    // A click on the button toggles Expanded; otherwise it only tells.
    bool AutoExpand = true;
    QWidget *ExpandableControl() const { return expandableControl_; }
    void SetExpandableControl(QWidget *value) { expandableControl_ = value; }
    bool AutoSaveState = true;
    // Without own background (the default).
    bool Transparent() const { return !autoFillBackground(); }
    void SetTransparent(bool value);

    // The name of this label's value under "HeadlineState".
    QString StateValueName() const;
    // The form has been built: loads the state (AutoSaveState and
    // ShowButton). Runs by itself when the label is first shown.
    virtual void Loaded();
    virtual void LoadState();
    virtual void SaveState();

signals:
    // Told before the section opens or closes by the button.
    void expanding();
    void collapsing();

protected:
    virtual void Expand();
    virtual void Collapse();

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void init();
    QWidget *target() const;

    TLabelHeadline *headline_;
    bool expanded_ = true;
    QPointer<TCustomImageList> buttonImages_;
    int expandedImageIndex_ = 1;
    int collapsedImageIndex_ = 0;
    bool showButton_ = false;
    QPointer<QWidget> expandableControl_;
    bool loaded_ = false;
    // What collapsing took from the section.
    QSize keptSize_;
    int keptMaximumHeight_ = QWIDGETSIZE_MAX;
};

} // namespace lumivox
