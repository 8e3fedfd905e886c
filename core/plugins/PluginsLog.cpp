/*
 * Defines the logging category that the plug-in sources write their warnings to.
 */
#include "core/plugins/PluginsLog.h"

Q_LOGGING_CATEGORY(lcPlugins, "lumivox.plugins")
