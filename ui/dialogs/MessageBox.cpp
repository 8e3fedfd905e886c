/*
 * Shows a message box described by Windows-style flags and maps the chosen button back to an ID
 * code. A request takes one of three paths: a non-zero deferral depth on the GUI thread queues it,
 * otherwise an installed hook answers it, and without a hook a modal Qt dialog does.
 */
#include "ui/dialogs/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <mutex>

namespace lumivox {

namespace {

std::mutex hookLock;
MessageBoxHook &hook()
{
    static MessageBoxHook h;
    return h;
}

QMessageBox::Icon iconOf(unsigned flags)
{
    // The icon is one value, not separate bits: 0x30 contains both 0x10 and 0x20. MB_YESNO |
    // MB_ICONWARNING is 0x34, giving 0x30 here and 0x4 in buttonsOf.
    switch (flags & 0xF0) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButtons buttonsOf(unsigned flags)
{
    switch (flags & 0x0F) {
    case MB_OKCANCEL: return QMessageBox::Ok | QMessageBox::Cancel;
    case MB_YESNOCANCEL: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MB_YESNO: return QMessageBox::Yes | QMessageBox::No;
    default: return QMessageBox::Ok;
    }
}

int resultOf(int button)
{
    switch (button) {
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return IDOK;
    }
}

// Only the GUI thread defers; it alone touches the depth.
int deferDepth = 0;

bool onGuiThread()
{
    return qApp != nullptr && QThread::currentThread() == qApp->thread();
}

} // namespace

TDeferredMessageBoxes::TDeferredMessageBoxes()
{
    if (onGuiThread()) ++deferDepth;
}

TDeferredMessageBoxes::~TDeferredMessageBoxes()
{
    if (onGuiThread()) --deferDepth;
}

void SetMessageBoxHook(MessageBoxHook h)
{
    std::lock_guard guard(hookLock);
    hook() = std::move(h);
}

int ShowMessageBox(const QString &text, const QString &caption, unsigned flags)
{
    if (deferDepth > 0 && onGuiThread()) {
        // The strings are captured by value because the caller's may be gone when the call runs.
        // If deferral is active again by then, it queues itself once more.
        QMetaObject::invokeMethod(
            qApp, [text, caption, flags] { ShowMessageBox(text, caption, flags); }, Qt::QueuedConnection);
        return IDOK;
    }
    MessageBoxHook current;
    {
        std::lock_guard guard(hookLock);
        // Copied so that the hook runs outside the lock; a hook calling SetMessageBoxHook would
        // otherwise wait on a mutex its own thread holds.
        current = hook();
    }
    if (current)
        return current(MessageBoxRequest{text, caption, flags});

    const QString title = caption.isEmpty() ? QApplication::applicationName() : caption;
    QMessageBox box(iconOf(flags), title, text, buttonsOf(flags), QApplication::activeWindow());
    return resultOf(box.exec());
}

} // namespace lumivox
