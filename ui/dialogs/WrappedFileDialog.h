#pragma once

#include "core/object/GetObjectInt.h"
#include "core/object/InterfaceImp.h"
#include "core/services/FolderManagerInt.h"

#include <QPointer>
#include <functional>

class QFileDialog;

namespace lumivox {

// The file dialogs of the programs. Every file dialog is a non-native
// QFileDialog run through ExecFileDialog, so that a test can answer it
// (select files, accept or reject) through the hook instead of a user.
//
//   QFileDialog dialog(this);
//   dialog.setObjectName("OpenProjectDialog");    // the folder-history key
//   const Ref<IFolderManagerDialog> wrapped = WrapFileDialog(&dialog);
//   if (ExecuteWithFolderHistory(wrapped.get(), defaultFolder,
//                                [&] { return ExecFileDialog(dialog) == QDialog::Accepted; })) ...

// Runs the dialog modally (non-native) and answers its result code; while
// a hook is set, the hook is handed the dialog instead and answers.
int ExecFileDialog(QFileDialog &dialog);
using FileDialogHook = std::function<int(QFileDialog &dialog)>;
// An empty hook restores the real dialog.
void SetFileDialogHook(FileDialogHook hook);

// The folder-history adapter of a file dialog: keyed by the dialog's
// component path; Preset opens it in the last folder with the folders of
// the recent names as its history; Harvest records the chosen file's folder as the last
// folder and the chosen names as recent names.
class TWrappedFileDialog : public Implements<TInterfaceImp, IFolderManagerDialog, IGetObject> {
    LV_CLASS(TWrappedFileDialog, TInterfaceImp)
public:
    explicit TWrappedFileDialog(QFileDialog *dialog);

    void GetKey(QString &key) override;
    void Preset(const QString &recentText, const QString &initialFolder) override;
    void Harvest(IFolderManagerSink *sink, const QString &recentText) override;
    TObject *GetObject() override { return this; }

    QFileDialog *Dialog() const { return dialog_; }

private:
    QPointer<QFileDialog> dialog_;
};

Ref<IFolderManagerDialog> WrapFileDialog(QFileDialog *dialog);

// The folder history around a dialog: presets it from the program's
// folder manager (when there is one), runs execute, and records the
// dialog's result when execute answers true. Answers execute's answer.
bool ExecuteWithFolderHistory(IFolderManagerDialog *dialog, const QString &defaultFolder,
                              const std::function<bool()> &execute);

} // namespace lumivox
