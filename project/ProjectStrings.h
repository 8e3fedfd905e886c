#pragma once

#include "core/base/TableText.h"

#include <QtGlobal>

// The texts of the menu project model. They stand in the translation
// context of the authoring program's string table ("WizardStrings"), where
// they were always translated.
namespace lumivox::ProjectStrings {
inline constexpr const char *Context = "WizardStrings";

// The title of a new menu, also the window title the menu program uses
// when "AutoRun.inf" names none.
inline const TableText Untitled{Context, QT_TRANSLATE_NOOP("WizardStrings", "Unbenannt")};

} // namespace lumivox::ProjectStrings
