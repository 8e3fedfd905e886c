#pragma once

#include "core/base/TableText.h"

// The string table of the object model and services. Every German text that
// the core shows or raises stands here once, as a QString.
namespace lumivox::CoreStrings {
inline const TableText InterfaceNotCreated{"Interface konnte nicht erstellt werden. (%1)"};
inline const TableText InterfaceStillReferenced{"Interface wird noch referenziert! "};
inline const TableText InterfaceStillReferencedClass{" Klasse: "};
inline const TableText InterfaceNotSupported{"Interface nicht unterstützt"};
inline const TableText ListIndexOutOfBounds{"Listenindex überschreitet das Maximum (%1)"};

inline const TableText PluginCopyright{"© Velmorin Software"};

// A progress step's text with its remaining time: text, label, hours, minutes, seconds.
inline const TableText ProgressTextWithRemainingTime{"%s (%s: %.2d:%.2d:%.2d)"};
inline const TableText RemainingTime{"verbleibende Zeit"};

// Logged when a timer callback fails: the callback's name, the failure.
inline const TableText TimerCallbackFailed{"Zeitgeber: %1 ist fehlgeschlagen: %2"};
inline const TableText TimerThreadFailed{"Zeitgeber: Thread-Problem: %1"};

// String lists, file and system tools, error counter, command line.
inline const TableText SortedListError{"Operation bei sortierten Stringlisten nicht erlaubt"};
inline const TableText DuplicateString{"Stringliste gestattet keine Duplikate"};
inline const TableText InvalidTypeCast{"Ungültige Typumwandlung"};
inline const TableText InOutError{"E/A-Fehler %1 (%2)"};
inline const TableText HomepageHost{"www.velmorin.de"};
// Pages of the maker's web host.
inline const TableText UpdateServicePath{"/WebServices/UpdateService.aspx"};
inline const TableText PluginsPagePath{"/plugins.aspx"};
inline const TableText HelpFileName{"Lumivox_de.html"};
inline const TableText LanguagePrompt{"Bitte wählen Sie die Sprache aus, in der Sie das Programm benutzen möchten."};
inline const TableText FileCopyFailed{"Die Datei \"%1\" konnte nicht nach \"%2\" kopiert werden."};

// Streams, the container format and property values.
inline const TableText StreamReadError{"Stream-Lesefehler"};
inline const TableText StreamWriteError{"Stream-Schreibfehler"};
inline const TableText FileOpenError{"Datei \"%1\" kann nicht geöffnet werden. %2"};
inline const TableText FileCreateError{"Datei \"%1\" kann nicht erstellt werden. %2"};
inline const TableText FileReplaceError{"Datei \"%1\" konnte nicht ersetzt werden. %2"};
inline const TableText ResourceStreamWrite{"In einen zum Lesen geöffneten Ressourcen-Stream kann nicht geschrieben werden"};
inline const TableText VQFNoError{"kein Fehler"};
inline const TableText VQFCannotOpen{"Datei kann nicht geöffnet werden!"};
inline const TableText VQFNotFound{"Datei kann nicht gefunden werden!"};
inline const TableText VQFNoVQFFile{"Keine VQF-Datei!"};
inline const TableText VQFBadChunkHeader{"Falscher Chunkheader!"};
inline const TableText VQFBadFormat{"Falsches Dateiformat!"};
inline const TableText VQFCannotCreate{"Datei konnte nicht erstellt werden!"};
inline const TableText VQFReadError{"Fehler beim Lesen der Datei!"};
inline const TableText VQFWriteError{"Fehler beim Schreiben der Datei!"};
inline const TableText VQFUnknownError{"Unbekannter Fehler!"};
inline const TableText ListDuplicates{"Duplikate in Liste nicht erlaubt"};
inline const TableText AbstractMethod{"Abstrakter Fehler"};

// Settings objects, settings lists and temporary folders.
inline const TableText BasicSettings{"Grundeinstellungen"};
inline const TableText Settings{"Einstellungen"};

// Plug-in libraries and packages.
// The file name, the system's message.
inline const TableText PackageCannotLoad{"Package %1 kann nicht geladen werden.\r\n%2"};
// The per-user data folder below the program's folder when the system has none.
inline const TableText AppDataFallbackFolder{"Anwendungsdaten"};
inline const TableText PluginUnknownFailure{"Unbekannter Fehler im Plug-in"};
// The shortcut, the system's message.
inline const TableText ShellLinkNotResolved{"Die Verknüpfung \"%1\" kann nicht aufgelöst werden. %2"};
inline const TableText ClassNotFound{"Klasse %1 nicht gefunden"};
inline const TableText NotARegistrarClass{"Klasse %1 ist keine Registrierungsklasse für Plug-ins"};

} // namespace lumivox::CoreStrings
