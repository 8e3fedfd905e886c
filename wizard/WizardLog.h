#pragma once

#include <QLoggingCategory>

// The logging categories of the authoring program: its start, its main
// window and its logo (QT_LOGGING_RULES="lumivox.wizard.*=true").
Q_DECLARE_LOGGING_CATEGORY(lcStart)
Q_DECLARE_LOGGING_CATEGORY(lcWizardForm)
Q_DECLARE_LOGGING_CATEGORY(lcLogo)
