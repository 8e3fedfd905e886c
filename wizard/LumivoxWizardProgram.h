#pragma once

#include <functional>

class QWidget;

namespace lumivox {

class TParameterParser;
class UnitList;

// The authoring program's units in link order.
void AppendWizardUnits(UnitList &units);
// Opens the project that the first plain argument of the command line
// names (relative to the current folder) in the main window.
void OpenProjectOfCommandLine(QWidget &window, const TParameterParser &commandLine);

// The authoring program from start to end: unit registrations, the start
// object (settings, language, logo), the main window and the event loop
// until the window closes; a plain file argument is opened as a project.
// Answers the process's exit code. onWindow, when given, sees the window
// once it exists and before it is shown (benchmarks and tests watch it).
int RunLumivoxWizard(int argc, char **argv, const std::function<void(QWidget &)> &onWindow = {});

} // namespace lumivox
