#pragma once

// The string table of the object model and services. Every German text that
// the core shows or raises stands here once.
namespace lumivox::CoreStrings {

inline constexpr const char *InterfaceNotCreated = "Interface konnte nicht erstellt werden. (%1)";
inline constexpr const char *InterfaceStillReferenced = "Interface wird noch referenziert! ";
inline constexpr const char *InterfaceStillReferencedClass = " Klasse: ";
inline constexpr const char *InterfaceNotSupported = "Interface nicht unterstützt";
inline constexpr const char *ListIndexOutOfBounds = "Listenindex überschreitet das Maximum (%1)";

} // namespace lumivox::CoreStrings

namespace lumivox::CoreStrings {
inline constexpr const char *PluginCopyright = "© Velmorin Software";
} // namespace lumivox::CoreStrings

namespace lumivox::CoreStrings {
// A progress step's text with its remaining time: text, label, hours, minutes, seconds.
inline constexpr const char *ProgressTextWithRemainingTime = "%s (%s: %.2d:%.2d:%.2d)";
inline constexpr const char *RemainingTime = "verbleibende Zeit";
} // namespace lumivox::CoreStrings

namespace lumivox::CoreStrings {
// Logged when a timer callback fails: the callback's name, the failure.
inline constexpr const char *TimerCallbackFailed = "Zeitgeber: %1 ist fehlgeschlagen: %2";
} // namespace lumivox::CoreStrings

// String lists, file and system tools, error counter, command line.
namespace lumivox::CoreStrings {
inline constexpr const char *SortedListError = "Operation bei sortierten Stringlisten nicht erlaubt";
inline constexpr const char *DuplicateString = "Stringliste gestattet keine Duplikate";
inline constexpr const char *InvalidTypeCast = "Ungültige Typumwandlung";
inline constexpr const char *InOutError = "E/A-Fehler %1 (%2)";
inline constexpr const char *HomepageHost = "www.velmorin.de";
inline constexpr const char *HelpFileName = "Lumivox_de.html";
inline constexpr const char *LanguagePrompt =
    "Bitte wählen Sie die Sprache aus, in der Sie das Programm benutzen möchten.";
inline constexpr const char *FileCopyFailed = "Die Datei \"%1\" konnte nicht nach \"%2\" kopiert werden.";
} // namespace lumivox::CoreStrings

// Streams, the container format and property values.
namespace lumivox::CoreStrings {
inline constexpr const char *StreamReadError = "Stream-Lesefehler";
inline constexpr const char *StreamWriteError = "Stream-Schreibfehler";
inline constexpr const char *FileOpenError = "Datei \"%1\" kann nicht geöffnet werden. %2";
inline constexpr const char *FileCreateError = "Datei \"%1\" kann nicht erstellt werden. %2";
inline constexpr const char *FileReplaceError = "Datei \"%1\" konnte nicht ersetzt werden. %2";
inline constexpr const char *ResourceStreamWrite =
    "In einen zum Lesen geöffneten Ressourcen-Stream kann nicht geschrieben werden";
inline constexpr const char *VQFNoError = "kein Fehler";
inline constexpr const char *VQFCannotOpen = "Datei kann nicht geöffnet werden!";
inline constexpr const char *VQFNotFound = "Datei kann nicht gefunden werden!";
inline constexpr const char *VQFNoVQFFile = "Keine VQF-Datei!";
inline constexpr const char *VQFBadChunkHeader = "Falscher Chunkheader!";
inline constexpr const char *VQFBadFormat = "Falsches Dateiformat!";
inline constexpr const char *VQFCannotCreate = "Datei konnte nicht erstellt werden!";
inline constexpr const char *VQFReadError = "Fehler beim Lesen der Datei!";
inline constexpr const char *VQFWriteError = "Fehler beim Schreiben der Datei!";
inline constexpr const char *VQFUnknownError = "Unbekannter Fehler!";
inline constexpr const char *ListDuplicates = "Duplikate in Liste nicht erlaubt";
inline constexpr const char *AbstractMethod = "Abstrakter Fehler";
} // namespace lumivox::CoreStrings

// Settings objects, settings lists and temporary folders.
namespace lumivox::CoreStrings {
inline constexpr const char *BasicSettings = "Grundeinstellungen";
inline constexpr const char *Settings = "Einstellungen";
} // namespace lumivox::CoreStrings

// Plug-in libraries and packages.
namespace lumivox::CoreStrings {
// The file name, the system's message.
inline constexpr const char *PackageCannotLoad = "Package %1 kann nicht geladen werden.\r\n%2";
// The per-user data folder below the program's folder when the system has none.
inline constexpr const char *AppDataFallbackFolder = "Anwendungsdaten";
inline constexpr const char *PluginUnknownFailure = "Unbekannter Fehler im Plug-in";
// The shortcut, the system's message.
inline constexpr const char *ShellLinkNotResolved = "Die Verknüpfung \"%1\" kann nicht aufgelöst werden. %2";
inline constexpr const char *ClassNotFound = "Klasse %1 nicht gefunden";
inline constexpr const char *NotARegistrarClass = "Klasse %1 ist keine Registrierungsklasse für Plug-ins";
} // namespace lumivox::CoreStrings
