#pragma once

// The string table of the slide-show engine. Every German text that the
// engine shows or raises stands here once.
namespace lumivox::SlideShowStrings {

// Transitions.
inline constexpr const char *RandomTransition = "Zufällige Überblendung";
inline constexpr const char *TransitionDuration = "Dauer der Überblendung: ";
inline constexpr const char *SecondsUnit = "s";
// Assign between transitions of different classes.
inline constexpr const char *TransitionClassMismatch = "Ungültige Typumwandlung";

} // namespace lumivox::SlideShowStrings
