#pragma once

#include <QLoggingCategory>

// The logging category of the menu project model, its file and autorun.inf: failures that the user does not see still
// leave a trace (QT_LOGGING_RULES="lumivox.project=true" shows them all).
Q_DECLARE_LOGGING_CATEGORY(lcProject)
