#pragma once

// The string table of the menu program. Every German text that it shows
// stands here once.
namespace lumivox::MenuStrings {

// The main window: its design caption and its actions.
inline constexpr const char *MainFormCaption = "Velmorin Lumivox";
inline constexpr const char *ExitCaption = "Beenden";
inline constexpr const char *PrevCaption = "Zurück";
inline constexpr const char *NextCaption = "Vor";
inline constexpr const char *AbortCaption = "Abbrechen";
inline constexpr const char *HomeCaption = "Startseite";
inline constexpr const char *AboutCaption = "Info über";
inline constexpr const char *OptionsCaption = "Optionen";
inline constexpr const char *PrintCaption = "Drucken";
inline constexpr const char *PrintHint = "Aktuelle Seite drucken";
// The options command while no plug-in offers settings pages.
inline constexpr const char *NoPropertySheets = "Es existieren keine Property-Sheets!";

// The page shown in place of a local page that cannot be shown (%1 its name
// as the settings or the link wrote it).
inline constexpr const char *PageNotFoundTitle = "Seite nicht gefunden";
inline constexpr const char *PageNotFound = "Die Seite „%1“ wurde nicht gefunden.";
inline constexpr const char *PageIsNoFile = "„%1“ ist keine Datei und kann nicht angezeigt werden.";

// A document of a link that the desktop has no program for (%1 its path).
inline constexpr const char *NoProgramForDocument = "Für die Datei „%1“ ist kein Programm zum Öffnen eingerichtet.";

} // namespace lumivox::MenuStrings
