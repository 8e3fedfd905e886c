/*
 * Defines the toolkit's logging categories.
 */
#include "ui/UiLog.h"

// Starts at warnings by default; the others let debug messages through too.
Q_LOGGING_CATEGORY(lcUi, "lumivox.ui", QtWarningMsg)
Q_LOGGING_CATEGORY(lcShell, "lumivox.ui.shell")
Q_LOGGING_CATEGORY(lcSkin, "lumivox.ui.skin")
Q_LOGGING_CATEGORY(lcOptions, "lumivox.ui.options")
Q_LOGGING_CATEGORY(lcAbout, "lumivox.ui.about")
