#pragma once

#include "graphics/Bitmap32.h"
#include "core/object/Object.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

namespace lumivox {

class TBitmap32List;
class TPaintBox32;
class TPaintBox32ButtonList;

// The content offset of a drawn button that is not centred.
struct TOffset {
    int Left = 0;
    int Top = 0;
};

// A page button drawn over the back buffer of a paint box (or over a
// background that OnGetBackground supplies): an image from the state's
// bitmap list with that state's master alpha, a caption with a dark
// outline and an ellipsis where it does not fit, a blended hot background
// and frame. Buttons with the same positive GroupIndex in one
// TPaintBox32ButtonList act as a radio group. Without a background source
// the button paints nothing.
class TPaintBox32Button : public QWidget {
    Q_OBJECT
public:
    using TGetBackgroundEvent = std::function<void(TPaintBox32Button *sender, TBitmap32 *background)>;

    explicit TPaintBox32Button(QWidget *parent = nullptr);
    ~TPaintBox32Button() override;

    TPaintBox32 *PaintBox() const { return paintBox_; }
    void SetPaintBox(TPaintBox32 *value);
    TGetBackgroundEvent OnGetBackground;

    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int value);
    // Image sets of the normal, hot and disabled states (not owned).
    TBitmap32List *Images = nullptr;
    TBitmap32List *HotImages = nullptr;
    TBitmap32List *DisabledImages = nullptr;
    // Master alpha per state; 0 keeps the image's own.
    std::uint8_t ImagesTransparency = 0;
    std::uint8_t HotImagesTransparency = 0;
    std::uint8_t DisabledImagesTransparency = 0;

    // Caption colours (Windows colour values, 0x00BBGGRR).
    TColor32 FontColor() const { return fontColor_; }
    void SetFontColor(TColor32 value);
    TColor32 HotFontColor() const { return hotFontColor_; }
    void SetHotFontColor(TColor32 value);
    TColor32 DisabledFontColor() const { return disabledFontColor_; }
    void SetDisabledFontColor(TColor32 value);

    // Blended fill and one-pixel frame, normal and hot (ARGB).
    TColor32 BackgroundColor = 0;
    TColor32 BorderColor = 0;
    TColor32 HotBackgroundColor = 0x649696FFu;
    TColor32 HotBorderColor = 0xFFFFFFFFu;

    int GroupIndex = -1;
    bool Down() const { return down_; }
    void SetDown(bool value);
    bool AllowAllUp = false;
    // Image and caption centred together vertically.
    bool Center = false;
    // Pixels by which a pressed button's content moves right and down.
    int DownOffset = 3;
    bool GrayedDisabledImages = true;
    bool PaintHotState = true;
    // Content offset when not centred.
    TOffset Offset;

    QString Caption() const { return caption_; }
    void SetCaption(const QString &value);

    TPaintBox32ButtonList *ParentList() const { return parentList_; }
    void SetParentList(TPaintBox32ButtonList *list) { parentList_ = list; }

    // One line of the caption and the box its text takes.
    struct TCaptionLine {
        QString Text;
        QRect Rect;
    };
    // The caption's lines as the button draws them in its present state:
    // wrapped below the image as the released button has them; pressed,
    // the same lines moved by DownOffset as far as the button's edges allow.
    std::vector<TCaptionLine> CaptionLines() const;

    // What a click does: toggles Down within the group, then clicked().
    virtual void Click();
    bool IsHot() const { return hot_; }
    bool IsPressed() const { return pressed_; }

signals:
    void clicked();
    void mouseEnter();
    void mouseLeave();

protected:
    virtual void MouseEnter();
    virtual void MouseLeave();
    // Copies what lies under the button into the background buffer.
    virtual void PaintBackground();
    virtual void ToggleDown();

    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // The image list of the present state.
    TBitmap32List *stateImages() const;
    // How far the content moves right and down in the present state.
    int contentOffset() const;
    // Where the image of list goes; empty without one.
    QRect imageRect(TBitmap32List *list, int d, int captionHeight) const;
    void drawImage(TBitmap32 &work, TBitmap32List *list, std::uint8_t transparency, bool disabled, int d,
                   int captionHeight);

    QPointer<TPaintBox32> paintBox_;
    OwnedPtr<TBitmap32> background_; // made on first need
    int imageIndex_ = -1;
    TColor32 fontColor_ = 0xD8D8D8;
    TColor32 hotFontColor_ = 0xFFFFFF;
    TColor32 disabledFontColor_ = 0x646464;
    bool down_ = false;
    QString caption_;
    TPaintBox32ButtonList *parentList_ = nullptr;
    bool hot_ = false;
    bool pressed_ = false;
};

// The buttons of one bar: manages their groups. Adding or inserting a
// button makes this list its ParentList. The buttons belong to their Qt
// parent; the list only refers to them.
class TPaintBox32ButtonList : public TObject {
    LV_CLASS(TPaintBox32ButtonList, TObject)
public:
    TPaintBox32ButtonList() = default;
    ~TPaintBox32ButtonList() override;

    virtual void InvalidateButtons();
    // Button down, every other button of its group up.
    virtual void PushButton(TPaintBox32Button *button);
    // Button up, unless it is the only one of its group that is down and
    // the group must keep one (AllowAllUp off).
    virtual void ReleaseButton(TPaintBox32Button *button);
    virtual int Add(TPaintBox32Button *button);
    virtual void Insert(int index, TPaintBox32Button *button);

    int Count() const { return int(items_.size()); }
    // Null outside the list or for a button that is gone.
    TPaintBox32Button *Items(int index) const;

private:
    std::vector<QPointer<TPaintBox32Button>> items_;
};

} // namespace lumivox
