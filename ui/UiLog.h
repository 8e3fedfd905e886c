#pragma once

#include <QLoggingCategory>

// The logging category of the widgets, dialogs and the shell: failures that the user does not see still
// leave a trace (QT_LOGGING_RULES="lumivox.ui=true" shows them all).
Q_DECLARE_LOGGING_CATEGORY(lcUi)
