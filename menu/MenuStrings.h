#pragma once

// The string table of the menu program. Every German text that it shows
// stands here once.
namespace lumivox::MenuStrings {

// The options command while no plug-in offers settings pages.
inline constexpr const char *NoPropertySheets = "Es existieren keine Property-Sheets!";

} // namespace lumivox::MenuStrings
