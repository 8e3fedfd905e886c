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

// The error summary dialog and its error tree.
namespace lumivox::UiStrings {
inline constexpr const char *ErrorSummaryCaption = "Zusammenfassung";
inline constexpr const char *ErrorGroupCritical = "Kritische Fehler:";
inline constexpr const char *ErrorGroupWarnings = "Warnungen:";
inline constexpr const char *ErrorGroupHints = "Hinweise:";
inline constexpr const char *ErrorCodeHint = "Fehlercode:";
inline constexpr const char *ErrorColumnError = "Fehler";
inline constexpr const char *ErrorColumnInformation = "Informationen";
inline constexpr const char *ErrorCopyAll = "Alle Fehler kopieren";
inline constexpr const char *ErrorCopySelected = "Markierte Fehler Kopieren";
inline constexpr const char *ErrorSummaryFailure = "Der Vorgang konnte nicht erfolgreich abgeschlossen werden.";
inline constexpr const char *ErrorSummaryWarnings =
    "Der Vorgang wurde mit Warnungen abgeschlossen. Bitte überprüfen Sie die Warnungen.";
inline constexpr const char *ErrorSummaryHints =
    "Der Vorgang wurde erfolgreich abgeschlossen. Bitte beachten Sie die Hinweise.";
inline constexpr const char *ErrorSummarySuccess = "Der Vorgang wurde erfolgreich abgeschlossen.";
inline constexpr const char *ButtonOk = "OK";
inline constexpr const char *ButtonHelp = "&Hilfe";
} // namespace lumivox::UiStrings
