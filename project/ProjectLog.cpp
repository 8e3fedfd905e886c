/*
 * Defines the log category that the project model's messages go through.
 */
#include "project/ProjectLog.h"

Q_LOGGING_CATEGORY(lcProject, "lumivox.project", QtWarningMsg)
