#pragma once

#include <QLoggingCategory>

// The logging categories of the HTML dialogs' loader and of the update
// check (QT_LOGGING_RULES="lumivox.update=true").
Q_DECLARE_LOGGING_CATEGORY(lcHtml)
Q_DECLARE_LOGGING_CATEGORY(lcUpdate)
