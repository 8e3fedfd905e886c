/*
 * Builds a QMessageBox from a set of button flags and later tells which button closed it.
 * CreateMessageDialog stores each answer on its button as the property "modalResult", and
 * MessageDialogResult reads it back from the clicked one; the caller runs the dialog in between.
 * The help button carries no result, since an event filter handles it and keeps the dialog open.
 */
#include "ui/dialogs/MessageDlg.h"

#include "ui/shell/ApplicationHelpInt.h"
#include "ui/UiStrings.h"

#include "core/object/InterfaceFactoryInt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMessageBox>
#include <QPushButton>

namespace lumivox {

namespace {
struct ButtonOf {
    TMsgDlgBtn button;
    QMessageBox::StandardButton standard;
    TModalResult result;
};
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
    default: return QMessageBox::NoIcon;
    }
}

// The help button of a message dialog opens the help at the dialog's help
// context ("helpContext") and leaves the dialog open: the platform's
// message box would close on any of its buttons.
class THelpButtonFilter : public QObject {
public:
    // The button is the filter's parent, so the filter is deleted with it and needs no other
    // owner.
    THelpButtonFilter(QMessageBox *dialog, QAbstractButton *button) : QObject(button), dialog_(dialog), button_(button)
    {
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonRelease: {
            auto *e = static_cast<QMouseEvent *>(event);
            // Only a left release that ends a press on this button is taken over. Returning true
            // then keeps the event from the button, so it emits no click that would close the
            // dialog; its down state must therefore be reset by hand.
            if (e->button() != Qt::LeftButton || !button_->isDown()) return false;
            button_->setDown(false);
            if (button_->rect().contains(e->position().toPoint())) openHelp();
            return true;
        }
        case QEvent::KeyRelease: {
            auto *e = static_cast<QKeyEvent *>(event);
            // A held Space can send auto-repeated releases; skipping them opens the help once,
            // when the key is really let go.
            if (e->key() != Qt::Key_Space || e->isAutoRepeat() || !button_->isDown()) return false;
            button_->setDown(false);
            openHelp();
            return true;
        }
        default: return false;
        }
    }

private:
    void openHelp()
    {
        // The context is read at the moment of the click, so it may be set after the dialog is
        // created; an unset property gives 0. Without a help interface nothing happens.
        if (const Ref<IHelpFile> help = tryGetInterface<IHelpFile>())
            help->ShowHelpContext(dialog_, dialog_->property("helpContext").toInt(), QString());
    }

    QMessageBox *dialog_;
    QAbstractButton *button_;
};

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
    // A dialog belongs to the window the user works in: it opens centred on
    // it and blocks only that window.
    if (!parent) parent = QApplication::activeModalWidget();
    // The parent can still be null after this, when no window of the program is active; the dialog
    // then keeps its default modality.
    if (!parent) parent = QApplication::activeWindow();
    auto dialog = std::make_unique<QMessageBox>(iconOf(dlgType), titleOf(dlgType), msg, QMessageBox::NoButton, parent);
    if (parent) dialog->setWindowModality(Qt::WindowModal);
    for (const ButtonOf &b : Buttons) {
        if (!buttons.testFlag(b.button)) continue;
        // "All" has no standard button of its own.
        if (b.button == mbAll)
            dialog->addButton(UiStrings::Translate(UiStrings::MsgDlgAll), QMessageBox::AcceptRole)
                ->setProperty("modalResult", int(mrAll));
        else if (b.button == mbHelp)
            new THelpButtonFilter(dialog.get(), dialog->addButton(b.standard));
        else
            dialog->addButton(b.standard)->setProperty("modalResult", int(b.result));
    }
    // Qt adds an OK button of its own to a box without buttons, but that one would lack
    // "modalResult" and be read as mrCancel. This one answers mrOk.
    if (dialog->buttons().isEmpty()) dialog->addButton(QMessageBox::Ok)->setProperty("modalResult", int(mrOk));
    return dialog;
}

int MessageDialogResult(const QMessageBox &dialog)
{
    const QAbstractButton *clicked = dialog.clickedButton();
    if (!clicked) return mrCancel;
    // A button without the property counts as Cancel; the one added for mbYes yields 6.
    const QVariant result = clicked->property("modalResult");
    return result.isValid() ? result.toInt() : int(mrCancel);
}

} // namespace lumivox
