#pragma once

#include <QFileDialog>

class QModelIndex;

namespace lumivox {

// Qt's own file dialog for files whose names are not UTF-8. Qt reads file
// names as UTF-8 and leaves every entry of a folder out whose name is not,
// so such a file could be neither seen nor chosen. This dialog lists those
// files of a folder after the others (each byte that is not UTF-8 shown as
// U+FFFD), lets the user choose one by a click, a double-click, Enter or
// its typed name, and answers it in ChosenFiles() with its bytes kept
// (platform/FileNameBytes.h). Everything else is the plain QFileDialog.
class TByteNameFileDialog : public QFileDialog {
    Q_OBJECT
public:
    explicit TByteNameFileDialog(QWidget *parent = nullptr);

    // The chosen files: selectedFiles(), except that a name that is not
    // UTF-8 keeps its bytes (Qt's own answer goes through a URL, which
    // cannot carry them).
    QStringList ChosenFiles() const;

    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    class TProxy;

    // The full name of the file with a name that is not UTF-8 that the
    // selection or the name field names; empty for any other name.
    QString byteNameChosen() const;
    void showChoice();
    void enableAcceptButton();
    bool isListedByteName(const QModelIndex &index) const;

    TProxy *proxy_ = nullptr;
    QString accepted_;
};

} // namespace lumivox
