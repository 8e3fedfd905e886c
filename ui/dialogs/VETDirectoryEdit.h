#pragma once

#include <QLineEdit>

#include "core/object/ComponentInterface.h"
#include "core/object/InterfaceImp.h"
#include "core/services/FolderManagerInt.h"
#include "ui/dialogs/VETDirectoryFrame.h"

class QAction;

namespace lumivox {

// A folder edit whose button opens the folder chooser (TVETDirectoryBox).
// textChanged is its change event; Directory follows the text. A component
// for the folder history: keyed by its component path.
class TVETDirectoryEdit : public QLineEdit, public Implements<TComponentInterface, IFolderManagerDialog> {
    Q_OBJECT
public:
    explicit TVETDirectoryEdit(QWidget *owner = nullptr);

    QString Directory() const { return directory_; }
    // Stores the folder and shows it as the text (a change event follows).
    void SetDirectory(const QString &directory);
    // The same without a change event.
    void SetDirectorySilently(const QString &directory);

    TVETDirectoryDialogOptions Options;
    // The chooser's title; "Verzeichnis auswählen ..." when empty.
    QString DialogText;

    // The button: runs the chooser on Directory and takes its folder when
    // accepted.
    void ButtonClick();
    QAction *Button() const { return button_; }

    void GetKey(QString &key) override;
    void Preset(const QString &recentText, const QString &initialFolder) override;
    void Harvest(IFolderManagerSink *sink, const QString &recentText) override;

private:
    void Change();

    QString directory_;
    QAction *button_ = nullptr;
};

} // namespace lumivox
