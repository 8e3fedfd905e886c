#pragma once

// The string table of the graphics and GUI toolkit. Every German text that
// the toolkit shows stands here once.
namespace lumivox::UiStrings {

inline constexpr const char *SpinEditRange = "Der einzugebende Wert muß zwischen %d und %d liegen.";
inline constexpr const char *WorkingPleaseWait = "Bitte warten...";

} // namespace lumivox::UiStrings
