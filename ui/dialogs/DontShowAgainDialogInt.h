#pragma once

#include "core/object/Interface.h"
#include "ui/dialogs/MessageDlg.h"

#include <QString>

namespace lumivox {

// Messages that the user may silence with a check box below them. Per
// message key (compared without regard to case) it keeps whether the
// message is silenced and the answer last given.
struct IDontShowAgainDialog : IInterface {
    static constexpr Guid iid = "{BF7536F7-83C7-41E9-B1DE-BE135F5CC5A8}"_guid;
    // Whether key is silenced; a key not seen before is created with the
    // defaults given (and caption as its text).
    virtual bool IsSuppressed(const QString &key, const QString &caption, bool defaultSuppressed,
                              int defaultResult) = 0;
    virtual void SetSuppressed(const QString &key, bool value, const QString &caption, int defaultResult) = 0;
    // A silenced key answers its remembered result without showing
    // anything (reset un-silences it first). Otherwise the message dialog
    // shows msg with a check box (checkCaption, or "&Diesen Dialog nicht
    // mehr anzeigen"); its state and the result are remembered.
    virtual int MessageDlg(const QString &key, const QString &msg, TMsgDlgType dlgType, TMsgDlgButtons buttons,
                           int helpCtx, const QString &checkCaption, bool reset) = 0;
};

} // namespace lumivox
