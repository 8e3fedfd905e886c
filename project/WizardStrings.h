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
inline constexpr const char *ExportCannotDeleteFolder = "Das Verzeichnis \"%1\" kann nicht gelöscht werden.";
inline constexpr const char *ExportDone =
    "Wenn die Zusammenstellung alle benötigten Dateien enthält, können Sie den Inhalt des Ordners\r\r\"%1\"\r\r nun "
    "auf eine CD oder DVD brennen.";
} // namespace lumivox::WizardStrings
