#pragma once

#include "platform/crash/CrashReportSettings.h"

namespace lumivox::platform {

// A customisation's hook: called with the reporter's settings whenever the
// reporter prepares its reports (at installation and whenever a handler
// comes or goes), so that a crash needs no allocation to write them.
using CrashExceptionHandler = void (*)(CrashReportSettings &settings);

// Catches fatal signals (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT),
// std::terminate and Qt's fatal messages. The handler writes the raw report
// (header fields, what happened, the stack as module+offset, the loaded
// modules) to the report file, starts the crash dialog as a process of this
// program and waits for it, and then lets the signal end the process as it
// would have without the reporter. argv is kept for the dialog's restart.
void InstallCrashReporter(int argc, char **argv);
bool CrashReporterInstalled();

void RegisterCrashExceptionHandler(CrashExceptionHandler handler);
void UnregisterCrashExceptionHandler(CrashExceptionHandler handler);

// The settings as the registered handlers leave them (for the frozen
// detector's threshold and for tests).
CrashReportSettings CurrentCrashReportSettings();
// The report file that a crash now would be written to.
QString CrashReportFileName();

// Writes a "frozen" report with the GUI thread's stack and shows the crash
// dialog; answers false when the user chose to continue the program.
// Called by the frozen detector from its own thread.
bool ReportFrozenGuiThread();

// The count of visible top-level windows, kept by the frozen detector's
// heartbeat for the report's live fields.
void SetCrashTopLevelWindowCount(int count);

} // namespace lumivox::platform
