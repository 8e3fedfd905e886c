/*
 * Defines both logging categories; lcPlatform is silent below warnings by default.
 */
#include "platform/PlatformLog.h"

Q_LOGGING_CATEGORY(lcPlatform, "lumivox.platform", QtWarningMsg)
Q_LOGGING_CATEGORY(lcBrowser, "lumivox.browser")
