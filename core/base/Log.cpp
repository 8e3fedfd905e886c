/*
 * Defines the logging categories, which by default let through warnings and worse but not debug or
 * info messages.
 */
#include "core/base/Log.h"

Q_LOGGING_CATEGORY(lcObject, "lumivox.object", QtWarningMsg)
Q_LOGGING_CATEGORY(lcStream, "lumivox.stream", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSettings, "lumivox.settings", QtWarningMsg)
Q_LOGGING_CATEGORY(lcServices, "lumivox.services", QtWarningMsg)
Q_LOGGING_CATEGORY(lcThreads, "lumivox.threads", QtWarningMsg)
