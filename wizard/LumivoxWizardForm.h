#pragma once

#include "ui/shell/BaseOutlookAppMainForm.h"

#include <functional>

class QAction;
class QFileDialog;
class QLabel;
class QMenu;
class QMenuBar;

namespace lumivox {

class TMenuProject;
class TSubImageList;

// The authoring program's main window: the application shell holding one
// menu project and the pages "Projekt", "Visuelle Darstellung" and
// "Erstellen/Export" that edit it. The menus "Datei" (new, open, save,
// save as, exit) and "Hilfe" (help, about) sit in the headline row; the
// hint line at the bottom shows the hint of whatever the mouse is over.
// The caption names the product and the project's file, with "*" while
// the project has unsaved changes.
//
// The window always holds exactly one project. Every page gets it through
// IMenuProjectLink before it is filled; the project tells the window of
// each change, which updates the caption.
class TLumivoxWizardForm : public TBaseOutlookAppMainForm {
    Q_OBJECT
public:
    explicit TLumivoxWizardForm(QWidget *parent = nullptr);
    ~TLumivoxWizardForm() override;

    // The document protocol for project files.
    bool CanCloseDocument() override;
    void CreateDocument() override;
    void FreeDocument() override;
    bool SaveDocument() override;
    bool SaveDocumentAs() override;
    bool OpenDocument(const QString &fileName) override;
    void InitFrame(QWidget *frame) override;
    void UpdateCaption() override;

    // The project being edited (owned).
    TMenuProject *Project = nullptr;

    // The name a project has until it is saved ("Unbenannt.lvm").
    static QString UntitledFileName();
    // The icons of the glass set the window draws as it is built.
    static QStringList StartImageNames();

    // The actions' handlers.
    void NewActionExecute();
    void OpenActionExecute();
    void SaveActionExecute();
    void SaveAsActionExecute();
    void ExitActionExecute();
    void AboutActionExecute();
    void HelpActionExecute();

    QWidget *dxBarDockControl1 = nullptr;
    QMenuBar *MainMenu = nullptr;
    QMenu *dxBarFile = nullptr;
    QMenu *dxBarSubItem1 = nullptr;
    QAction *NewAction = nullptr;
    QAction *OpenAction = nullptr;
    QAction *SaveAction = nullptr;
    QAction *SaveAsAction = nullptr;
    QAction *ExitAction = nullptr;
    QAction *AboutAction = nullptr;
    QAction *HelpAction = nullptr;
    QWidget *HintPanel = nullptr;
    QLabel *HintLabel = nullptr;
    TSubImageList *SubImageList1 = nullptr;

    // The file dialogs' title, filter and first folder; the dialogs are
    // made for each use, named "OpenDialog" and "SaveDialog".
    QString OpenDialogTitle() const;
    QString SaveDialogTitle() const;
    QString DialogFilter() const;
    QString DialogInitialDir;

protected:
    void StartUpdateService() override;
    void RunUpdateCheck() override;
    void LayoutHeadline() override;
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void RetranslateUi();
    void FillMenuImages();
    // Runs a file dialog; the chosen file, or an empty name when cancelled.
    // With use, the chosen name is handed to it, and the folder history
    // records the dialog only when use answers true.
    QString ExecuteProjectDialog(bool save, const std::function<bool(const QString &)> &use = {});
    bool IsUntitled(const QString &fileName) const;
    void ShowSaveError(const QString &fileName);
};

// The main window as the program makes it.
TLumivoxWizardForm *CreateLumivoxWizardForm();

} // namespace lumivox
