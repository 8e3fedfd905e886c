#pragma once

#include <QString>
#include <functional>

namespace lumivox {

// Buttons and icon of a message box, combined like the flags of the Windows
// message box the design was written against.
enum MessageBoxFlags : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
};

// What a message box answers.
enum MessageBoxResult : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDYES = 6,
    IDNO = 7,
};

struct MessageBoxRequest {
    QString text;
    QString caption;
    unsigned flags = MB_OK;
};

// Shows a modal message box and answers the button chosen. Every message box
// of the programs goes through here, so that tests can capture them.
int ShowMessageBox(const QString &text, const QString &caption = {}, unsigned flags = MB_OK);

// Replaces the dialog: while a hook is set, ShowMessageBox hands the request
// to it and answers its result. An empty hook restores the dialog.
using MessageBoxHook = std::function<int(const MessageBoxRequest &)>;
void SetMessageBoxHook(MessageBoxHook hook);

// While an object of this class lives, message boxes asked for on the GUI
// thread are not shown at once: each is queued to the event loop and shown
// once the current callback has returned, and ShowMessageBox answers IDOK
// meanwhile. For callbacks that must not run a nested event loop (those of
// the browser engine) and whose messages need no answer. Nests.
class TDeferredMessageBoxes {
public:
    TDeferredMessageBoxes();
    ~TDeferredMessageBoxes();
    TDeferredMessageBoxes(const TDeferredMessageBoxes &) = delete;
    TDeferredMessageBoxes &operator=(const TDeferredMessageBoxes &) = delete;
};

} // namespace lumivox
