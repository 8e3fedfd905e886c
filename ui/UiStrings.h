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

namespace lumivox::UiStrings {
// Names of keys and modifiers in shortcut texts (menus, actions).
inline constexpr const char *KeyBackspace = "Rück";
inline constexpr const char *KeyTab = "Tab";
inline constexpr const char *KeyEnter = "Eingabe";
inline constexpr const char *KeyEscape = "Esc";
inline constexpr const char *KeySpace = "Leertaste";
inline constexpr const char *KeyPageUp = "BildAuf";
inline constexpr const char *KeyPageDown = "BildAb";
inline constexpr const char *KeyEnd = "Ende";
inline constexpr const char *KeyHome = "Pos1";
inline constexpr const char *KeyLeft = "Links";
inline constexpr const char *KeyUp = "Auf";
inline constexpr const char *KeyRight = "Rechts";
inline constexpr const char *KeyDown = "Nach unten";
inline constexpr const char *KeyInsert = "Einfg";
inline constexpr const char *KeyDelete = "Entf";
inline constexpr const char *ModifierShift = "Umsch+";
inline constexpr const char *ModifierCtrl = "Strg+";
inline constexpr const char *ModifierAlt = "Alt+";
} // namespace lumivox::UiStrings

namespace lumivox::UiStrings {
// The resolution chooser.
inline constexpr const char *ResolutionCustom = "Eigene Auflösung:";
inline constexpr const char *ResolutionWidth = "Breite:";
inline constexpr const char *ResolutionHeight = "Höhe:";
inline constexpr const char *ResolutionFullScreen = "Vollbild";
} // namespace lumivox::UiStrings
