/*
 * Keeps one chosen size in step across six preset buttons, a custom button and two number edits. A
 * button switched on or an edit that changes updates the stored size or the kind of choice,
 * UpdateControls() brings edits and buttons in line, and DoChange() emits changed(). The circle
 * ends because the edits are written silently and a button that is already checked emits nothing.
 * Subclasses join in through the virtual hooks.
 */
#include "ui/controls/ChooseResolution.h"

#include "ui/controls/AutoSizeControls.h"
#include "ui/controls/GUITools.h"
#include "ui/controls/TavoSpinEdit.h"
#include "ui/UiStrings.h"

#include <QEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <algorithm>

namespace lumivox {

namespace {

struct Preset {
    const char *name;
    int width;
    int height;
};
// The index into this table is also the index into presets_ and the argument of PresetClick(), and
// the public Res members are assigned by it; a new order here must be followed there.
constexpr Preset presets[6] = {
    {"Res640x480", 640, 480},    {"Res800x600", 800, 600},     {"Res1024x768", 1024, 768},
    {"Res1152x864", 1152, 864},  {"Res1280x1024", 1280, 1024}, {"Res1600x1200", 1600, 1200},
};

TTavoSpinEdit *sizeEdit(QWidget *parent, const char *name)
{
    auto *edit = new TTavoSpinEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->SetValueType(TValueType::vtInteger);
    edit->SetDecimal(0);
    edit->SetMinValue(1);
    edit->SetMaxValue(9999);
    edit->resize(100, 22); // placed by LayoutControls
    // akRight makes AlignControlRows() hold the edit's right edge and change its width when a
    // longer label pushes its left edge.
    SetControlAnchors(edit, TAnchors(TAnchorKind::akLeft) | TAnchorKind::akTop | TAnchorKind::akRight);
    return edit;
}

} // namespace

TChooseResolutionFrame::TChooseResolutionFrame(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("ChooseResolutionFrame"));
    MarkAsOwner(this);
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(false); // the frame paints no background of its own
    resize(300, 130);

    for (int i = 0; i < 6; ++i) {
        auto *rb = new TAutoSizeRadioButton(QStringLiteral("%1x%2").arg(presets[i].width).arg(presets[i].height), this);
        rb->setObjectName(QString::fromLatin1(presets[i].name));
        rb->SetTransparent(true);
        presets_[std::size_t(i)] = rb;
        // toggled comes from the button going off as well as from the one going on; acting on both
        // would handle one choice twice.
        connect(rb, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) PresetClick(i);
        });
    }
    Res640x480 = presets_[0];
    Res800x600 = presets_[1];
    Res1024x768 = presets_[2];
    Res1152x864 = presets_[3];
    Res1280x1024 = presets_[4];
    Res1600x1200 = presets_[5];

    ResUser = new TAutoSizeRadioButton(UiStrings::Translate(UiStrings::ResolutionCustom), this);
    ResUser->setObjectName(QStringLiteral("ResUser"));
    ResUser->SetTransparent(true);
    connect(ResUser, &QRadioButton::toggled, this, [this](bool on) {
        if (on) ResUserClick();
    });

    OwnResPanel = new QWidget(this);
    OwnResPanel->setObjectName(QStringLiteral("OwnResPanel"));
    Label1 = new QLabel(UiStrings::Translate(UiStrings::ResolutionWidth), OwnResPanel);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(UiStrings::Translate(UiStrings::ResolutionHeight), OwnResPanel);
    Label2->setObjectName(QStringLiteral("Label2"));
    WidthEdit = sizeEdit(OwnResPanel, "WidthEdit");
    HeightEdit = sizeEdit(OwnResPanel, "HeightEdit");
    connect(WidthEdit, &TTavoSpinEdit::changed, this, &TChooseResolutionFrame::WidthEditChange);
    connect(HeightEdit, &TTavoSpinEdit::changed, this, &TChooseResolutionFrame::HeightEditChange);

    // The labels are translated after construction; line the edits up
    // once that is done.
    QMetaObject::invokeMethod(this, &TChooseResolutionFrame::AlignControls, Qt::QueuedConnection);
    // 640 x 480 matches the first preset, whose check runs PresetClick() and a nested
    // UpdateControls(), which finds the button checked and stops there. The changed() emitted on
    // the way has no listener yet.
    UpdateControls(false);
    LayoutControls();
}

TChooseResolutionFrame::~TChooseResolutionFrame() = default;

void TChooseResolutionFrame::AlignControls()
{
    // The grid takes each column's width from the present widths of its controls, so the labels
    // must first get the width of their new texts. LayoutControls() then places the edits anew but
    // keeps their width if it is above 100.
    for (QLabel *l : {Label1, Label2}) l->resize(l->sizeHint().width(), l->height());
    AlignControlGrid({TControlArray{Label1, Label2}, TControlArray{WidthEdit, HeightEdit}});
    LayoutControls();
}

void TChooseResolutionFrame::RetranslateTexts()
{
    ResUser->setText(UiStrings::Translate(UiStrings::ResolutionCustom));
    Label1->setText(UiStrings::Translate(UiStrings::ResolutionWidth));
    Label2->setText(UiStrings::Translate(UiStrings::ResolutionHeight));
}

void TChooseResolutionFrame::changeEvent(QEvent *event)
{
    // A language switch while the frame is shown: new texts, new widths.
    if (event->type() == QEvent::LanguageChange) {
        RetranslateTexts();
        QMetaObject::invokeMethod(this, &TChooseResolutionFrame::AlignControls, Qt::QueuedConnection);
    }
    QFrame::changeEvent(event);
}

QList<QWidget *> TChooseResolutionFrame::RightColumn() const
{
    return {ResUser};
}

void TChooseResolutionFrame::LayoutControls()
{
    constexpr int margin = 8;
    constexpr int columnGap = 16;
    constexpr int panelIndent = 16;
    constexpr int editGap = 4;
    const QList<QWidget *> right = RightColumn();
    // One row height for both columns, so the buttons on the right stand level with the presets.
    int step = 18;
    int presetsWidth = 0;
    for (QWidget *rb : presets_) {
        step = std::max(step, rb->height());
        presetsWidth = std::max(presetsWidth, rb->width());
    }
    for (QWidget *w : right) step = std::max(step, w->height());
    for (std::size_t i = 0; i < presets_.size(); ++i) presets_[i]->move(margin, margin + int(i) * step);
    // With presets 90 wide, 8 + 90 + 16 = 114 and the floor of 120 holds; at 110 wide the right
    // column starts at 134.
    const int column = std::max(120, margin + presetsWidth + columnGap);
    int y = margin;
    for (QWidget *w : right) {
        w->move(column, y);
        y += step;
    }

    // The custom size: the labels, and 4 pixels right of the wider one the edits.
    for (QLabel *l : {Label1, Label2}) l->resize(l->sizeHint());
    const int labels = std::max(Label1->width(), Label2->width());
    const int editLeft = labels + editGap;
    const int editWidth = std::max(WidthEdit->width(), 100);
    const int editHeight = std::max(WidthEdit->height(), WidthEdit->minimumSizeHint().height());
    OwnResPanel->setGeometry(column + panelIndent, y + 2, editLeft + editWidth, 2 * editHeight + editGap);
    WidthEdit->setGeometry(editLeft, 0, editWidth, editHeight);
    HeightEdit->setGeometry(editLeft, editHeight + editGap, editWidth, editHeight);
    Label1->move(0, (editHeight - Label1->height()) / 2);
    Label2->move(0, editHeight + editGap + (editHeight - Label2->height()) / 2);
    updateGeometry();
}

QSize TChooseResolutionFrame::sizeHint() const
{
    // right() and bottom() name the last pixel inside, hence the + 1; the 8 repeats the margin of
    // LayoutControls().
    const QRect used = childrenRect();
    return QSize(used.right() + 1 + 8, used.bottom() + 1 + 8);
}

QSize TChooseResolutionFrame::minimumSizeHint() const
{
    return sizeHint();
}

void TChooseResolutionFrame::UpdateEdits()
{
    // A write with signals would run WidthEditChange(), which selects the custom choice and would
    // undo a preset.
    if (WidthEdit->GetValue() != width_) SetSpinValueSilently(WidthEdit, width_);
    if (HeightEdit->GetValue() != height_) SetSpinValueSilently(HeightEdit, height_);
}

void TChooseResolutionFrame::UpdateControls(bool custom)
{
    UpdateEdits();
    if (custom) {
        SetRadioCheckedSilently(ResUser, true);
        return;
    }
    for (int i = 0; i < 6; ++i) {
        if (presets[i].width == width_ && presets[i].height == height_) {
            presets_[std::size_t(i)]->setChecked(true); // its click handler runs when it was not checked
            return;
        }
    }
    SetRadioCheckedSilently(ResUser, true);
}

void TChooseResolutionFrame::PresetChosen() {}

void TChooseResolutionFrame::DoChange()
{
    emit changed();
}

void TChooseResolutionFrame::PresetClick(int index)
{
    width_ = presets[index].width;
    height_ = presets[index].height;
    // Called before UpdateControls(), so that an override can first change state which that method
    // reads.
    PresetChosen();
    UpdateControls(false);
    DoChange();
}

void TChooseResolutionFrame::ResUserClick()
{
    // With true the custom button stays checked even when the size equals a preset; with false,
    // 640 x 480 would jump straight back to its preset button.
    UpdateControls(true);
    DoChange();
}

void TChooseResolutionFrame::WidthEditChange()
{
    // Stored first: checking ResUser may run ResUserClick(), whose UpdateEdits() would otherwise
    // write the old width over the new one. In that case changed() is emitted twice, once there
    // and once here.
    width_ = int(WidthEdit->GetValue());
    ResUser->setChecked(true); // its click handler runs when it was not checked
    DoChange();
}

void TChooseResolutionFrame::HeightEditChange()
{
    height_ = int(HeightEdit->GetValue());
    ResUser->setChecked(true);
    DoChange();
}

} // namespace lumivox
