#pragma once

// The string table of the graphics and GUI toolkit. Every German text that
// the toolkit shows or raises stands here once.
namespace lumivox::UiStrings {

inline constexpr const char *SpinEditRange = "Der einzugebende Wert muß zwischen %d und %d liegen.";
inline constexpr const char *WorkingPleaseWait = "Bitte warten...";

} // namespace lumivox::UiStrings

// Message dialogs and the don't-show-again dialog.
namespace lumivox::UiStrings {
inline constexpr const char *MsgDlgWarning = "Warnung";
inline constexpr const char *MsgDlgError = "Fehler";
inline constexpr const char *MsgDlgInformation = "Information";
inline constexpr const char *MsgDlgConfirm = "Bestätigen";
inline constexpr const char *MsgDlgAll = "&Alle";
inline constexpr const char *DontShowAgain = "&Diesen Dialog nicht mehr anzeigen";
} // namespace lumivox::UiStrings

namespace lumivox::UiStrings {
// Image lists: an image index outside the list.
inline constexpr const char *ImageListIndexError = "Ungültiger Index in der Bildliste (%1)";
} // namespace lumivox::UiStrings
