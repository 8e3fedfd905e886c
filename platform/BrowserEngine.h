#pragma once

namespace lumivox {

// What the browser's engine must be told before the application object
// exists: the user interface's language (German, also for the engine's
// error pages and menus; the engine takes the default locale of the moment
// it starts, so a language the authoring program switches to before its
// first page applies to it as well) and, when the program runs as root, that the
// engine's sandbox is off (the engine refuses to start as root with it; a
// warning on the log says so). A sandbox switch set by the caller's
// environment is left alone. Running it again does nothing.
void PrepareBrowserEngine();

// Qt's own German texts (dialogs, buttons, the page's context menu) for
// the menu program, which always speaks German; runs once the application
// object exists. False when they cannot be found. The authoring program
// takes Qt's texts from its language kit instead (InstallQtTranslations),
// so that they follow its language.
bool InstallGermanTranslations();

} // namespace lumivox
