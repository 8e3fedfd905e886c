#pragma once

#include <QFileIconProvider>

class QFileDialog;
class QFileSystemModel;

namespace lumivox {

// Icons and type texts of a file-system model taken from the entry's kind
// and name alone. Qt's own provider sniffs the contents of a file whose
// name says nothing: a read that never returns (/proc/kmsg for root, a
// device or a pipe) would freeze the dialog, and on the GUI thread the
// whole program. This one never opens a file.
class TNameOnlyIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo &info) const override;
    QString type(const QFileInfo &info) const override;
};

// Gives the dialog (and its model) a name-only provider that lives as long
// as the dialog, and makes it non-native. Every file dialog of the programs
// is prepared right after it is made, before it is pointed at a folder.
void PrepareFileDialog(QFileDialog &dialog);
// The same for a folder model of our own.
void PrepareFileSystemModel(QFileSystemModel &model);

} // namespace lumivox
