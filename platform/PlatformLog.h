#pragma once

#include <QLoggingCategory>

// The logging category of the platform layer: failures that the user does
// not see still leave a trace (QT_LOGGING_RULES="lumivox.platform=true").
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
// The browser engine's process-wide set-up (sandbox, translations).
Q_DECLARE_LOGGING_CATEGORY(lcBrowser)
