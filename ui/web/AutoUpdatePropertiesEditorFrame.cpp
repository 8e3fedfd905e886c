/*
 * Builds the update settings page and ties its controls to a TAutoUpdateProperties object. A
 * user's change is written to the settings at once by the signal handlers, which then call
 * Changed; PropertiesToControls goes the other way. The interval row has no layout and is placed
 * by hand, so its geometry is worked out again whenever the label texts change. Without matching
 * settings the page still works as a set of controls but stores nothing.
 */
#include "ui/web/AutoUpdatePropertiesEditorFrame.h"

#include "core/object/ClassRegistry.h"
#include "ui/controls/GUITools.h"
#include "ui/controls/TavoSpinEdit.h"
#include "ui/UiStrings.h"
#include "ui/web/AutoUpdateProperties.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace lumivox {

TAutoUpdatePropertiesEditorFrame::TAutoUpdatePropertiesEditorFrame(QWidget *owner) : TPropertyEditorFrame(owner)
{
    setObjectName(QStringLiteral("TAutoUpdatePropertiesEditorFrame"));
    // Also sets group_, the parent of the controls below, so it has to come first.
    QVBoxLayout *inner = AddGroupBox("AutoUpdateGroup", group_);
    QGroupBox *group = group_;
    auto *explanation = explanation_ = new QLabel(group);
    explanation->setObjectName(QStringLiteral("lbl_Explanation"));
    explanation->setWordWrap(true);
    inner->addWidget(explanation);

    AutoCheckUpdatesCheck = new QCheckBox(group);
    AutoCheckUpdatesCheck->setObjectName(QStringLiteral("AutoCheckUpdatesCheck"));
    inner->addWidget(AutoCheckUpdatesCheck);

    // Has no layout of its own: layoutIntervalRow places its three children and sets its minimum
    // size.
    AutoUpdatePanel = new QWidget(group);
    AutoUpdatePanel->setObjectName(QStringLiteral("AutoUpdatePanel"));
    lbl_CheckEvery = new QLabel(AutoUpdatePanel);
    lbl_CheckEvery->setObjectName(QStringLiteral("lbl_CheckEvery"));
    CheckIntervalEdit = new TTavoSpinEdit(AutoUpdatePanel);
    CheckIntervalEdit->setObjectName(QStringLiteral("CheckIntervalEdit"));
    CheckIntervalEdit->SetMinValue(1);
    CheckIntervalEdit->SetMaxValue(99);
    CheckIntervalEdit->SetCheckOptions(TCheckOption::coCheckOnExit);
    CheckIntervalEdit->SetChangeModes(TOnChangeMode::ocmReturn | TOnChangeMode::ocmLooseFocus);
    // The height set here becomes the row height in layoutIntervalRow, so this must precede
    // retranslateUi.
    CheckIntervalEdit->resize(60, CheckIntervalEdit->sizeHint().height());
    lbl_Days = new QLabel(AutoUpdatePanel);
    lbl_Days->setObjectName(QStringLiteral("lbl_Days"));
    // Needs every label, the check box and the spin edit to exist, since it sets their texts and
    // measures the row.
    retranslateUi();
    inner->addWidget(AutoUpdatePanel);
    inner->addStretch(1);

    // The panel follows the box even when there are no settings to write to.
    connect(AutoCheckUpdatesCheck, &QCheckBox::toggled, this, [this](bool on) {
        if (TAutoUpdateProperties *s = Settings()) s->AutoCheck = on;
        UpdatePanelState(on);
        Changed();
    });
    connect(CheckIntervalEdit, &TTavoSpinEdit::changed, this, [this] {
        if (TAutoUpdateProperties *s = Settings()) s->IntervalDays = std::int32_t(CheckIntervalEdit->GetValue());
        Changed();
    });
}

// The texts in the program's current language; the interval row follows
// the lengths of its labels.
void TAutoUpdatePropertiesEditorFrame::retranslateUi()
{
    group_->setTitle(UiStrings::AutoUpdateGroup.text());
    explanation_->setText(UiStrings::AutoUpdateExplanation.text());
    AutoCheckUpdatesCheck->setText(UiStrings::AutoUpdateEnable.text());
    lbl_CheckEvery->setText(UiStrings::AutoUpdateEvery.text());
    lbl_Days->setText(UiStrings::AutoUpdateDays.text());
    layoutIntervalRow();
}

// Works in order: labels shrink or grow to their texts, all get the spin edit's height, the
// columns are aligned, and only then is the right edge read for the panel's size.
void TAutoUpdatePropertiesEditorFrame::layoutIntervalRow()
{
    for (QLabel *l : {lbl_CheckEvery, lbl_Days}) l->adjustSize();
    const int rowHeight = CheckIntervalEdit->height();
    lbl_CheckEvery->setGeometry(0, 0, lbl_CheckEvery->width(), rowHeight);
    lbl_Days->setGeometry(0, 0, lbl_Days->width(), rowHeight);
    AlignControlColumns({lbl_CheckEvery, CheckIntervalEdit, lbl_Days});
    // The inclusive right edge needs the 1: a label at x 150 that is 40 wide ends at 189, so the
    // panel needs 190. Without a minimum size the outer layout would not know how much room the
    // hand-placed row takes.
    AutoUpdatePanel->setMinimumSize(lbl_Days->geometry().right() + 1, rowHeight);
}

// Qt sends LanguageChange when a translator is installed or removed; the base class still gets
// each event.
void TAutoUpdatePropertiesEditorFrame::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) retranslateUi();
    TPropertyEditorFrame::changeEvent(event);
}

QString TAutoUpdatePropertiesEditorFrame::GetCaption()
{
    // Looked up at each call, so the caption is not fixed to the language of an earlier one.
    return UiStrings::AutoUpdatePageCaption.text();
}

// Null when Properties is null or of another class, so callers must test the result.
TAutoUpdateProperties *TAutoUpdatePropertiesEditorFrame::Settings() const
{
    return dynamic_cast<TAutoUpdateProperties *>(Properties);
}

void TAutoUpdatePropertiesEditorFrame::UpdatePanelState(bool enabled)
{
    // The panel goes first because Qt does not enable a child while its parent is disabled.
    AutoUpdatePanel->setEnabled(enabled);
    for (QWidget *w : {static_cast<QWidget *>(lbl_CheckEvery), static_cast<QWidget *>(CheckIntervalEdit),
                       static_cast<QWidget *>(lbl_Days)})
        w->setEnabled(enabled);
}

void TAutoUpdatePropertiesEditorFrame::PropertiesToControls()
{
    const TAutoUpdateProperties *s = Settings();
    // Without settings the controls keep what they show.
    if (!s) return;
    SetCheckedSilently(AutoCheckUpdatesCheck, s->AutoCheck);
    SetSpinValueSilently(CheckIntervalEdit, s->IntervalDays);
    AlignControlColumns({lbl_CheckEvery, CheckIntervalEdit, lbl_Days});
    // Called here directly, because the toggled signal does not come when the box already has the
    // stored value.
    UpdatePanelState(s->AutoCheck);
}

// Passes the same static class object that the unregister function hands back, so the two calls
// form a pair.
void RegisterAutoUpdatePropertiesEditorFrame()
{
    RegisterClass(TAutoUpdatePropertiesEditorFrame::staticFrameClass());
}

void UnregisterAutoUpdatePropertiesEditorFrame()
{
    UnRegisterClass(TAutoUpdatePropertiesEditorFrame::staticFrameClass());
}

} // namespace lumivox
