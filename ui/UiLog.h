#pragma once

#include <QLoggingCategory>

// The logging categories of the toolkit: failures that the user does not
// see still leave a trace (QT_LOGGING_RULES="lumivox.ui*=true" shows them
// all). lcUi is the widgets' and dialogs' own; the shell, its skin, the
// options dialog and the about box have one each.
Q_DECLARE_LOGGING_CATEGORY(lcUi)
Q_DECLARE_LOGGING_CATEGORY(lcShell)
Q_DECLARE_LOGGING_CATEGORY(lcSkin)
Q_DECLARE_LOGGING_CATEGORY(lcOptions)
Q_DECLARE_LOGGING_CATEGORY(lcAbout)
