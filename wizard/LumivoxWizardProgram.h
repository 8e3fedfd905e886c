#pragma once

#include <functional>

class QWidget;

namespace lumivox {

// The authoring program from start to end: unit registrations, the start
// object (settings, language, logo), the main window and the event loop
// until the window closes; a plain file argument is opened as a project.
// Answers the process's exit code. onWindow, when given, sees the window
// once it exists and before it is shown (benchmarks and tests watch it).
int RunLumivoxWizard(int argc, char **argv, const std::function<void(QWidget &)> &onWindow = {});

} // namespace lumivox
