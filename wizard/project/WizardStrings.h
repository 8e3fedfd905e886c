#pragma once

// The string table of the authoring program and its menu project. Every
// German text that they show or write stands here once.
namespace lumivox::WizardStrings {

// The title of a new menu, also the window title the menu program uses
// when "AutoRun.inf" names none.
inline constexpr const char *Untitled = "Unbenannt";

} // namespace lumivox::WizardStrings
