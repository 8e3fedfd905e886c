/*
 * Builds a message box from Delphi-style type and button flags and translates the clicked button
 * back to a modal result. CreateMessageDialog stores each button's result in its "modalResult"
 * property, and MessageDialogResult reads that property once the dialog has been run, so both must
 * use the same property name.
 */
#include "ui/MessageDlg.h"

#include "ui/UiStrings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace lumivox {

namespace {
// Ties a button flag to its Qt button and to the result reported when it is clicked.
struct ButtonOf {
    TMsgDlgBtn button;
    QMessageBox::StandardButton standard;
    TModalResult result;
};
// CreateMessageDialog adds buttons in this order, whatever the order in which the caller combined
// the flags.
constexpr ButtonOf Buttons[] = {
    {mbYes, QMessageBox::Yes, mrYes},
    {mbNo, QMessageBox::No, mrNo},
    {mbOK, QMessageBox::Ok, mrOk},
    {mbCancel, QMessageBox::Cancel, mrCancel},
    {mbAbort, QMessageBox::Abort, mrAbort},
    {mbRetry, QMessageBox::Retry, mrRetry},
    {mbIgnore, QMessageBox::Ignore, mrIgnore},
    {mbAll, QMessageBox::NoButton, mrAll}, // no standard button of its own
    {mbNoToAll, QMessageBox::NoToAll, mrNoToAll},
    {mbYesToAll, QMessageBox::YesToAll, mrYesToAll},
    {mbHelp, QMessageBox::Help, mrNone},
};

QMessageBox::Icon iconOf(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return QMessageBox::Warning;
    case mtError: return QMessageBox::Critical;
    case mtInformation: return QMessageBox::Information;
    case mtConfirmation: return QMessageBox::Question;
    // Other types get no icon, and titleOf gives them the application's name as title.
    default: return QMessageBox::NoIcon;
    }
}

QString titleOf(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return UiStrings::Translate(UiStrings::MsgDlgWarning);
    case mtError: return UiStrings::Translate(UiStrings::MsgDlgError);
    case mtInformation: return UiStrings::Translate(UiStrings::MsgDlgInformation);
    case mtConfirmation: return UiStrings::Translate(UiStrings::MsgDlgConfirm);
    default: return QApplication::applicationName();
    }
}
} // namespace

std::unique_ptr<QMessageBox> CreateMessageDialog(const QString &msg, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                                                 QWidget *parent)
{
    auto dialog = std::make_unique<QMessageBox>(iconOf(dlgType), titleOf(dlgType), msg, QMessageBox::NoButton, parent);
    for (const ButtonOf &b : Buttons) {
        if (!buttons.testFlag(b.button)) continue;
        // "All" has no standard button of its own.
        if (b.button == mbAll)
            dialog->addButton(UiStrings::Translate(UiStrings::MsgDlgAll), QMessageBox::AcceptRole)
                ->setProperty("modalResult", int(mrAll));
        else
            dialog->addButton(b.standard)->setProperty("modalResult", int(b.result));
    }
    // With no known flag set, the dialog still gets an OK button, so that the user can answer it.
    if (dialog->buttons().isEmpty()) dialog->addButton(QMessageBox::Ok)->setProperty("modalResult", int(mrOk));
    return dialog;
}

int MessageDialogResult(const QMessageBox &dialog)
{
    const QAbstractButton *clicked = dialog.clickedButton();
    // Without a clicked button the answer counts as Cancel, even if the dialog offered no Cancel
    // button. With Yes and No shown, a click on No gives mrNo.
    if (!clicked) return mrCancel;
    const QVariant result = clicked->property("modalResult");
    // A button added elsewhere has no such property and also reads as Cancel.
    return result.isValid() ? result.toInt() : int(mrCancel);
}

} // namespace lumivox
