/*
 * Draws a bold caption with a gradient line and lets a small button fold the section the caption
 * heads. Property setters store a value and ask for a repaint, and paintEvent works everything out
 * again from the current state. A click, a stored state or a caller all go through SetExpanded,
 * which hands the resizing to Expand or Collapse. The first show loads the remembered state and
 * the destructor writes it back, both under the name from StateValueName.
 */
#include "ui/controls/HeadlineLabel.h"
#include "core/base/Guarded.h"
#include "ui/UiLog.h"

#include "ui/images/CustomImageList.h"
#include "ui/controls/GUITools.h"
#include "core/base/MD5.h"
#include "core/services/ApplicationInfoInt.h"
#include "platform/Registry.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace lumivox {

namespace {

constexpr int ButtonSize = 16;
constexpr const char *StateKeyName = "HeadlineState";

// Red sits in the lowest byte of the resolved colour, blue in the third: 0x00FF8000 gives red 0,
// green 128, blue 255. The opacity comes separately from alpha.
QColor lineColor(TColor color, int alpha)
{
    const TColor rgb = ColorToRGB(color);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF, alpha);
}

// The built-in 9 x 9 button: a framed box with a minus (expanded) or a
// plus (collapsed).
QImage builtInButton(bool expanded)
{
    QImage image(9, 9, QImage::Format_ARGB32);
    image.fill(QColor(0xFF, 0xFF, 0xFF));
    QPainter p(&image);
    p.setPen(QColor(0x80, 0x80, 0x80));
    // With a one-pixel pen the outline reaches one pixel past the given size, so 8 covers all 9
    // pixels.
    p.drawRect(0, 0, 8, 8);
    p.setPen(Qt::black);
    p.drawLine(2, 4, 6, 4);
    if (!expanded) p.drawLine(4, 2, 4, 6);
    return image;
}

// The gradient runs horizontally across exactly this rectangle. An empty or negative width is
// normal here: a caption that fills the label leaves no room for a line, and nothing is drawn.
void fillGradient(QPainter &p, const QRect &r, const QColor &from, const QColor &to)
{
    if (r.width() <= 0 || r.height() <= 0) return;
    QLinearGradient g(r.left(), 0, r.left() + r.width(), 0);
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    p.fillRect(r, g);
}

} // namespace

// The label is the QObject parent and so deletes this object; the plain back pointer needs no
// guard.
TLabelHeadline::TLabelHeadline(THeadlineLabel *label) : QObject(label), label_(label) {}

// Shared by all setters: an unchanged value causes no repaint.
template <class T>
void TLabelHeadline::set(T &field, T value)
{
    if (field == value) return;
    field = value;
    label_->update();
}

void TLabelHeadline::SetVisible(bool value) { set(visible_, value); }
void TLabelHeadline::SetHeight(int value) { set(height_, value); }
void TLabelHeadline::SetIndent(int value) { set(indent_, value); }
void TLabelHeadline::SetColorFrom(TColor value) { set(colorFrom_, value); }
void TLabelHeadline::SetColorTo(TColor value) { set(colorTo_, value); }
void TLabelHeadline::SetPosition(TLabelHeadlinePosition value) { set(position_, value); }
void TLabelHeadline::SetStartAlpha(std::uint8_t value) { set(startAlpha_, value); }
void TLabelHeadline::SetEndAlpha(std::uint8_t value) { set(endAlpha_, value); }

THeadlineLabel::THeadlineLabel(QWidget *parent) : QLabel(parent), headline_(new TLabelHeadline(this))
{
    init();
}

THeadlineLabel::THeadlineLabel(const QString &caption, QWidget *parent)
    : QLabel(caption, parent), headline_(new TLabelHeadline(this))
{
    init();
}

void THeadlineLabel::init()
{
    // Adds the right side to the anchors the label already has, so the line can grow with the
    // parent.
    SetControlAnchors(this, ControlAnchors(this) | TAnchorKind::akRight);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    setAutoFillBackground(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

THeadlineLabel::~THeadlineLabel()
{
    // Only a state that was read can be written back: a label that was
    // never loaded must not overwrite what is stored.
    if (loaded_ && AutoSaveState && showButton_) {
        // During destruction the call reaches this class's SaveState, not a subclass's override.
        // An exception must not leave a destructor, as that would end the program, so it is logged
        // instead.
        try {
            SaveState();
        } catch (...) {
            logFailure(lcUi(), "THeadlineLabel");
        }
    }
}

void THeadlineLabel::SetTransparent(bool value)
{
    setAutoFillBackground(!value);
    update();
}

void THeadlineLabel::SetButtonImages(TCustomImageList *value)
{
    buttonImages_ = value;
    update();
}

void THeadlineLabel::SetExpandedImageIndex(int value)
{
    expandedImageIndex_ = value;
    update();
}

void THeadlineLabel::SetCollapsedImageIndex(int value)
{
    collapsedImageIndex_ = value;
    update();
}

void THeadlineLabel::SetShowButton(bool value)
{
    showButton_ = value;
    update();
}

// The pointer clears itself when the chosen control is destroyed, after which the parent is the
// section. Null when there is no parent either.
QWidget *THeadlineLabel::target() const
{
    return expandableControl_ ? expandableControl_.data() : parentWidget();
}

void THeadlineLabel::SetExpanded(bool value)
{
    // Also protects the kept size: a second Collapse in a row would record the already shrunken
    // section as the size to restore.
    if (expanded_ == value) return;
    expanded_ = value;
    if (value)
        Expand();
    else
        Collapse();
    update();
}

void THeadlineLabel::Collapse()
{
    QWidget *t = target();
    if (t == nullptr) return;
    // Both values must be read before the maximum height is lowered, because Qt shrinks a widget
    // at once when it exceeds its new maximum.
    keptSize_ = t->size();
    keptMaximumHeight_ = t->maximumHeight();
    // The section shrinks to the caption's height, also inside a layout.
    t->setMaximumHeight(height());
    t->resize(t->width(), height());
    t->update();
}

void THeadlineLabel::Expand()
{
    QWidget *t = target();
    if (t == nullptr) return;
    // The maximum goes first, since resize is bounded by it: a section folded from 300 to 20
    // pixels would otherwise stay at 20.
    t->setMaximumHeight(keptMaximumHeight_);
    // The size is invalid until the first Collapse, and then the section keeps its present size.
    if (keptSize_.isValid()) t->resize(keptSize_);
    t->update();
}

// The path is built from object names, so renaming the label or one of its owners makes it look
// for a different value.
QString THeadlineLabel::StateValueName() const
{
    return MD5String(GetControlPath(this) + QStringLiteral(".Expanded"));
}

void THeadlineLabel::Loaded()
{
    // Runs once. Without the flag, each later show would replace the user's choice with the stored
    // state.
    if (loaded_) return;
    loaded_ = true;
    if (AutoSaveState && showButton_) LoadState();
}

void THeadlineLabel::LoadState()
{
    const Ref<IApplicationInfo> info = TryGetApplicationInfo();
    if (!info) return;
    TRegistry reg(HKEY_CURRENT_USER);
    if (!reg.OpenKey(info->GetRegistryKey() + QLatin1String(StateKeyName), false)) return;
    const QString name = StateValueName();
    // With the key present but no value for this label, the section opens.
    if (!reg.ValueExists(name)) {
        SetExpanded(true);
        return;
    }
    // A value of another type cannot be read; the state stays.
    if (reg.GetDataType(name) == REG_DWORD) SetExpanded(reg.ReadInteger(name) != 0);
}

void THeadlineLabel::SaveState()
{
    const Ref<IApplicationInfo> info = TryGetApplicationInfo();
    if (!info) return;
    TRegistry reg(HKEY_CURRENT_USER);
    if (!reg.OpenKey(info->GetRegistryKey() + QLatin1String(StateKeyName), true)) return;
    reg.WriteInteger(StateValueName(), expanded_ ? 1 : 0);
}

void THeadlineLabel::showEvent(QShowEvent *event)
{
    QLabel::showEvent(event);
    Loaded();
}

void THeadlineLabel::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    if (!showButton_ || !QRect(0, 0, ButtonSize, ButtonSize).contains(event->position().toPoint())) return;
    // The signal goes out while Expanded still has its old value, and also when AutoExpand is off
    // and the state stays.
    if (expanded_)
        emit collapsing();
    else
        emit expanding();
    if (AutoExpand) SetExpanded(!expanded_);
}

void THeadlineLabel::paintEvent(QPaintEvent *)
{
    if (!headline_->Visible()) return;
    QPainter p(this);
    const QRect client = rect();
    if (!Transparent()) p.fillRect(client, palette().color(backgroundRole()));

    QRect t = client;
    if (showButton_) t.setLeft(t.left() + ButtonSize);
    // In a right-to-left layout left and right swap here, so the branches below deal with the side
    // actually seen.
    const Qt::Alignment hAlign = QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignHorizontal_Mask;
    const int wrap = wordWrap() ? int(Qt::TextWordWrap) : 0;
    const int flags = Qt::TextExpandTabs | Qt::TextShowMnemonic | wrap;
    const QFontMetrics fm(font());
    // The caption's extent from the text rectangle's top-left corner.
    QRect c = fm.boundingRect(QRect(t.left(), t.top(), std::max(1, t.width()), 1 << 20),
                              flags | Qt::AlignLeft | Qt::AlignTop, text());
    // The measuring height of 1 << 20 leaves wrapped text unclipped; only the extent matters, so
    // it is moved back to the corner.
    c.moveTopLeft(t.topLeft());
    int dy = 0;
    const Qt::Alignment vAlign = alignment() & Qt::AlignVertical_Mask;
    // In a label 40 high, a caption 16 high moves down by 24 at the bottom and by 12 when centred.
    if (vAlign & Qt::AlignBottom) dy = height() - (c.y() + c.height());
    if (vAlign & Qt::AlignVCenter) dy = (height() - (c.y() + c.height())) / 2;
    t.translate(0, dy);
    c.translate(0, dy); // the line follows the caption where the layout moves it
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(t, flags | int(hAlign) | Qt::AlignTop, text());

    if (showButton_) {
        const int index = expanded_ ? expandedImageIndex_ : collapsedImageIndex_;
        if (buttonImages_) {
            // An index outside the list draws no button; the built-in one appears only without an
            // image list.
            if (index >= 0 && index < buttonImages_->Count())
                buttonImages_->Draw(p, (ButtonSize - buttonImages_->Width()) / 2,
                                    (ButtonSize - buttonImages_->Height()) / 2, index, isEnabled());
        } else {
            const QImage button = builtInButton(expanded_);
            p.drawImage((ButtonSize - button.width()) / 2, (ButtonSize - button.height()) / 2, button);
        }
    }

    const TLabelHeadline &h = *headline_;
    QRect line = client;
    // For a caption 16 high at y 0, a thickness of 2 and an indent of 2, the line starts at 0 + 7
    // + 2 = 9 beside the text or at 18 below it.
    const int top = h.Position() == hpCenter ? c.y() + (c.height() - h.Height()) / 2 + 2
                                              : c.y() + c.height() + h.Indent();
    line.setTop(top);
    // Must follow setTop, which moves the upper edge alone and so changes the height.
    line.setHeight(h.Height());
    const QColor from = lineColor(h.ColorFrom(), h.StartAlpha());
    const QColor to = lineColor(h.ColorTo(), h.EndAlpha());
    // Where the caption stands on its line.
    const int textWidth = c.width();
    // Measured within the text rectangle, which excludes the button: with left 16, width 184 and a
    // text of 60, the caption starts at 16, at 140 when right-aligned, or at 78 when centred.
    int textLeft = t.left();
    if (hAlign & Qt::AlignRight) textLeft = t.left() + t.width() - textWidth;
    if (hAlign & Qt::AlignHCenter) textLeft = t.left() + (t.width() - textWidth) / 2;
    const int textRight = textLeft + textWidth;
    const int left = client.left();
    // Right edges are exclusive from here on, so span can subtract them directly and neighbouring
    // spans meet without overlapping.
    const int right = client.left() + client.width();
    const int centre = left + client.width() / 2;
    const auto span = [&](int l, int r) { return QRect(l, line.top(), r - l, line.height()); };

    if (hAlign & Qt::AlignLeft) {
        const int start = h.Position() == hpCenter ? textRight + h.Indent() : left;
        fillGradient(p, span(start, right), from, to);
    } else if (hAlign & Qt::AlignRight) {
        // Mirrored: strong at the caption, fading away from it (each colour
        // keeps its own opacity). The line ends where the caption begins.
        const int end = h.Position() == hpCenter ? textLeft - h.Indent() : right;
        fillGradient(p, span(left, end), to, from);
    } else if (h.Position() == hpBottom) {
        // Two halves meet in the middle with ColorFrom on both sides of the seam, fading towards
        // the label's edges.
        fillGradient(p, span(left, centre), to, from);
        fillGradient(p, span(centre, right), from, to);
    } else {
        // Centred beside the text: a line on each side of it.
        fillGradient(p, span(left, textLeft - h.Indent()), to, from);
        fillGradient(p, span(textRight + h.Indent(), right), from, to);
    }
}

} // namespace lumivox
