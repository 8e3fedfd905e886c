#pragma once

// The string table of the authoring program and its menu project. Every
// German text that they show or write stands here once.
namespace lumivox::WizardStrings {

// The title of a new menu, also the window title the menu program uses
// when "AutoRun.inf" names none.
inline constexpr const char *Untitled = "Unbenannt";

} // namespace lumivox::WizardStrings

// The export to the disc folder: the busy caption and every message it
// records ("%1", "%2": the paths named).
namespace lumivox::WizardStrings {
inline constexpr const char *ExportWorking = "Erstelle Menü-Struktur";
inline constexpr const char *ExportNoStartPage =
    "Es wurde keine Start-Seite festgelegt. Dies ist zwingend erforderlich!";
inline constexpr const char *ExportNoIcon = "Die Zusammenstellung besitzt kein Icon!";
inline constexpr const char *ExportNoDestination =
    "Es wurde kein Zielverzeichnis bestimmt. Dies ist zwingend erforderlich!";
inline constexpr const char *ExportNoPlayer = "Der Norvika-Player konnte in Ihrem System nicht gefunden werden!";
inline constexpr const char *ExportIconNotFound = "Das Icon \"%1\" konnte nicht gefunden werden!";
inline constexpr const char *ExportCannotCreateFolder = "Das Verzeichnis \"%1\" kann nicht erstellt werden.";
inline constexpr const char *ExportCannotCreateFile = "Die Datei \"%1\" kann nicht erstellt werden.";
inline constexpr const char *ExportCannotDeleteFile = "Die Datei \"%1\" kann nicht gelöscht werden.";
inline constexpr const char *ExportCannotRenameFile = "Die Datei \"%1\" kann nicht umbenannt werden.";
inline constexpr const char *ExportCannotSync =
    "Die Dateien in \"%1\" konnten nicht vollständig auf den Datenträger geschrieben werden.";
inline constexpr const char *ExportCannotDeleteFolder = "Das Verzeichnis \"%1\" kann nicht gelöscht werden.";
inline constexpr const char *ExportDone =
    "Wenn die Zusammenstellung alle benötigten Dateien enthält, können Sie den Inhalt des Ordners\r\r\"%1\"\r\r nun "
    "auf eine CD oder DVD brennen.";
} // namespace lumivox::WizardStrings

// The crash reports of both programs: the titles of the reporter's
// assistants and the captions of their forms, and the reporter's texts in
// the order in which they are handed to it ("%appname%", "%modname%" and
// "%bugReport%" are filled in by the reporter).
namespace lumivox::WizardStrings {
inline constexpr const char *CrashSendAssistant = "Fehlerbericht senden";
inline constexpr const char *CrashSaveAssistant = "Fehlerbericht speichern";
inline constexpr const char *CrashPrintAssistant = "Fehlerbericht drucken";
inline constexpr const char *CrashAssistantNext = "Weiter";
inline constexpr const char *CrashAssistantSkip = "Überspringen";
inline constexpr const char *CrashAssistantCancel = "Abbrechen";
inline constexpr const char *CrashContactTitle = "Kontakt-Informationen";
inline constexpr const char *CrashContactName = "Ihr Name:";
inline constexpr const char *CrashContactEMail = "Ihre E-Mail-Adresse:";
inline constexpr const char *CrashContactRemember = "Einstellungen speichern";
inline constexpr const char *CrashDetailsTitle = "Fehler-Details";
inline constexpr const char *CrashDetailsSituation = "In welcher Situation trat der Fehler auf?";
inline constexpr const char *CrashScreenshotTitle = "Screenshot";
inline constexpr const char *CrashScreenshotAttach = "Screenshot senden";
inline constexpr const char *CrashScreenshotEdit = "(Zum  Bearbeiten, auf das Bild klicken.)";

inline constexpr const char *CrashReporterTexts[] = {
    "Fehlerbericht senden: %appname%",
    "Fehlerbericht senden",
    "Ein Fehler ist in der Anwendung aufgetreten.",
    "Die Anwendung scheint eingefroren zu sein.",
    "Die Datei \"%modname%\" scheint defekt zu sein.",
    "Fehlerbericht speichern",
    "Fehlerbericht drucken",
    "Fehlerbericht anzeigen",
    "Anwendung fortsetzen",
    "Anwendung neu starten",
    "Anwendung schließen",
    "&OK",
    "&Details",
    "Informationen",
    "Bitte einen Moment warten...",
    "Fehlerreport",
    "%bugReport%",
    "Sende Fehlerbericht...",
    "Bereite Anhänge vor...",
    "Suche Mailserver...",
    "Verbinde mit Server...",
    "Anmeldung...",
    "Sende E-Mail...",
    "Setze Felder...",
    "Sende Anhänge...",
    "Fertig stellen...",
    "Leider konnte der Fehlerbericht nicht gesendet werden.",
};
} // namespace lumivox::WizardStrings
