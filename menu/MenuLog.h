#pragma once

#include <QLoggingCategory>

// The logging category of the menu program: failures that the user does not see still
// leave a trace (QT_LOGGING_RULES="lumivox.menu=true" shows them all).
Q_DECLARE_LOGGING_CATEGORY(lcMenu)
