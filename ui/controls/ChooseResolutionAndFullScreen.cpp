/*
 * Adds full screen to the size choice as a flag that takes precedence over the size. While
 * fullScreen_ is set, UpdateControls() checks the full-screen button and leaves width and height
 * as they are; choosing a preset or the custom size clears the flag before the controls are
 * updated. Changes end in DoChange(), which also enables or disables the custom panel.
 */
#include "ui/controls/ChooseResolutionAndFullScreen.h"

#include "ui/controls/AutoSizeControls.h"
#include "ui/controls/GUITools.h"
#include "ui/controls/TavoSpinEdit.h"
#include "ui/UiStrings.h"

#include <QRadioButton>
#include <QSignalBlocker>

namespace lumivox {

TChooseResolutionFrame3::TChooseResolutionFrame3(QWidget *parent) : TChooseResolutionFrame(parent)
{
    rbFullScreen = new QRadioButton(UiStrings::Translate(UiStrings::ResolutionFullScreen), this);
    rbFullScreen->setObjectName(QStringLiteral("rbFullScreen"));
    rbFullScreen->resize(rbFullScreen->sizeHint());
    for (TTavoSpinEdit *edit : {WidthEdit, HeightEdit}) {
        edit->SetMinValue(20);
        edit->SetMaxValue(9999);
    }
    connect(rbFullScreen, &QRadioButton::toggled, this, [this](bool on) {
        if (on) rbFullScreenClick();
    });
    // The base constructor could not reach the overrides of this class, since virtual calls there
    // stay in the base; both steps are repeated now that rbFullScreen exists.
    UpdateControls(false);
    // "Vollbild" heads the right column; the custom choice and its panel follow.
    LayoutControls();
}

void TChooseResolutionFrame3::RetranslateTexts()
{
    TChooseResolutionFrame::RetranslateTexts();
    rbFullScreen->setText(UiStrings::Translate(UiStrings::ResolutionFullScreen));
    rbFullScreen->resize(rbFullScreen->sizeHint());
}

QList<QWidget *> TChooseResolutionFrame3::RightColumn() const
{
    return {rbFullScreen, ResUser};
}

void TChooseResolutionFrame3::UpdateControls(bool custom)
{
    if (fullScreen_) {
        // Checking the matching preset here would run its click handler,
        // which leaves full screen: full screen set twice would end up off.
        UpdateEdits();
        SetRadioCheckedSilently(rbFullScreen, true);
        return;
    }
    TChooseResolutionFrame::UpdateControls(custom);
}

void TChooseResolutionFrame3::PresetChosen()
{
    fullScreen_ = false;
}

void TChooseResolutionFrame3::ResUserClick()
{
    // With the flag still set, the base call would end in checking rbFullScreen again.
    fullScreen_ = false;
    TChooseResolutionFrame::ResUserClick();
}

void TChooseResolutionFrame3::rbFullScreenClick()
{
    fullScreen_ = rbFullScreen->isChecked();
    DoChange();
}

void TChooseResolutionFrame3::DoChange()
{
    TChooseResolutionFrame::DoChange();
    UpdateOwnResEnabled();
}

void TChooseResolutionFrame3::UpdateOwnResEnabled()
{
    SetEnabledRecursive(OwnResPanel, !fullScreen_);
}

void TChooseResolutionFrame3::SetWidth(int value)
{
    width_ = value;
    UpdateControls(false);
    DoChange();
}

void TChooseResolutionFrame3::SetHeight(int value)
{
    height_ = value;
    UpdateControls(false);
    DoChange();
}

void TChooseResolutionFrame3::SetFullScreen(bool value)
{
    fullScreen_ = value;
    UpdateControls(false);
    DoChange();
}

void SetResolutionSilently(TChooseResolutionFrame3 *frame, int width, int height, bool fullScreen)
{
    // This blocks the frame's own changed(), not the signals of its buttons, so their handlers and
    // the enabling of the panel still run. From 640 x 480 to 800 x 600 without full screen, the
    // frame passes through 800 x 480, shown as custom, before the second call checks the preset.
    const QSignalBlocker detached(frame);
    frame->SetWidth(width);
    frame->SetHeight(height);
    frame->SetFullScreen(fullScreen);
}

} // namespace lumivox
