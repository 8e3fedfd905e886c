/*
 * Defines the logging categories for HTML and updates, with information messages off by default.
 */
#include "ui/web/WebUiLog.h"

Q_LOGGING_CATEGORY(lcHtml, "lumivox.html", QtWarningMsg)
Q_LOGGING_CATEGORY(lcUpdate, "lumivox.update", QtWarningMsg)
