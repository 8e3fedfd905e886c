#pragma once

#include "wizard/LumivoxWizardFrame.h"

#ifndef Q_MOC_RUN
#include "core/services/ErrorCounterImp.h"
#endif

class QCheckBox;
class QPushButton;

namespace lumivox {

class TAlphaImage;
class THeadlineLabel;
class TVETDirectoryEdit;

// The page "Erstellen/Export": the destination folder, the export options
// and the export itself, which ends with the summary of what it found.
class TLumivoxWizardExportFrame : public TLumivoxWizardFrame {
    Q_OBJECT
public:
    explicit TLumivoxWizardExportFrame(QWidget *owner = nullptr);
    ~TLumivoxWizardExportFrame() override;

    static QString GetPageCaption();
    void UpdatePage() override;

    THeadlineLabel *hllDestination;
    THeadlineLabel *hllOptions;
    THeadlineLabel *hllExport;
    TVETDirectoryEdit *vetDestinationFolder;
    TAlphaImage *aImgWarningDestinationFolder;
    QCheckBox *cbCopyNorvikaPlayer;
    TAlphaImage *aImgWarningCopyNorvikaPlayer;
    QCheckBox *cbStartAfterExport;
    QPushButton *btnStartExport;
    // Collects the problems of the last export.
    Ref<TErrorCounterImp> ErrorsExport;

    // The export of the page's project, then the summary dialog.
    void btnStartExportClick();

protected:
    void RetranslateUi() override;

private:
    void vetDestinationFolderChange();
    void cbCopyNorvikaPlayerClick();
    void cbStartAfterExportClick();
    void UpdateFolderWarning();
    void UpdatePlayerWarning();
};

} // namespace lumivox
