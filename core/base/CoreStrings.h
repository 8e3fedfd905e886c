#pragma once

#include "core/base/TableText.h"

#include <QtGlobal>

// The string table of the object model and services. Every German text that
// the core shows or raises stands here once. The texts are German source
// strings of Qt's translation system in the context "CoreStrings"; a
// TableText gives its text in the program's current language each time it is
// used. Host, page, file and folder names and formats stay as they are.
namespace lumivox::CoreStrings {
inline constexpr const char *Context = "CoreStrings";

inline const TableText InterfaceNotCreated{Context, QT_TRANSLATE_NOOP("CoreStrings", "Interface konnte nicht erstellt werden. (%1)")};
inline const TableText InterfaceStillReferenced{Context, QT_TRANSLATE_NOOP("CoreStrings", "Interface wird noch referenziert! ")};
inline const TableText InterfaceStillReferencedClass{Context, QT_TRANSLATE_NOOP("CoreStrings", " Klasse: ")};
inline const TableText InterfaceNotSupported{Context, QT_TRANSLATE_NOOP("CoreStrings", "Interface nicht unterstützt")};
inline const TableText ListIndexOutOfBounds{Context, QT_TRANSLATE_NOOP("CoreStrings", "Listenindex überschreitet das Maximum (%1)")};

inline const TableText PluginCopyright{"© Velmorin Software"};

// A progress step's text with its remaining time: text, label, hours, minutes, seconds.
inline const TableText ProgressTextWithRemainingTime{"%s (%s: %.2d:%.2d:%.2d)"};
inline const TableText RemainingTime{Context, QT_TRANSLATE_NOOP("CoreStrings", "verbleibende Zeit")};

// Logged when a timer callback fails: the callback's name, the failure.
inline const TableText TimerCallbackFailed{Context, QT_TRANSLATE_NOOP("CoreStrings", "Zeitgeber: %1 ist fehlgeschlagen: %2")};
inline const TableText TimerThreadFailed{Context, QT_TRANSLATE_NOOP("CoreStrings", "Zeitgeber: Thread-Problem: %1")};

// String lists, file and system tools, error counter, command line.
inline const TableText SortedListError{Context, QT_TRANSLATE_NOOP("CoreStrings", "Operation bei sortierten Stringlisten nicht erlaubt")};
inline const TableText DuplicateString{Context, QT_TRANSLATE_NOOP("CoreStrings", "Stringliste gestattet keine Duplikate")};
inline const TableText InvalidTypeCast{Context, QT_TRANSLATE_NOOP("CoreStrings", "Ungültige Typumwandlung")};
inline const TableText InOutError{Context, QT_TRANSLATE_NOOP("CoreStrings", "E/A-Fehler %1 (%2)")};
inline const TableText HomepageHost{"www.velmorin.de"};
// Pages of the maker's web host.
inline const TableText UpdateServicePath{"/WebServices/UpdateService.aspx"};
inline const TableText PluginsPagePath{"/plugins.aspx"};
inline const TableText HelpFileName{"Lumivox_de.html"};
inline const TableText LanguagePrompt{Context, QT_TRANSLATE_NOOP("CoreStrings", "Bitte wählen Sie die Sprache aus, in der Sie das Programm benutzen möchten.")};
inline const TableText FileCopyFailed{Context, QT_TRANSLATE_NOOP("CoreStrings", "Die Datei \"%1\" konnte nicht nach \"%2\" kopiert werden.")};

// Streams, the container format and property values.
inline const TableText StreamReadError{Context, QT_TRANSLATE_NOOP("CoreStrings", "Stream-Lesefehler")};
inline const TableText StreamWriteError{Context, QT_TRANSLATE_NOOP("CoreStrings", "Stream-Schreibfehler")};
inline const TableText FileOpenError{Context, QT_TRANSLATE_NOOP("CoreStrings", "Datei \"%1\" kann nicht geöffnet werden. %2")};
inline const TableText FileCreateError{Context, QT_TRANSLATE_NOOP("CoreStrings", "Datei \"%1\" kann nicht erstellt werden. %2")};
inline const TableText FileReplaceError{Context, QT_TRANSLATE_NOOP("CoreStrings", "Datei \"%1\" konnte nicht ersetzt werden. %2")};
inline const TableText ResourceStreamWrite{Context, QT_TRANSLATE_NOOP("CoreStrings", "In einen zum Lesen geöffneten Ressourcen-Stream kann nicht geschrieben werden")};
inline const TableText VQFNoError{Context, QT_TRANSLATE_NOOP("CoreStrings", "kein Fehler")};
inline const TableText VQFCannotOpen{Context, QT_TRANSLATE_NOOP("CoreStrings", "Datei kann nicht geöffnet werden!")};
inline const TableText VQFNotFound{Context, QT_TRANSLATE_NOOP("CoreStrings", "Datei kann nicht gefunden werden!")};
inline const TableText VQFNoVQFFile{Context, QT_TRANSLATE_NOOP("CoreStrings", "Keine VQF-Datei!")};
inline const TableText VQFBadChunkHeader{Context, QT_TRANSLATE_NOOP("CoreStrings", "Falscher Chunkheader!")};
inline const TableText VQFBadFormat{Context, QT_TRANSLATE_NOOP("CoreStrings", "Falsches Dateiformat!")};
inline const TableText VQFCannotCreate{Context, QT_TRANSLATE_NOOP("CoreStrings", "Datei konnte nicht erstellt werden!")};
inline const TableText VQFReadError{Context, QT_TRANSLATE_NOOP("CoreStrings", "Fehler beim Lesen der Datei!")};
inline const TableText VQFWriteError{Context, QT_TRANSLATE_NOOP("CoreStrings", "Fehler beim Schreiben der Datei!")};
inline const TableText VQFUnknownError{Context, QT_TRANSLATE_NOOP("CoreStrings", "Unbekannter Fehler!")};
inline const TableText ListDuplicates{Context, QT_TRANSLATE_NOOP("CoreStrings", "Duplikate in Liste nicht erlaubt")};
inline const TableText AbstractMethod{Context, QT_TRANSLATE_NOOP("CoreStrings", "Abstrakter Fehler")};

// Settings objects, settings lists and temporary folders.
inline const TableText BasicSettings{Context, QT_TRANSLATE_NOOP("CoreStrings", "Grundeinstellungen")};
inline const TableText Settings{Context, QT_TRANSLATE_NOOP("CoreStrings", "Einstellungen")};

// Plug-in libraries and packages.
// The file name, the system's message.
inline const TableText PackageCannotLoad{Context, QT_TRANSLATE_NOOP("CoreStrings", "Package %1 kann nicht geladen werden.\r\n%2")};
// The per-user data folder below the program's folder when the system has none.
inline const TableText AppDataFallbackFolder{"Anwendungsdaten"};
inline const TableText PluginUnknownFailure{Context, QT_TRANSLATE_NOOP("CoreStrings", "Unbekannter Fehler im Plug-in")};
// The shortcut, the system's message.
inline const TableText ShellLinkNotResolved{Context, QT_TRANSLATE_NOOP("CoreStrings", "Die Verknüpfung \"%1\" kann nicht aufgelöst werden. %2")};
inline const TableText ClassNotFound{Context, QT_TRANSLATE_NOOP("CoreStrings", "Klasse %1 nicht gefunden")};
inline const TableText NotARegistrarClass{Context, QT_TRANSLATE_NOOP("CoreStrings", "Klasse %1 ist keine Registrierungsklasse für Plug-ins")};


// Language access: the busy text and the messages of a language switch.
inline const TableText LanguageSwitching{Context, QT_TRANSLATE_NOOP("CoreStrings", "Sprachwechsel")};
inline const TableText LanguageSwitchRestart{
    Context, QT_TRANSLATE_NOOP("CoreStrings", "Um den Vorgang vollständig abzuschließen, starten Sie bitte die Anwendung neu.")};
inline const TableText LanguageSwitchFailed{Context, QT_TRANSLATE_NOOP("CoreStrings", "Fehler beim Wechseln der Sprache")};
inline const TableText LanguageNotInstalled{Context, QT_TRANSLATE_NOOP("CoreStrings", "Die Sprachdatei \"%1\" ist nicht vorhanden.")};
inline const TableText LanguageFileUnreadable{Context, QT_TRANSLATE_NOOP("CoreStrings", "Die Sprachdatei \"%1\" kann nicht gelesen werden.")};

// The text in the program's current language.
inline QString Translate(const TableText &text) { return text.text(); }

} // namespace lumivox::CoreStrings
