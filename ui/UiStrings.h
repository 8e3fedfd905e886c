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
} // namespace lumivox::UiStrings

// Web browser, HTML dialogs and the online update check.
namespace lumivox::UiStrings {
inline constexpr const char *HTMLDialogNoUpdateInfo =
    "Es ist z.Zt. kein Update verfügbar, aber wir haben diese Neuigkeiten für Sie:";
inline constexpr const char *HTMLDialogDontShowAgain = "Diesen Dialog in Zukunft nicht mehr anzeigen";
inline constexpr const char *HTMLDialogClose = "&Schließen";
inline constexpr const char *WebPageDialogClose = "Schließen";
inline constexpr const char *WebPageDialogDontShowAgain = "nicht mehr anzeigen";
inline constexpr const char *WebPageDialogKeyCaption = "Webseitendialog";

inline constexpr const char *UpdateNoAnswer = "Keine Antwort vom Server erhalten.";
inline constexpr const char *UpdateAnswerUnreadable =
    "Antwort vom Server kann nicht ausgewertet werden:\r\nProblemdetails: %1";
inline constexpr const char *UpdateServerErrorDetails = "Es ist ein Serverfehler aufgetreten:\r\nProblemdetails: %1";
inline constexpr const char *UpdateProtocolError = "Es ist ein Serverfehler aufgetreten.";
inline constexpr const char *UpdateSocketError =
    "Netzwerkfehler. Es kann keine Verbindung zum Server hergestellt werden.";
inline constexpr const char *UpdateConnectionClosed = "Die Verbindung ist abgebrochen.";
inline constexpr const char *UpdateUnknownError = "Es ist ein unbekannter Fehler aufgetreten.";
inline constexpr const char *UpdateTryLater = "Bitte probieren Sie es später nocheinmal.";
inline constexpr const char *UpdateDetailsStyle = "<style textcolor=\"#FF0000\">";
inline constexpr const char *UpdateDetailsLabel = "Problemdetails:";
inline constexpr const char *UpdateManualDownload = "Bitte tätigen Sie einen manuellen Download aus Ihrem Kundenbereich.";
inline constexpr const char *UpdateNoNewerVersion = "Es ist z.Zt. keine neuere Version von \"%1\" vorhanden.";

inline constexpr const char *AutoUpdatePageCaption = "Autom. Update";
inline constexpr const char *AutoUpdateGroup = " Automatische Updateprüfung: ";
inline constexpr const char *AutoUpdateExplanation =
    "Die automatische Updateprüfung prüft in regelmäßigen Abständen, ob neue Versionen der Software im Internet "
    "zum Download bereit stehen. Wenn es Updates gibt, werden Sie benachrichtigt.";
inline constexpr const char *AutoUpdateEnable = "Automatische Updateprüfung aktivieren";
inline constexpr const char *AutoUpdateEvery = "Updateprüfung alle:";
inline constexpr const char *AutoUpdateDays = "Tage";

inline constexpr const char *UpdateOnlineCaption = "Produkt aktualisieren";
inline constexpr const char *UpdateOnlineHint = "Öffnet eine Webseite zum Downloaden von Produktaktualisierungen";
inline constexpr const char *BuyPluginsCaption = "Zusätzliche Plug-ins ...";
inline constexpr const char *BuyPluginsHint = "Ruft eine Webseite auf, wo es Plug-ins für diese Anwendung gibt";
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

// Folder chooser.
namespace lumivox::UiStrings {
inline constexpr const char *SelectDirectory = "Verzeichnis auswählen";
inline constexpr const char *SelectDirectoryEllipsis = "Verzeichnis auswählen ...";
inline constexpr const char *DirectoryLabel = "&Verzeichnis:";
inline constexpr const char *ButtonOK = "OK";
inline constexpr const char *ButtonCancel = "Abbrechen";
inline constexpr const char *ButtonHelp = "&Hilfe";
inline constexpr const char *DirectoryMissingCreate = "Das Verzeichnis \"%s\" ist nicht vorhanden. Soll es erstellt werden?";
inline constexpr const char *DirectoryCannotCreate = "Das Verzeichnis \"%s\" kann nicht erstellt werden.";
} // namespace lumivox::UiStrings

// Options dialog, settings list frame and about box.
namespace lumivox::UiStrings {
inline constexpr const char *ProgramOptionsCaption = "Programm-Einstellungen";
inline constexpr const char *OptionsFrameCaptionDefault = "Einstellungen";
inline constexpr const char *AboutCaption = "Info über ...";
inline constexpr const char *AboutVersion = "Version %s";
} // namespace lumivox::UiStrings

// The temporary-folder settings page.
namespace lumivox::UiStrings {
inline constexpr const char *TempPageCaption = "Temporäres Verzeichnis";
inline constexpr const char *TempGroupCaption = " Temporäres Verzeichnis: ";
inline constexpr const char *TempExplanation =
    "Wann immer die Anwendung kurzzeitig Speicherplatz auf der Festplatte benötigt, wird ein temporäres "
    "Verzeichnis benötigt. Das ist standardmäßig das Temp-Verzeichnis im Windows-Ordner. Bei bestimmten "
    "Arbeitsschritten kann u.U. recht viel Speicher belegt werden. Sollte das Windows-Temp-Verzeichnis nicht "
    "genügend Speicherplatz bieten, können Sie hier ein anderes Verzeichnis angeben.";
inline constexpr const char *TempUseSystemFolder = "Windows-Temp-Verzeichnis verwenden";
inline constexpr const char *TempDirLabel = "Temporäres Verzeichnis:";
inline constexpr const char *TempDirDialogTitle = "Temporäres Verzeichnis wählen";
inline constexpr const char *TempDirInvalid =
    "Geben Sie bitte ein gültiges Temp-Verzeichnis an oder verwenden Sie das Windows-Temp-Verzeichnis.";
} // namespace lumivox::UiStrings

namespace lumivox::UiStrings {
// The main window of the authoring program.
inline constexpr const char *MainFormInfoButton = "Info über...";
inline constexpr const char *MainFormHelpButton = "Hilfe";
inline constexpr const char *MainFormOptionsButton = "Optionen";
inline constexpr const char *MainFormUpdateButton = "Update";
// Window caption: company, product, version.
inline constexpr const char *MainFormCaption = "%1 %2 %3";
inline constexpr const char *UpgradePageCaption = "Neue Version verfügbar";
inline constexpr const char *UpdateInfoHeader = "Update-Info";
inline constexpr const char *UpdateInfoText = "\r\nEs ist eine neuere Version von \"%1\" vorhanden.";
} // namespace lumivox::UiStrings
