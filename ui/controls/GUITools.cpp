/*
 * Sets widget values without signals, aligns controls in columns and names a control by its
 * owners. What a widget has no member for, such as anchors, the owner mark and the design
 * resolution, is kept in dynamic properties, and a missing property means the default. The
 * functions that align a row or grid wrap their controls in TControlAlignInfo records and hand
 * them to AlignControlRows(), which does the moving and resizing. Owner marks decide which
 * ancestors appear in a control path.
 */
#include "ui/controls/GUITools.h"
#include "ui/UiLog.h"
#include "core/base/Guarded.h"

#include "ui/controls/TavoSpinEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace lumivox {

namespace {

constexpr const char *AnchorsProperty = "lumivoxAnchors";
constexpr const char *OwnerProperty = "lumivoxOwner";
constexpr const char *PixelsPerInchProperty = "lumivoxPixelsPerInch";

// The narrowest a control may become: its own minimum, else what its
// content needs, at least one pixel.
int minimumControlWidth(const QWidget *c)
{
    return std::max({1, c->minimumWidth(), c->minimumSizeHint().width()});
}

// Computed in double, so the product cannot overflow an int. In the default rounding mode halves
// go to the even number: from 96 to 120, 100 gives 125, and 50 gives 62.5 and thus 62.
int scaled(int value, int screen, int design)
{
    return static_cast<int>(std::nearbyint(static_cast<double>(value) * screen / design));
}

} // namespace

int ScreenPixelsPerInch()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInch())) : DefaultDesignPixelsPerInch;
}

int FormPixelsPerInch(const QWidget *control)
{
    if (control == nullptr || control->isWindow()) return DefaultDesignPixelsPerInch;
    const int ppi = control->window()->property(PixelsPerInchProperty).toInt();
    return ppi > 0 ? ppi : DefaultDesignPixelsPerInch;
}

void SetFormPixelsPerInch(QWidget *form, int pixelsPerInch)
{
    // An invalid QVariant removes the property, so zero or less brings back the default.
    form->setProperty(PixelsPerInchProperty, pixelsPerInch > 0 ? QVariant(pixelsPerInch) : QVariant());
}

void SetEditTextSilently(QLineEdit *edit, const QString &text)
{
    // setText() moves the cursor and clears the undo history even for an equal text, so an
    // unchanged edit is left alone.
    if (edit->text() == text) return;
    const QSignalBlocker blocker(edit);
    edit->setText(text);
}

void SetRadioCheckedSilently(QRadioButton *radioButton, bool checked)
{
    if (radioButton->isChecked() == checked) return;
    // Holds back this button's signals alone: the button that goes off in the same group still
    // emits toggled(false).
    const QSignalBlocker blocker(radioButton);
    radioButton->setChecked(checked);
}

void SetCheckedSilently(QCheckBox *checkBox, bool checked)
{
    if (checkBox->isChecked() == checked) return;
    const QSignalBlocker blocker(checkBox);
    checkBox->setChecked(checked);
}

void SetItemIndexSilently(QComboBox *comboBox, int index)
{
    if (comboBox->currentIndex() == index) return;
    const QSignalBlocker blocker(comboBox);
    comboBox->setCurrentIndex(index);
}

void SetSpinValueSilently(TTavoSpinEdit *spinEdit, double value)
{
    if (spinEdit->GetValue() == value) return;
    const QSignalBlocker blocker(spinEdit);
    spinEdit->SetValue(value);
}

void SetEnabledRecursive(QWidget *control, bool enabled)
{
    if (control == nullptr) return;
    // Each child gets its own enabled state, not just the one inherited from its parent. Enabling
    // the parent alone would therefore leave children disabled that were disabled here.
    for (QWidget *child : control->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        SetEnabledRecursive(child, enabled);
    try {
        control->setEnabled(enabled);
    } catch (...) {
        logFailure(lcUi(), "SetEnabledRecursive");
        // One control that refuses must not leave the rest of the form behind.
    }
}

TAnchors ControlAnchors(const QWidget *control)
{
    const QVariant v = control->property(AnchorsProperty);
    if (!v.isValid()) return TAnchors(TAnchorKind::akLeft) | TAnchorKind::akTop;
    return TAnchors::fromInt(v.toInt());
}

void SetControlAnchors(QWidget *control, TAnchors anchors)
{
    control->setProperty(AnchorsProperty, anchors.toInt());
}

TControlAlignInfo MakeControlAlignInfo(QWidget *control, int minWidth, int maxWidth, TAnchors anchors,
                                       int designPixelsPerInch, bool scaleToScreen)
{
    TControlAlignInfo info;
    info.Control = control;
    info.MinWidth = minWidth;
    info.MaxWidth = maxWidth;
    info.Anchors = anchors;
    // Zero means the default; a negative value is kept and later switches off the scaling for this
    // control.
    info.DesignPixelsPerInch = designPixelsPerInch == 0 ? DefaultDesignPixelsPerInch : designPixelsPerInch;
    info.ScaleToScreen = scaleToScreen;
    return info;
}

// The outer list holds the columns, the inner ones the controls in them. Two labels 60 and 80
// wide, with x 8 and spacing 4, both get width 80, and the next column starts at 92. An edit there
// that ended at 170 and is anchored right becomes 78 wide, if its minimum allows.
void AlignControlRows(TControlAlignInfoArrayArray infos, int spacing)
{
    if (infos.size() < 2 || infos.front().empty()) return;
    if (spacing == -1) spacing = DefaultColumnSpacing;
    const int screen = ScreenPixelsPerInch();
    int x = infos.front().front().Control->x();
    for (TControlAlignInfoArray &column : infos) {
        int w = 0;
        for (TControlAlignInfo &info : column) {
            if (info.ScaleToScreen && info.DesignPixelsPerInch != screen && info.DesignPixelsPerInch > 0) {
                // infos is a copy, so the scaled limits do not reach the caller. Zero stands for
                // no limit and stays zero.
                if (info.MinWidth != 0) info.MinWidth = scaled(info.MinWidth, screen, info.DesignPixelsPerInch);
                if (info.MaxWidth != 0) info.MaxWidth = scaled(info.MaxWidth, screen, info.DesignPixelsPerInch);
            }
            w = std::max(w, info.Control->width());
            if (info.MinWidth != 0) w = std::max(w, info.MinWidth);
            if (info.MaxWidth != 0) w = std::min(w, info.MaxWidth);
            const int right = info.Control->x() + info.Control->width();
            if (info.Anchors.testFlag(TAnchorKind::akRight) && right != x + w) {
                // Long translated labels can push the column past the
                // anchored edge; the control then keeps a usable width.
                w = std::max(right - x, minimumControlWidth(info.Control));
            }
        }
        for (const TControlAlignInfo &info : column) {
            QWidget *c = info.Control;
            if (c->x() != x) c->move(x, c->y());
            if (c->width() != w) c->resize(w, c->height());
        }
        x += w + spacing;
    }
}

void AlignControlColumns(std::span<QWidget *const> controls, int spacing)
{
    TControlAlignInfoArrayArray infos;
    // One control per column, so they line up side by side; each keeps its own y.
    for (QWidget *c : controls)
        infos.push_back({MakeControlAlignInfo(c, 0, 0, ControlAnchors(c), DefaultDesignPixelsPerInch, true)});
    AlignControlRows(std::move(infos), spacing);
}

void AlignControlColumns(std::initializer_list<QWidget *> controls, int spacing)
{
    AlignControlColumns(std::span<QWidget *const>(controls.begin(), controls.size()), spacing);
}

void AlignControlGrid(std::span<const TControlArray> columns, int spacing)
{
    TControlAlignInfoArrayArray infos;
    for (const TControlArray &column : columns) {
        TControlAlignInfoArray col;
        for (QWidget *c : column)
            col.push_back(MakeControlAlignInfo(c, 0, 0, ControlAnchors(c), DefaultDesignPixelsPerInch, true));
        infos.push_back(std::move(col));
    }
    AlignControlRows(std::move(infos), spacing);
}

void AlignControlGrid(std::initializer_list<TControlArray> columns, int spacing)
{
    AlignControlGrid(std::span<const TControlArray>(columns.begin(), columns.size()), spacing);
}

void PlaceControlInRect(const QRect &rect, std::uint8_t anchor, QWidget *control)
{
    const int left = rect.x();
    const int top = rect.y();
    // Not rect.right(), which is one pixel less: in a rectangle 100 wide at x 0, a control 20 wide
    // goes to 80 with anchor 3. Anchors other than 1 to 5 move nothing.
    const int right = rect.x() + rect.width();
    const int bottom = rect.y() + rect.height();
    const int w = control->width();
    const int h = control->height();
    switch (anchor) {
    case 1: control->move(left + (rect.width() - w) / 2, top + (rect.height() - h) / 2); break;
    case 2: control->move(left, top); break;
    case 3: control->move(right - w, top); break;
    case 4: control->move(left, bottom - h); break;
    case 5: control->move(right - w, bottom - h); break;
    default: break;
    }
}

void MarkAsOwner(QWidget *widget, bool owner)
{
    widget->setProperty(OwnerProperty, owner ? QVariant(true) : QVariant());
}

QObject *ControlOwner(const QObject *component)
{
    if (component == nullptr) return nullptr;
    // Starts at the parent, so a marked widget is not its own owner; unmarked containers in
    // between are passed over.
    for (QObject *p = component->parent(); p != nullptr; p = p->parent()) {
        const QWidget *w = qobject_cast<const QWidget *>(p);
        if (w && (w->isWindow() || w->property(OwnerProperty).toBool())) return p;
    }
    return nullptr;
}

QString GetControlPath(const QObject *component)
{
    if (component == nullptr) return {};
    // The recursion ends at a component without an owner. WidthEdit in a ChooseResolutionFrame on
    // a parentless window named Main gives Main.ChooseResolutionFrame.WidthEdit; its direct parent
    // OwnResPanel is unmarked and does not appear.
    QString path = GetControlPath(ControlOwner(component));
    if (!path.isEmpty()) path += u'.';
    return path + component->objectName();
}

} // namespace lumivox
