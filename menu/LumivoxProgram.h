#pragma once

#include <functional>

namespace lumivox {

class Tfrm_Main;

// The menu program from start to end: unit registrations, the icon set
// after initialization, the main window and the event loop until the window
// closes. Answers the process's exit code. onWindow, when given, sees the
// window once it exists and before it is shown (benchmarks watch its loads).
int RunLumivox(int argc, char **argv, const std::function<void(Tfrm_Main &)> &onWindow = {});

} // namespace lumivox
