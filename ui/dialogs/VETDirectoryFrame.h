#pragma once

#include "core/base/TableText.h"

#include <QFlags>
#include <QFrame>
#include <functional>

class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QTreeView;

namespace lumivox {

// The options of the folder chooser, its box and its edit.
enum class TVETDirectoryDialogOption {
    doPathMustExist = 0x1, // only existing folders; OK only while the folder exists
    doPerformCreate = 0x2, // a missing folder is created when OK is pressed
    doPromt = 0x4,         // ask before creating a missing folder
    doUNCFormat = 0x8,     // accepted and ignored: Linux has no mapped drive letters
};
Q_DECLARE_FLAGS(TVETDirectoryDialogOptions, TVETDirectoryDialogOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TVETDirectoryDialogOptions)

// Substitutes a folder path into a message of the string table ("%s").
QString FormatDirectoryMessage(const TableText &text, const QString &directory);

// The folder chooser: a folder edit (Panel1), the folder tree VET (Panel2)
// and OK/Cancel (Panel3). Typing moves the tree to the deepest existing
// folder of the text, clicking a folder in the tree types it; OK validates
// (and, with doPerformCreate, creates) the folder. Folders end with "/".
class TVETDirectoryFrame : public QFrame {
    Q_OBJECT
public:
    explicit TVETDirectoryFrame(QWidget *owner = nullptr);
    ~TVETDirectoryFrame() override;

    void SetOptions(TVETDirectoryDialogOptions options);
    TVETDirectoryDialogOptions Options() const { return options_; }
    void SetOnOK(std::function<void(TVETDirectoryFrame *)> handler) { OnOK = std::move(handler); }
    void SetOnCancel(std::function<void(TVETDirectoryFrame *)> handler) { OnCancel = std::move(handler); }
    void SetAccepted(bool accepted) { Accepted = accepted; }

    // Directory := s, shown in the edit without a change event; OK enabled
    // by the rule of the options. Answers whether the folder exists.
    bool SetDirectory(const QString &s);
    // Moves the tree to s or its deepest existing ancestor, then SetDirectory(s).
    void Navigate(const QString &s);
    // Directory with a trailing "/" (empty stays empty).
    QString GetDirectory() const;
    // Whether OK may close: see the options; creates a missing folder with
    // doPerformCreate (after asking with doPromt) and reports a failure.
    bool Validate();

    // Event handlers (public so that owners and tests can run them).
    void OKBtnClick();
    void CancelBtnClick();
    void DirectoryEditChange();
    // A name chosen in the edit's own dialog that begins with "::" (a
    // shell item without a path) is dropped.
    static void DirectoryEditAfterDialog(QString &name, bool &action);
    void VETClick();
    void VETChange();
    void PollTimerTimer();
    void Panel3Resize();

    // The folder the tree stands on (its current item); empty for none.
    QString TreeFolder() const;

    QWidget *Panel1 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *DirectoryEdit = nullptr;
    QWidget *Panel2 = nullptr;
    QTreeView *VET = nullptr;
    QWidget *Panel3 = nullptr;
    QPushButton *OKBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QTimer *PollTimer = nullptr;

    QString Directory;
    bool Accepted = false;
    std::function<void(TVETDirectoryFrame *)> OnOK;
    std::function<void(TVETDirectoryFrame *)> OnCancel;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SyncTreeTo(const QString &folder);

    QFileSystemModel *model_ = nullptr;
    TVETDirectoryDialogOptions options_;
    bool navigating_ = false;
    QString target_; // the folder the tree was last synchronised to
};

} // namespace lumivox
