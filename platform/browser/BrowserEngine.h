#pragma once

namespace lumivox {

// What the browser's engine must be told before the application object
// exists: the user interface's language (German, also for the engine's
// error pages and menus) and, when the program runs as root, that the
// engine's sandbox is off (the engine refuses to start as root with it; a
// warning on the log says so). A sandbox switch set by the caller's
// environment is left alone. Running it again does nothing.
void PrepareBrowserEngine();

// Qt's own German texts (dialogs, buttons, the page's context menu); runs
// once the application object exists. False when they cannot be found.
bool InstallGermanTranslations();

} // namespace lumivox
