#pragma once

#include "ui/dialogs/PropertyEditorFrame.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QWidget;

namespace lumivox {

class TTavoSpinEdit;
class TAutoUpdateProperties;

// The settings page "Autom. Update": automatic checking on or off and the
// interval in days (1 to 99).
class TAutoUpdatePropertiesEditorFrame : public TPropertyEditorFrame {
    Q_OBJECT
    LV_EDITOR_FRAME(TAutoUpdatePropertiesEditorFrame)
public:
    explicit TAutoUpdatePropertiesEditorFrame(QWidget *owner = nullptr);

    static QString GetCaption();
    void PropertiesToControls() override;

    QCheckBox *AutoCheckUpdatesCheck = nullptr;
    QWidget *AutoUpdatePanel = nullptr;
    QLabel *lbl_CheckEvery = nullptr;
    TTavoSpinEdit *CheckIntervalEdit = nullptr;
    QLabel *lbl_Days = nullptr;

protected:
    void changeEvent(QEvent *event) override;

private:
    TAutoUpdateProperties *Settings() const;
    void UpdatePanelState(bool enabled);
    void retranslateUi();
    void layoutIntervalRow();

    QGroupBox *group_ = nullptr;
    QLabel *explanation_ = nullptr;
};

// Registers the page class by name, so that settings objects find it.
void RegisterAutoUpdatePropertiesEditorFrame();
void UnregisterAutoUpdatePropertiesEditorFrame();

} // namespace lumivox
