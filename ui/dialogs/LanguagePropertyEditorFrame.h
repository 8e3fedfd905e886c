#pragma once

#include "core/object/Units.h"
#include "ui/dialogs/PropertyEditorFrame.h"

class QComboBox;
class QGroupBox;
class QLabel;

namespace lumivox {

class TLanguageProperties;

// The settings page "Sprache": the installed languages; choosing one
// switches the program at once.
class TLanguagePropertyEditorFrame : public TPropertyEditorFrame {
    Q_OBJECT
    LV_EDITOR_FRAME(TLanguagePropertyEditorFrame)
public:
    explicit TLanguagePropertyEditorFrame(QWidget *owner = nullptr);

    static QString GetCaption();
    void PropertiesToControls() override;
    void LanguageComboBoxChange();

    QGroupBox *GroupBox1 = nullptr;
    QLabel *lbl_LanguageChangeInfo = nullptr;
    QLabel *lblSprache = nullptr;
    QComboBox *LanguageComboBox = nullptr;
    QWidget *MoreLanguagesPanel = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *LanguageDownloadURL = nullptr;

    static constexpr int HelpContextId = 14000;

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();
    TLanguageProperties *Language() const;
};

// Registers the page class by name and shows language switches with the
// busy window and a message box.
const UnitEntry &LanguagePropertyEditorFrameUnit();

} // namespace lumivox
