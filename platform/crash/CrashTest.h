#pragma once

namespace lumivox::platform {

// Crashes on purpose, for the tests of the crash reports of the programs.
// The environment variable LUMIVOX_CRASH_TEST names the crash: "null" (a
// write through a null pointer), "abort", "exception" (an uncaught
// std::runtime_error), "qfatal" (a fatal Qt message) or "handler-fault" (a
// null write whose report faults itself); with the prefix "early-" the
// crash comes before the program's units are initialised, with "shown-"
// once the main window is shown. "shown-stop" stops the program there
// (SIGSTOP) instead, for the tests that look at the running process;
// "freeze" makes the GUI thread stop answering for good (and the frozen
// detector report it after 2 seconds).
// LUMIVOX_CRASH_TEST_BARRIER="<folder>:<n>" makes n processes crash at the
// same moment: each waits before its crash until all n arrived, and their
// crash dialogs wait likewise before they complete their reports (so all
// n reports were written before any is completed). Each arrival leaves a
// file "<phase>.<pid>" in the folder, a wait that gave up "late.<phase>.<pid>".
enum class CrashTestStage { Early, Started, Shown };

// Reads the variable once (when the reporter is installed).
void ReadCrashTestRequest();
void CrashOnPurposeIfRequested(CrashTestStage stage);
// The frozen detector's threshold that a "freeze" asks for; 0 otherwise.
int CrashTestFrozenSeconds();

// The crash dialog's wait at the barrier (nothing without one).
void CrashTestDialogBarrier();

// The reporter asks this before writing; the fault then comes from inside
// the handler.
bool CrashHandlerFaultRequested();
void CrashHandlerFaultForTest();

} // namespace lumivox::platform
