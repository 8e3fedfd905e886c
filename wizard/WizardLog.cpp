/*
 * Start and logo messages below warning level stay off by default.
 */
#include "wizard/WizardLog.h"

Q_LOGGING_CATEGORY(lcStart, "lumivox.wizard.start", QtWarningMsg)
Q_LOGGING_CATEGORY(lcWizardForm, "lumivox.wizard.form")
Q_LOGGING_CATEGORY(lcLogo, "lumivox.wizard.logo", QtWarningMsg)
