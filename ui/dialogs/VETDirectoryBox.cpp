/*
 * Runs a folder chooser frame inside a modal dialog that lives on the stack for one call of
 * Execute. The caller sets Title, Directory and DialogOptions first; the frame's OK and Cancel
 * handlers end the dialog, and the folder is then copied back into Directory. An event filter
 * hands Directory to the frame once the window shows. The history methods read and write that same
 * Directory.
 */
#include "ui/dialogs/VETDirectoryBox.h"

#include "ui/controls/GUITools.h"
#include "ui/UiStrings.h"

#include <QDialog>
#include <QEvent>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace lumivox {

namespace {
constexpr int WindowWidth = 330;
constexpr int WindowHeight = 350;
} // namespace

TVETDirectoryBox::TVETDirectoryBox(QObject *owner)
    : QObject(owner), Title(UiStrings::Translate(UiStrings::SelectDirectory))
{
}

bool TVETDirectoryBox::Execute()
{
    // The owner may be a plain QObject, so climb to the nearest widget and take its top-level
    // window; with none, the dialog has no parent and is not centred.
    QObject *ownerObject = parent();
    while (ownerObject && !ownerObject->isWidgetType()) ownerObject = ownerObject->parent();
    QWidget *ownerForm = ownerObject ? static_cast<QWidget *>(ownerObject)->window() : nullptr;

    QDialog window(ownerForm);
    window.setObjectName(QStringLiteral("VETDirectoryBoxWindow"));
    // Sizeable, with the maximise button only (no system menu).
    window.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *frame = new TVETDirectoryFrame(&window);
    layout->addWidget(frame);
    // Options go in before Navigate runs: SetOptions only stores them, and they first act on the
    // OK button when Navigate reaches SetDirectory.
    frame->SetOptions(DialogOptions);
    frame->SetOnOK([&window](TVETDirectoryFrame *) { window.accept(); });
    frame->SetOnCancel([&window](TVETDirectoryFrame *) { window.reject(); });
    window.resize(WindowWidth, WindowHeight);
    window.setMinimumSize(WindowWidth, WindowHeight);
    window.setWindowTitle(Title);
    if (ownerForm) {
        QRect place(QPoint(), window.size());
        place.moveCenter(ownerForm->frameGeometry().center());
        window.move(place.topLeft());
    }

    window_ = &window;
    frame_ = frame;
    navigated_ = false;
    const auto forget = qScopeGuard([this] {
        window_ = nullptr;
        frame_ = nullptr;
    });
    window.installEventFilter(this);
    window.exec();
    window.removeEventFilter(this);
    Directory = frame->GetDirectory();
    return frame->Accepted;
}

bool TVETDirectoryBox::eventFilter(QObject *watched, QEvent *event)
{
    // The chooser opens on Directory when its window first shows. Later
    // activations (after the user visited another window) keep what the
    // user has chosen meanwhile.
    if (watched == window_ && frame_ && !navigated_ &&
        (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate)) {
        // Set before the call, so an activation event raised while navigating cannot start a
        // second one.
        navigated_ = true;
        frame_->Navigate(Directory);
    }
    return QObject::eventFilter(watched, event);
}

void TVETDirectoryBox::GetKey(QString &key)
{
    key = GetControlPath(this);
}

void TVETDirectoryBox::Preset(const QString &, const QString &initialFolder)
{
    Directory = initialFolder;
}

void TVETDirectoryBox::Harvest(IFolderManagerSink *sink, const QString &)
{
    if (sink) sink->AddLast(Directory);
}

} // namespace lumivox
