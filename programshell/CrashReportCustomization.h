#pragma once

#include "core/object/Units.h"
#include "platform/crash/CrashReportSettings.h"

class QWizard;

namespace lumivox {

// The programs' additions to the crash reporter: German texts, the report
// file named after the program in the per-user data folder, and the
// product's data in every report's header. Both programs carry it.

// The exception handler: without the application information it leaves the
// reporter's settings untouched.
void Report(platform::CrashReportSettings &settings);
// The assistant-creation hook: German titles and captions of the
// reporter's assistants and their forms.
void Assistant(QWizard &assistant);

// Registers the handler at initialisation and removes it at finalisation.
const UnitEntry &CrashReportCustomizationUnit();

} // namespace lumivox
