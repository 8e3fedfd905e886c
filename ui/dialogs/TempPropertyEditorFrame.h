#pragma once


#include "core/object/Units.h"
#include "ui/dialogs/PropertyEditorFrame.h"

class QCheckBox;
class QGroupBox;
class QLabel;

namespace lumivox {

class TTempProperties;
class TVETDirectoryEdit;

// The page "Temporäres Verzeichnis" of the temporary-folder settings: the
// system's temporary folder, or a folder of the user's choice (created on
// request). Refuses to close while the chosen folder cannot be used.
class TTempPropertyEditorFrame : public TPropertyEditorFrame {
    Q_OBJECT
    LV_EDITOR_FRAME(TTempPropertyEditorFrame)
public:
    explicit TTempPropertyEditorFrame(QWidget *owner = nullptr);

    static QString GetCaption();
    void PropertiesToControls() override;
    bool CanClose() override;

    void WinTempCheckClick();
    void TempDirEditChange();

    QGroupBox *GroupBox1 = nullptr;
    QLabel *Label1 = nullptr;
    QCheckBox *WinTempCheck = nullptr;
    QWidget *TempDirNamePanel = nullptr;
    QLabel *Label2 = nullptr;
    TVETDirectoryEdit *TempDirEdit = nullptr;

    static constexpr int HelpContextId = 13900;

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();
    TTempProperties *Temp() const;
};

// Registers the page class by name while the GUI toolkit's units run.
const UnitEntry &TempPropertyEditorFrameUnit();

} // namespace lumivox
