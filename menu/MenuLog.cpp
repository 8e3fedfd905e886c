/*
 * Warnings and above are logged by default; info and debug need a rule.
 */
#include "menu/MenuLog.h"

Q_LOGGING_CATEGORY(lcMenu, "lumivox.menu", QtWarningMsg)
