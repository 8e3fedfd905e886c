#pragma once

#include <QLoggingCategory>

// The logging category of the plug-in modules: the external plug-in
// manager, the package list and the packages themselves
// (QT_LOGGING_RULES="lumivox.plugins.debug=false" quiets it).
Q_DECLARE_LOGGING_CATEGORY(lcPlugins)
