#pragma once

#include <QLineEdit>

class QAction;

namespace lumivox {

// A file-name edit: the text is the file name, its button opens a file
// dialog (through ExecFileDialog, so tests can answer it) and takes the
// chosen file. textChanged is its change event.
class TFileNameEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TFileNameEdit(QWidget *owner = nullptr);

    QString FileName() const { return text(); }
    // Shows a name (a change event follows).
    void SetFileName(const QString &fileName) { setText(fileName); }

    // The dialog's filter in the form "Text (*.a;*.b)|*.a;*.b|…": every
    // pair's text is what the dialog shows.
    QString Filter;
    // The folder the dialog opens in when the edit holds no name.
    QString InitialDir;
    QString DialogTitle;

    // The button: runs the dialog and takes its file when accepted.
    void ButtonClick();
    QAction *Button() const { return button_; }

    // The filter in the form of Qt's file dialogs.
    static QStringList NameFilters(const QString &filter);

private:
    QAction *button_ = nullptr;
};

} // namespace lumivox
