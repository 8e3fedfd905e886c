#pragma once

#include <QFlags>
#include <QString>
#include <memory>

class QMessageBox;
class QWidget;

namespace lumivox {

// The kinds of message dialogs.
enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// The buttons of a message dialog.
enum TMsgDlgBtn : unsigned {
    mbYes = 0x001,
    mbNo = 0x002,
    mbOK = 0x004,
    mbCancel = 0x008,
    mbAbort = 0x010,
    mbRetry = 0x020,
    mbIgnore = 0x040,
    mbAll = 0x080,
    mbNoToAll = 0x100,
    mbYesToAll = 0x200,
    mbHelp = 0x400,
};
Q_DECLARE_FLAGS(TMsgDlgButtons, TMsgDlgBtn)
Q_DECLARE_OPERATORS_FOR_FLAGS(TMsgDlgButtons)

// What a dialog closed with.
enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10,
};

// The standard message dialog for msg: the kind's icon and title, the
// buttons in the platform's order. Not shown yet. Without a parent it
// belongs to the active window (modal to it, centred on it when shown); its
// help button opens the help at the property "helpContext" and does not
// close it.
std::unique_ptr<QMessageBox> CreateMessageDialog(const QString &msg, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                                                 QWidget *parent = nullptr);
// The modal result of the message dialog's clicked button (mrCancel when
// it was closed without one).
int MessageDialogResult(const QMessageBox &dialog);

} // namespace lumivox
