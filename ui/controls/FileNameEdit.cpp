/*
 * Puts an action at the end of a line edit that opens a file dialog set up from the current text,
 * and writes the accepted file back as the new text.
 */
#include "ui/controls/FileNameEdit.h"

#include "ui/dialogs/WrappedFileDialog.h"
#include "ui/dialogs/NameOnlyIconProvider.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QStyle>

namespace lumivox {

TFileNameEdit::TFileNameEdit(QWidget *owner) : QLineEdit(owner)
{
    setObjectName(QStringLiteral("TFileNameEdit"));
    button_ = addAction(style()->standardIcon(QStyle::SP_DialogOpenButton), QLineEdit::TrailingPosition);
    button_->setObjectName(QStringLiteral("Button"));
    connect(button_, &QAction::triggered, this, &TFileNameEdit::ButtonClick);
}

QStringList TFileNameEdit::NameFilters(const QString &filter)
{
    QStringList out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Parts come in pairs of text and masks, and a last part without a partner is dropped.
    // "All|*.*" becomes "All (*.*)", and "Text (*.a;*.b)|*.a;*.b" becomes "Text (*.a *.b)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString text = parts[i];
        const QString masks = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the masks from the parentheses of the text.
        if (!text.contains(QLatin1Char('('))) text += QStringLiteral(" (%1)").arg(masks);
        out << text.replace(QLatin1Char(';'), QLatin1Char(' '));
    }
    return out;
}

void TFileNameEdit::ButtonClick()
{
    QFileDialog dialog(window());
    PrepareFileDialog(dialog);
    dialog.setObjectName(objectName() + QStringLiteral("Dialog"));
    dialog.setWindowTitle(DialogTitle);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (const QStringList filters = NameFilters(Filter); !filters.isEmpty()) dialog.setNameFilters(filters);
    // The named file itself need not exist, just its folder; a relative name is resolved against
    // the working directory. Otherwise InitialDir applies.
    const QFileInfo current(text());
    if (!text().isEmpty() && current.absoluteDir().exists()) {
        dialog.setDirectory(current.absolutePath());
        dialog.selectFile(current.fileName());
    } else if (!InitialDir.isEmpty()) {
        dialog.setDirectory(InitialDir);
    }
    // Cancelling leaves the text as it was, so textChanged stays quiet.
    if (ExecFileDialog(dialog) != QDialog::Accepted) return;
    const QStringList files = dialog.selectedFiles();
    if (!files.isEmpty()) setText(files.first());
}

} // namespace lumivox
