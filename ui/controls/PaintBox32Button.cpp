/*
 * Draws a button by composition: the background comes from the paint box or a handler, then fill,
 * frame, image and outlined caption go into a temporary bitmap that is shown in one step. Mouse
 * events set the hot and pressed flags, which choose colours, image list and offset at the next
 * paint. A click goes through ToggleDown, which for a positive GroupIndex flips the button itself
 * or leaves the decision to its list. The list holds guarded pointers to its buttons and takes
 * back their plain pointers to it when it is destroyed.
 */
#include "ui/controls/PaintBox32Button.h"
#include "core/base/Guarded.h"
#include "ui/UiLog.h"

#include "graphics/Bitmap32List.h"
#include "graphics/Bitmap32Tools.h"
#include "ui/controls/PaintBox32.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

namespace lumivox {

namespace {

// A caption colour: the value is a Windows colour (0x00BBGGRR).
QColor captionColor(TColor32 value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// The caption broken into lines at word boundaries inside width, as
// DrawText with word breaks does; a word wider than the line stays whole
// (it is shortened with an ellipsis when drawn).
QStringList wrapCaption(const QFont &font, const QString &text, int width)
{
    QStringList lines;
    if (text.isEmpty()) return lines;
    for (const QString &para : text.split(u'\n')) {
        QTextLayout layout(para, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width has to be set before start and length are read, since it decides how many
            // characters the line takes; the next createLine() goes on from there.
            line.setLineWidth(std::max(1, width));
            lines << para.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        if (para.isEmpty()) lines << QString();
    }
    return lines;
}

int captionHeight(const QFont &font, const QString &text, int width)
{
    // The full height of the wrapped text, not cut to the button: three lines of 15 pixels give 45
    // even in a button 40 high.
    return int(wrapCaption(font, text, width).size()) * QFontMetrics(font).height();
}

// The caption's lines in rect, from its top, each in the box its text
// takes (centred in the rectangle's width): lines that do not fit are left
// out, and the last visible line ends with an ellipsis when text is left
// over or when it is wider than the rectangle.
std::vector<TPaintBox32Button::TCaptionLine> layoutCaption(const QFont &font, const QRect &rect, const QString &text)
{
    std::vector<TPaintBox32Button::TCaptionLine> out;
    if (rect.width() <= 0 || rect.height() <= 0) return out;
    const QFontMetrics fm(font);
    const QStringList lines = wrapCaption(font, text, rect.width());
    const int lineHeight = fm.height();
    // A rectangle 40 high with lines of 15 holds two. One lower than a single line still gets one,
    // so a caption does not vanish for lack of height.
    const int visible = std::max(1, rect.height() / std::max(1, lineHeight));
    for (int i = 0; i < lines.size() && i < visible; ++i) {
        QString line = lines[i];
        if (i == visible - 1 && i < lines.size() - 1) line = lines.mid(i).join(u' ');
        line = fm.elidedText(line, Qt::ElideRight, rect.width());
        const int width = std::min(rect.width(), fm.horizontalAdvance(line));
        // The box is as wide as the text, not as the rectangle: a text of 30 in 40 pixels starts 5
        // from the left. CaptionLines() relies on this when it measures how far the text may still
        // move.
        out.push_back({line, QRect(rect.left() + (rect.width() - width) / 2, rect.top() + i * lineHeight, width, lineHeight)});
    }
    return out;
}

// Draws the lines in their boxes, moved by offset.
void drawCaption(QPainter &p, const std::vector<TPaintBox32Button::TCaptionLine> &lines, QPoint offset)
{
    for (const TPaintBox32Button::TCaptionLine &line : lines)
        p.drawText(line.Rect.translated(offset), Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, line.Text);
}

// The grey copy of a disabled image: intensities, the alpha of the
// original, its draw mode.
void makeGray(const TBitmap32 &src, TBitmap32 &dst)
{
    dst.Assign(&src);
    TColor32 *bits = dst.Bits();
    const std::size_t n = std::size_t(dst.Width()) * std::size_t(dst.Height());
    for (std::size_t i = 0; i < n; ++i) {
        const TColor32 c = bits[i];
        // The weights add up to 256, so the shift by 8 keeps the range: white stays 255, and pure
        // green becomes 255 * 174 / 256 = 173.
        const unsigned v = (unsigned(RedComponent(c)) * 61 + unsigned(GreenComponent(c)) * 174 +
                            unsigned(BlueComponent(c)) * 21) >> 8;
        bits[i] = (c & 0xFF000000u) | (v << 16) | (v << 8) | v;
    }
    CopyAlphaChannel(&src, &dst);
    dst.SetDrawMode(src.DrawMode());
}

} // namespace

TPaintBox32Button::TPaintBox32Button(QWidget *parent) : QWidget(parent)
{
    resize(40, 40);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
}

TPaintBox32Button::~TPaintBox32Button() = default;

void TPaintBox32Button::SetPaintBox(TPaintBox32 *value)
{
    paintBox_ = value;
    update();
}

void TPaintBox32Button::SetImageIndex(int value)
{
    if (imageIndex_ == value) return;
    imageIndex_ = value;
    update();
}

void TPaintBox32Button::SetFontColor(TColor32 value)
{
    fontColor_ = value;
    update();
}

void TPaintBox32Button::SetHotFontColor(TColor32 value)
{
    hotFontColor_ = value;
    update();
}

void TPaintBox32Button::SetDisabledFontColor(TColor32 value)
{
    disabledFontColor_ = value;
    update();
}

void TPaintBox32Button::SetDown(bool value)
{
    if (down_ == value) return;
    down_ = value;
    update();
}

void TPaintBox32Button::SetCaption(const QString &value)
{
    if (caption_ == value) return;
    caption_ = value;
    update();
}

void TPaintBox32Button::MouseEnter()
{
    if (!hot_) {
        hot_ = true;
        update();
    }
    emit mouseEnter();
}

void TPaintBox32Button::MouseLeave()
{
    if (hot_) {
        hot_ = false;
        update();
        emit mouseLeave();
    }
    pressed_ = false;
}

void TPaintBox32Button::PaintBackground()
{
    // Without a source a background fetched earlier stays as it is, and paintEvent still draws it;
    // only a button that never had one paints nothing.
    if (!paintBox_ && !OnGetBackground) return;
    if (!background_) background_.reset(lumivox::create<TBitmap32>());
    try {
        background_->SetSize(width(), height());
        background_->Clear(clTransparent32);
        if (OnGetBackground) {
            // The handler takes precedence over the paint box and receives a bitmap already sized
            // and cleared to transparent.
            OnGetBackground(this, background_.get());
            return;
        }
        // This may run the paint box's OnPaintBuffer in the middle of the button's own painting,
        // when the buffer is out of date.
        TBitmap32 *source = paintBox_->Buffer();
        // The button's top-left corner in the paint box's coordinates. The two need not be parent
        // and child, so the way leads through their common window, or over the screen when they
        // are in different windows.
        const QPoint at = paintBox_->window() == window()
                              ? paintBox_->mapFrom(window(), mapTo(window(), QPoint(0, 0)))
                              : paintBox_->mapFromGlobal(mapToGlobal(QPoint(0, 0)));
        TRect part{at.x(), at.y(), at.x() + width(), at.y() + height()};
        const TRect bounds = source->BoundsRect();
        // Only the part that lies over the buffer is copied, and the target moves by what was cut
        // off. A button 40 wide at x = -10 asks for -10 to 30, gets 0 to 30 and draws it at 10;
        // the uncovered strip stays transparent.
        part = {std::max(part.Left, bounds.Left), std::max(part.Top, bounds.Top),
                std::min(part.Right, bounds.Right), std::min(part.Bottom, bounds.Bottom)};
        if (part.Right <= part.Left || part.Bottom <= part.Top) return;
        const TDrawMode mode = source->DrawMode();
        source->SetDrawMode(dmOpaque); // a copy, not a blend
        background_->Draw(part.Left - at.x(), part.Top - at.y(), part, source);
        source->SetDrawMode(mode);
    } catch (...) {
        logFailure(lcUi(), "TPaintBox32Button: the background");
        // A background that cannot be had leaves the buffer as it is.
    }
}

TBitmap32List *TPaintBox32Button::stateImages() const
{
    // Disabled is tested first, so a button that is disabled under the pointer does not show its
    // hot images.
    if (!isEnabled()) return DisabledImages ? DisabledImages : Images;
    if (hot_ && PaintHotState && HotImages) return HotImages;
    return Images;
}

int TPaintBox32Button::contentOffset() const
{
    // A button that is latched down keeps the offset after the mouse is released. With
    // PaintHotState off the content does not move at all.
    return (down_ || pressed_) && PaintHotState ? DownOffset : 0;
}

QRect TPaintBox32Button::imageRect(TBitmap32List *list, int d, int textHeight) const
{
    const TBitmap32 *image = list ? list->Bitmap(imageIndex_) : nullptr;
    // The null rectangle returned here tells CaptionLines() that the text may start at the top.
    if (image == nullptr) return {};
    const int w = image->Width();
    const int h = image->Height();
    // The image is centred horizontally in both modes; Center only decides whether Offset.Left is
    // added. In a width of 40, an image of 24 with Left 2 and d 3 lands at 8 + 3 + 2 = 13.
    const int x = Center ? (width() - w) / 2 + d : (width() - w) / 2 + d + Offset.Left;
    // Image and text are centred as one block: a height of 40 with an image of 16 and text of 15
    // leaves 9, so the image starts at 4 when d is 0.
    const int y = Center ? d + (height() - h - textHeight) / 2 : Offset.Top + d;
    return QRect(x, y, w, h);
}

std::vector<TPaintBox32Button::TCaptionLine> TPaintBox32Button::CaptionLines() const
{
    if (caption_.isEmpty()) return {};
    // Laid out where the released button has it, so that pressing never
    // wraps the caption anew or shortens it: the lines move with the
    // content, as far as the button's inner edge lets them.
    const int textHeight = captionHeight(font(), caption_, width());
    const QRect image = imageRect(stateImages(), 0, textHeight);
    // Both corners are inclusive: in a button of 40 by 40 the text may use columns 0 to 38, and
    // under an image whose last row is 23 it has rows 24 to 38.
    QRect r(QPoint(0, image.isNull() ? 0 : image.bottom() + 1), QPoint(width() - 2, height() - 2));
    if (!Center) r.translate(Offset.Left, Offset.Top);
    std::vector<TCaptionLine> lines = layoutCaption(font(), r, caption_);
    const int d = contentOffset();
    if (d == 0 || lines.empty()) return lines;
    QRect block;
    for (const TCaptionLine &line : lines) block |= line.Rect;
    // The lines move together by what is free at the edge: in a width of 40 with text ending at
    // 36, a DownOffset of 3 moves them by 2. Text already past the edge gives a negative room,
    // which counts as 0, so pressing does not pull it back.
    const int dx = std::clamp(width() - 2 - block.right(), 0, d);
    const int dy = std::clamp(height() - 2 - block.bottom(), 0, d);
    for (TCaptionLine &line : lines) line.Rect.translate(dx, dy);
    return lines;
}

void TPaintBox32Button::drawImage(TBitmap32 &work, TBitmap32List *list, std::uint8_t transparency,
                                  bool disabled, int d, int textHeight)
{
    TBitmap32 *image = list ? list->Bitmap(imageIndex_) : nullptr;
    if (image == nullptr) return;
    const QRect at = imageRect(list, d, textHeight);
    const int x = at.x();
    const int y = at.y();
    // This does not ask which list the image comes from, so images from DisabledImages are greyed
    // too.
    if (GrayedDisabledImages && disabled) {
        TBitmap32 gray;
        makeGray(*image, gray);
        if (transparency != 0) gray.SetMasterAlpha(transparency);
        work.Draw(x, y, &gray);
        return;
    }
    // The state's master alpha holds for this drawing only, so the next
    // state finds the list's bitmap as it was.
    const unsigned kept = image->MasterAlpha();
    if (transparency != 0) image->SetMasterAlpha(transparency);
    work.Draw(x, y, image);
    image->SetMasterAlpha(kept);
}

void TPaintBox32Button::paintEvent(QPaintEvent *)
{
    PaintBackground();
    if (!background_) return;

    const int W = width();
    const int H = height();
    TBitmap32 work;
    work.Assign(background_.get());
    const int textHeight = caption_.isEmpty() ? 0 : captionHeight(font(), caption_, W);

    const auto hotBackground = [&] {
        // The fill is inset by one pixel on each side, which leaves the edge to the frame alone.
        work.FillRectTS(1, 1, W - 1, H - 1, HotBackgroundColor);
        work.FrameRectTS(0, 0, W, H, HotBorderColor);
    };
    const bool disabled = !isEnabled();
    TColor32 color = fontColor_;
    TBitmap32List *list = stateImages();
    std::uint8_t transparency = ImagesTransparency;
    if (disabled) {
        color = disabledFontColor_;
        transparency = DisabledImagesTransparency;
    } else if (hot_ && PaintHotState) {
        color = hotFontColor_;
        transparency = HotImagesTransparency;
        if (!down_) hotBackground();
    } else {
        work.FillRectTS(1, 1, W - 1, H - 1, BackgroundColor);
        work.FrameRectTS(0, 0, W, H, BorderColor);
    }
    const int d = contentOffset();
    // The hot background goes over whatever was drawn before. A down button under the pointer was
    // skipped above and gets it here; one that is held but not down gets it twice and looks
    // stronger, with the default fill covering about 63 percent instead of 39.
    if (d != 0) hotBackground();

    drawImage(work, list, transparency, disabled, d, textHeight);

    const std::vector<TCaptionLine> lines = CaptionLines();
    if (!lines.empty()) {
        QImage target = work.image();
        QPainter p(&target);
        p.setFont(font());
        p.setPen(Qt::black);
        static constexpr int around[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
        // The black copies, one pixel off in eight directions, form the outline. They must come
        // before the coloured text, or they would cover its letters.
        for (const auto &o : around) drawCaption(p, lines, QPoint(o[0], o[1]));
        p.setPen(captionColor(color));
        drawCaption(p, lines, QPoint());
    }

    QPainter canvas(this);
    canvas.drawImage(0, 0, work.image());
}

void TPaintBox32Button::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    MouseEnter();
}

void TPaintBox32Button::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    MouseLeave();
}

void TPaintBox32Button::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton) return;
    pressed_ = true;
    update();
}

void TPaintBox32Button::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    // Click() runs while pressed_ is still set, because that flag tells it a mouse press is being
    // finished. Releasing outside the button drops the press without a click.
    if (pressed_ && rect().contains(event->position().toPoint())) Click();
    pressed_ = false;
    repaint();
}

void TPaintBox32Button::Click()
{
    // Toggled before the signal, so that receivers of clicked() already read the new Down state.
    ToggleDown();
    if (pressed_) {
        pressed_ = false;
        // Drawn at once rather than queued, so the released look is on screen before the receivers
        // of clicked() run.
        if (!down_) repaint();
    }
    emit clicked();
}

void TPaintBox32Button::ToggleDown()
{
    // The default GroupIndex of -1 makes a plain push button that does not latch.
    if (GroupIndex <= 0) return;
    if (parentList_ == nullptr) {
        // Without a list there is no group to look after: the button flips freely and AllowAllUp
        // has no effect.
        SetDown(!down_);
    } else if (down_) {
        parentList_->ReleaseButton(this);
    } else {
        parentList_->PushButton(this);
    }
}

TPaintBox32ButtonList::~TPaintBox32ButtonList()
{
    for (const QPointer<TPaintBox32Button> &b : items_)
        if (b && b->ParentList() == this) b->SetParentList(nullptr);
}

TPaintBox32Button *TPaintBox32ButtonList::Items(int index) const
{
    if (index < 0 || index >= Count()) return nullptr;
    return items_[std::size_t(index)].data();
}

void TPaintBox32ButtonList::InvalidateButtons()
{
    for (const QPointer<TPaintBox32Button> &b : items_)
        if (b) b->update();
}

void TPaintBox32ButtonList::PushButton(TPaintBox32Button *button)
{
    // The others go up before this one goes down. Buttons with a different GroupIndex keep their
    // state, so one list can hold several groups. button must not be null.
    for (const QPointer<TPaintBox32Button> &b : items_)
        if (b && b != button && b->GroupIndex == button->GroupIndex) b->SetDown(false);
    button->SetDown(true);
}

void TPaintBox32ButtonList::ReleaseButton(TPaintBox32Button *button)
{
    if (!button->AllowAllUp) {
        const bool otherDown = std::any_of(items_.begin(), items_.end(), [&](const QPointer<TPaintBox32Button> &b) {
            return b && b != button && b->GroupIndex == button->GroupIndex && b->Down();
        });
        // With AllowAllUp off, clicking the one down button of a group again changes nothing.
        if (!otherDown) return;
    }
    button->SetDown(false);
}

int TPaintBox32ButtonList::Add(TPaintBox32Button *button)
{
    // Null and repeated buttons are not filtered out, and entries of destroyed buttons stay, so
    // Count() can exceed the number of living buttons and indexes remain stable.
    items_.emplace_back(button);
    if (button) button->SetParentList(this);
    return Count() - 1;
}

void TPaintBox32ButtonList::Insert(int index, TPaintBox32Button *button)
{
    // An index out of range is moved to the nearest end: -1 inserts at the front, 99 in a list of
    // three appends.
    index = std::clamp(index, 0, Count());
    items_.emplace(items_.begin() + index, button);
    if (button) button->SetParentList(this);
}

} // namespace lumivox
