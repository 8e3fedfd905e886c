#pragma once

#include "wizard/LumivoxWizardFrame.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace lumivox {

class TAlphaImage;
class TFileNameEdit;
class THeadlineLabel;

// The page "Projekt": the menu's title and icon, its start and info pages,
// and the file types its links may start.
class TLumivoxWizardProjectFrame : public TLumivoxWizardFrame {
    Q_OBJECT
public:
    explicit TLumivoxWizardProjectFrame(QWidget *owner = nullptr);

    static QString GetPageCaption();
    void UpdatePage() override;

    THeadlineLabel *hllTitle;
    THeadlineLabel *hllPages;
    THeadlineLabel *hllExecutables;
    QLabel *lbTitle;
    QLabel *lbIcon;
    QLabel *lbStartPage;
    QLabel *lbInfoPage;
    QLabel *lbExtensions;
    QLabel *lbExtensionsNote;
    QLineEdit *edTitle;
    TFileNameEdit *jvfIcon;
    QLabel *imgIcon;
    QLineEdit *edStartPage;
    TAlphaImage *aimgWarningStartPage;
    QLineEdit *edInfoPage;
    QLineEdit *edStartableTypes;
    QCheckBox *cbStartNorvikas;
    QLabel *HTMLabel1;

protected:
    void RetranslateUi() override;

private:
    void edTitleChange();
    void jvfIconChange();
    void edStartPageChange();
    void edInfoPageChange();
    void edStartableTypesChange();
    void cbStartNorvikasClick();
    void HTMLabel1LinkClick();
    // chosenNow: the user just chose the icon and is told why it cannot be shown.
    void UpdateIconPreview(bool chosenNow = false);
    void UpdateStartPageWarning();
};

} // namespace lumivox
