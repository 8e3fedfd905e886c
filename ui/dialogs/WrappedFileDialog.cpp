/*
 * Adapts a QFileDialog to the folder history and gives its execution one entry point that a hook
 * can take over. ExecuteWithFolderHistory presets the dialog, runs the caller's function, which
 * may call ExecFileDialog, and records the outcome only on acceptance. The adapter holds the
 * dialog weakly, so Preset and Harvest do nothing once it has been destroyed.
 */
#include "ui/dialogs/WrappedFileDialog.h"

#include "core/base/FileTools.h"
#include "core/object/InterfaceFactoryInt.h"
#include "ui/controls/GUITools.h"
#include "ui/dialogs/NameOnlyIconProvider.h"

#include <QFileDialog>
#include <QFileInfo>

namespace lumivox {

namespace {
FileDialogHook &fileDialogHook()
{
    // A local static is built on first use, so a hook can be set even during static initialisation
    // elsewhere.
    static FileDialogHook hook;
    return hook;
}

// A list text: every entry followed by CR LF.
QString ListText(const QStringList &names)
{
    QString text;
    for (const QString &name : names) text += name + QStringLiteral("\r\n");
    return text;
}
} // namespace

int ExecFileDialog(QFileDialog &dialog)
{
    PrepareFileDialog(dialog);
    if (const FileDialogHook &hook = fileDialogHook()) {
        const int result = hook(dialog);
        // Keeps dialog.result() in line with the hook's answer, as exec would.
        dialog.setResult(result);
        return result;
    }
    return dialog.exec();
}

void SetFileDialogHook(FileDialogHook hook)
{
    fileDialogHook() = std::move(hook);
}

TWrappedFileDialog::TWrappedFileDialog(QFileDialog *dialog) : dialog_(dialog) {}

void TWrappedFileDialog::GetKey(QString &key)
{
    key = GetControlPath(dialog_.data());
}

void TWrappedFileDialog::Preset(const QString &recentText, const QString &initialFolder)
{
    if (!dialog_) return;
    // The recent names become the dialog's history of folders to go back to.
    QStringList folders;
    // "/a/x.txt", "/a/y.txt" and "/b/z.txt" give the folders "/a" and "/b": duplicates are dropped
    // and the order is kept.
    for (const QString &name : recentText.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const QString folder = QFileInfo(name).absolutePath();
        if (!folders.contains(folder)) folders << folder;
    }
    dialog_->setHistory(folders);
    if (!initialFolder.isEmpty()) dialog_->setDirectory(initialFolder);
}

void TWrappedFileDialog::Harvest(IFolderManagerSink *sink, const QString &)
{
    if (!dialog_ || !sink) return;
    const QStringList files = dialog_->selectedFiles();
    if (files.isEmpty() || files.first().isEmpty()) return;
    sink->AddLast(IncludeTrailingPathDelimiterEx(QFileInfo(files.first()).path()));
    // Several files are joined one per line, while a single-file dialog hands over the bare name;
    // Preset's split copes with both.
    if (dialog_->fileMode() == QFileDialog::ExistingFiles)
        sink->AddRecent(ListText(files));
    else
        sink->AddRecent(files.first());
}

Ref<IFolderManagerDialog> WrapFileDialog(QFileDialog *dialog)
{
    return Ref<IFolderManagerDialog>(make<TWrappedFileDialog>(dialog));
}

bool ExecuteWithFolderHistory(IFolderManagerDialog *dialog, const QString &defaultFolder,
                              const std::function<bool()> &execute)
{
    const Ref<IFolderManager> folders = tryGetInterface<IFolderManager>();
    if (folders && dialog) folders->PresetDialog(dialog, defaultFolder, QString());
    const bool accepted = execute();
    if (accepted && folders && dialog) folders->AttachDialog(dialog, QString());
    return accepted;
}

} // namespace lumivox
