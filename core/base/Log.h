#pragma once

#include <QLoggingCategory>

// The logging categories of the core, one per area. Failures that the user
// does not see still leave a trace here; switch them on with
// QT_LOGGING_RULES="lumivox.*=true".
Q_DECLARE_LOGGING_CATEGORY(lcObject)
Q_DECLARE_LOGGING_CATEGORY(lcStream)
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
Q_DECLARE_LOGGING_CATEGORY(lcServices)
Q_DECLARE_LOGGING_CATEGORY(lcThreads)
