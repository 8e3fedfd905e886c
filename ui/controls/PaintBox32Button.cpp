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
    return int(wrapCaption(font, text, width).size()) * QFontMetrics(font).height();
}

// Draws the caption centred in rect, line by line from its top; lines that
// do not fit are cut off, and the last visible line ends with an ellipsis
// when text is left over or when it is wider than the rectangle.
void drawCaption(QPainter &p, const QRect &rect, const QString &text)
{
    if (rect.width() <= 0 || rect.height() <= 0) return;
    const QFontMetrics fm(p.font());
    const QStringList lines = wrapCaption(p.font(), text, rect.width());
    const int lineHeight = fm.height();
    const int visible = std::max(1, rect.height() / std::max(1, lineHeight));
    p.save();
    p.setClipRect(rect);
    for (int i = 0; i < lines.size() && i < visible; ++i) {
        QString line = lines[i];
        if (i == visible - 1 && i < lines.size() - 1) {
            QStringList rest = lines.mid(i);
            line = rest.join(u' ');
        }
        line = fm.elidedText(line, Qt::ElideRight, rect.width());
        p.drawText(QRect(rect.left(), rect.top() + i * lineHeight, rect.width(), lineHeight),
                   Qt::AlignHCenter | Qt::AlignTop, line);
    }
    p.restore();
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
    if (!paintBox_ && !OnGetBackground) return;
    if (!background_) background_.reset(lumivox::create<TBitmap32>());
    try {
        background_->SetSize(width(), height());
        background_->Clear(clTransparent32);
        if (OnGetBackground) {
            OnGetBackground(this, background_.get());
            return;
        }
        TBitmap32 *source = paintBox_->Buffer();
        const QPoint at = paintBox_->window() == window()
                              ? paintBox_->mapFrom(window(), mapTo(window(), QPoint(0, 0)))
                              : paintBox_->mapFromGlobal(mapToGlobal(QPoint(0, 0)));
        TRect part{at.x(), at.y(), at.x() + width(), at.y() + height()};
        const TRect bounds = source->BoundsRect();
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

void TPaintBox32Button::drawImage(TBitmap32 &work, TBitmap32List *list, std::uint8_t transparency,
                                  bool disabled, int d, int textHeight, int &textTop)
{
    textTop = d;
    TBitmap32 *image = list ? list->Bitmap(imageIndex_) : nullptr;
    if (image == nullptr) return;
    const int w = image->Width();
    const int h = image->Height();
    const int x = Center ? (width() - w) / 2 + d : (width() - w) / 2 + d + Offset.Left;
    const int y = Center ? d + (height() - h - textHeight) / 2 : Offset.Top + d;
    textTop = y + h;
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
        work.FillRectTS(1, 1, W - 1, H - 1, HotBackgroundColor);
        work.FrameRectTS(0, 0, W, H, HotBorderColor);
    };
    const bool disabled = !isEnabled();
    TColor32 color = fontColor_;
    TBitmap32List *list = Images;
    std::uint8_t transparency = ImagesTransparency;
    if (disabled) {
        color = disabledFontColor_;
        transparency = DisabledImagesTransparency;
        if (DisabledImages) list = DisabledImages;
    } else if (hot_ && PaintHotState) {
        color = hotFontColor_;
        transparency = HotImagesTransparency;
        if (HotImages) list = HotImages;
        if (!down_) hotBackground();
    } else {
        work.FillRectTS(1, 1, W - 1, H - 1, BackgroundColor);
        work.FrameRectTS(0, 0, W, H, BorderColor);
    }
    int d = 0;
    if ((down_ || pressed_) && PaintHotState) {
        d = DownOffset;
        hotBackground();
    }

    int textTop = d;
    drawImage(work, list, transparency, disabled, d, textHeight, textTop);

    if (!caption_.isEmpty()) {
        QRect r(QPoint(d, textTop), QPoint(W - 2, H - 2)); // right and bottom exclusive at W-1, H-1
        if (!Center) r.translate(Offset.Left, Offset.Top);
        QImage target = work.image();
        QPainter p(&target);
        p.setFont(font());
        p.setPen(Qt::black);
        static constexpr int around[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
        for (const auto &o : around) drawCaption(p, r.translated(o[0], o[1]), caption_);
        p.setPen(captionColor(color));
        drawCaption(p, r, caption_);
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
    if (pressed_ && rect().contains(event->position().toPoint())) Click();
    pressed_ = false;
    repaint();
}

void TPaintBox32Button::Click()
{
    ToggleDown();
    if (pressed_) {
        pressed_ = false;
        if (!down_) repaint();
    }
    emit clicked();
}

void TPaintBox32Button::ToggleDown()
{
    if (GroupIndex <= 0) return;
    if (parentList_ == nullptr) {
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
        if (!otherDown) return;
    }
    button->SetDown(false);
}

int TPaintBox32ButtonList::Add(TPaintBox32Button *button)
{
    items_.emplace_back(button);
    if (button) button->SetParentList(this);
    return Count() - 1;
}

void TPaintBox32ButtonList::Insert(int index, TPaintBox32Button *button)
{
    index = std::clamp(index, 0, Count());
    items_.emplace(items_.begin() + index, button);
    if (button) button->SetParentList(this);
}

} // namespace lumivox
