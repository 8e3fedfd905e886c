#pragma once

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

// The string table of the object model and services. Every German text that
// the core shows or raises stands here once.
namespace lumivox::CoreStrings {

inline constexpr const char *InterfaceNotCreated = QT_TRANSLATE_NOOP("CoreStrings", "Interface konnte nicht erstellt werden. (%1)");
inline constexpr const char *InterfaceStillReferenced = QT_TRANSLATE_NOOP("CoreStrings", "Interface wird noch referenziert! ");
inline constexpr const char *InterfaceStillReferencedClass = QT_TRANSLATE_NOOP("CoreStrings", " Klasse: ");
inline constexpr const char *InterfaceNotSupported = QT_TRANSLATE_NOOP("CoreStrings", "Interface nicht unterstützt");
inline constexpr const char *ListIndexOutOfBounds = QT_TRANSLATE_NOOP("CoreStrings", "Listenindex überschreitet das Maximum (%1)");

} // namespace lumivox::CoreStrings

namespace lumivox::CoreStrings {
inline constexpr const char *PluginCopyright = "© Velmorin Software";
} // namespace lumivox::CoreStrings

namespace lumivox::CoreStrings {
// A progress step's text with its remaining time: text, label, hours, minutes, seconds.
inline constexpr const char *ProgressTextWithRemainingTime = "%s (%s: %.2d:%.2d:%.2d)";
inline constexpr const char *RemainingTime = QT_TRANSLATE_NOOP("CoreStrings", "verbleibende Zeit");
} // namespace lumivox::CoreStrings

namespace lumivox::CoreStrings {
// Logged when a timer callback fails: the callback's name, the failure.
inline constexpr const char *TimerCallbackFailed = QT_TRANSLATE_NOOP("CoreStrings", "Zeitgeber: %1 ist fehlgeschlagen: %2");
} // namespace lumivox::CoreStrings

// String lists, file and system tools, error counter, command line.
namespace lumivox::CoreStrings {
inline constexpr const char *SortedListError = QT_TRANSLATE_NOOP("CoreStrings", "Operation bei sortierten Stringlisten nicht erlaubt");
inline constexpr const char *DuplicateString = QT_TRANSLATE_NOOP("CoreStrings", "Stringliste gestattet keine Duplikate");
inline constexpr const char *InvalidTypeCast = QT_TRANSLATE_NOOP("CoreStrings", "Ungültige Typumwandlung");
inline constexpr const char *InOutError = QT_TRANSLATE_NOOP("CoreStrings", "E/A-Fehler %1 (%2)");
inline constexpr const char *HomepageHost = "www.velmorin.de";
inline constexpr const char *HelpFileName = "Lumivox_de.chm";
inline constexpr const char *LanguagePrompt =
    QT_TRANSLATE_NOOP("CoreStrings", "Bitte wählen Sie die Sprache aus, in der Sie das Programm benutzen möchten.");
inline constexpr const char *FileCopyFailed = QT_TRANSLATE_NOOP("CoreStrings", "Die Datei \"%1\" konnte nicht nach \"%2\" kopiert werden.");
} // namespace lumivox::CoreStrings

// Streams, the container format and property values.
namespace lumivox::CoreStrings {
inline constexpr const char *StreamReadError = QT_TRANSLATE_NOOP("CoreStrings", "Stream-Lesefehler");
inline constexpr const char *StreamWriteError = QT_TRANSLATE_NOOP("CoreStrings", "Stream-Schreibfehler");
inline constexpr const char *FileOpenError = QT_TRANSLATE_NOOP("CoreStrings", "Datei \"%1\" kann nicht geöffnet werden. %2");
inline constexpr const char *FileCreateError = QT_TRANSLATE_NOOP("CoreStrings", "Datei \"%1\" kann nicht erstellt werden. %2");
inline constexpr const char *FileReplaceError = QT_TRANSLATE_NOOP("CoreStrings", "Datei \"%1\" konnte nicht ersetzt werden. %2");
inline constexpr const char *ResourceStreamWrite =
    QT_TRANSLATE_NOOP("CoreStrings", "In einen zum Lesen geöffneten Ressourcen-Stream kann nicht geschrieben werden");
inline constexpr const char *VQFNoError = QT_TRANSLATE_NOOP("CoreStrings", "kein Fehler");
inline constexpr const char *VQFCannotOpen = QT_TRANSLATE_NOOP("CoreStrings", "Datei kann nicht geöffnet werden!");
inline constexpr const char *VQFNotFound = QT_TRANSLATE_NOOP("CoreStrings", "Datei kann nicht gefunden werden!");
inline constexpr const char *VQFNoVQFFile = QT_TRANSLATE_NOOP("CoreStrings", "Keine VQF-Datei!");
inline constexpr const char *VQFBadChunkHeader = QT_TRANSLATE_NOOP("CoreStrings", "Falscher Chunkheader!");
inline constexpr const char *VQFBadFormat = QT_TRANSLATE_NOOP("CoreStrings", "Falsches Dateiformat!");
inline constexpr const char *VQFCannotCreate = QT_TRANSLATE_NOOP("CoreStrings", "Datei konnte nicht erstellt werden!");
inline constexpr const char *VQFReadError = QT_TRANSLATE_NOOP("CoreStrings", "Fehler beim Lesen der Datei!");
inline constexpr const char *VQFWriteError = QT_TRANSLATE_NOOP("CoreStrings", "Fehler beim Schreiben der Datei!");
inline constexpr const char *VQFUnknownError = QT_TRANSLATE_NOOP("CoreStrings", "Unbekannter Fehler!");
inline constexpr const char *ListDuplicates = QT_TRANSLATE_NOOP("CoreStrings", "Duplikate in Liste nicht erlaubt");
inline constexpr const char *AbstractMethod = QT_TRANSLATE_NOOP("CoreStrings", "Abstrakter Fehler");
} // namespace lumivox::CoreStrings

// Settings objects, settings lists and temporary folders.
namespace lumivox::CoreStrings {
inline constexpr const char *BasicSettings = QT_TRANSLATE_NOOP("CoreStrings", "Grundeinstellungen");
inline constexpr const char *Settings = QT_TRANSLATE_NOOP("CoreStrings", "Einstellungen");
} // namespace lumivox::CoreStrings

// Language access: the busy text and the messages of a language switch.
namespace lumivox::CoreStrings {
inline constexpr const char *LanguageSwitching = QT_TRANSLATE_NOOP("CoreStrings", "Sprachwechsel");
inline constexpr const char *LanguageSwitchRestart =
    QT_TRANSLATE_NOOP("CoreStrings", "Um den Vorgang vollständig abzuschließen, starten Sie bitte die Anwendung neu.");
inline constexpr const char *LanguageSwitchFailed = QT_TRANSLATE_NOOP("CoreStrings", "Fehler beim Wechseln der Sprache");
inline constexpr const char *LanguageNotInstalled = QT_TRANSLATE_NOOP("CoreStrings", "Die Sprachdatei \"%1\" ist nicht vorhanden.");
inline constexpr const char *LanguageFileUnreadable = QT_TRANSLATE_NOOP("CoreStrings", "Die Sprachdatei \"%1\" kann nicht gelesen werden.");
} // namespace lumivox::CoreStrings

// Texts are German source strings of Qt's translation system, context
// "CoreStrings"; Translate gives one in the program's current language.
namespace lumivox::CoreStrings {
inline constexpr const char *Context = "CoreStrings";
inline QString Translate(const char *text) { return QCoreApplication::translate(Context, text); }
} // namespace lumivox::CoreStrings

// Plug-in libraries and packages.
namespace lumivox::CoreStrings {
// The file name, the system's message.
inline constexpr const char *PackageCannotLoad = QT_TRANSLATE_NOOP("CoreStrings", "Package %1 kann nicht geladen werden.\r\n%2");
// The per-user data folder below the program's folder when the system has none.
inline constexpr const char *AppDataFallbackFolder = "Anwendungsdaten";
inline constexpr const char *PluginUnknownFailure = QT_TRANSLATE_NOOP("CoreStrings", "Unbekannter Fehler im Plug-in");
// The shortcut, the system's message.
inline constexpr const char *ShellLinkNotResolved = QT_TRANSLATE_NOOP("CoreStrings", "Die Verknüpfung \"%1\" kann nicht aufgelöst werden. %2");
inline constexpr const char *ClassNotFound = QT_TRANSLATE_NOOP("CoreStrings", "Klasse %1 nicht gefunden");
inline constexpr const char *NotARegistrarClass = QT_TRANSLATE_NOOP("CoreStrings", "Klasse %1 ist keine Registrierungsklasse für Plug-ins");
} // namespace lumivox::CoreStrings
