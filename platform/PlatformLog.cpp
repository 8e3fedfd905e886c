#include "platform/PlatformLog.h"

Q_LOGGING_CATEGORY(lcPlatform, "lumivox.platform", QtWarningMsg)
