#pragma once

#include "core/base/TableText.h"
#include "project/ProjectStrings.h"

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

// The string table of the authoring program and its menu project. Every
// German text that they show or write stands here once.
namespace lumivox::WizardStrings {
// The texts are German source strings of Qt's translation system in the
// context "WizardStrings"; each reads in the program's current language when used.
inline constexpr const char *Context = "WizardStrings";
// The text in the program's current language.
inline QString Translate(const TableText &text) { return text.text(); }
inline QString Translate(const char *text) { return QCoreApplication::translate(Context, text); }
} // namespace lumivox::WizardStrings

namespace lumivox::WizardStrings {

// The title of a new menu (the project model's text).
using ProjectStrings::Untitled;

} // namespace lumivox::WizardStrings

// The export to the disc folder: the busy caption and every message it
// records ("%1", "%2": the paths named).
namespace lumivox::WizardStrings {
inline const TableText ExportWorking{Context, QT_TRANSLATE_NOOP("WizardStrings", "Erstelle Menü-Struktur")};
inline const TableText ExportNoStartPage{Context, QT_TRANSLATE_NOOP("WizardStrings", "Es wurde keine Start-Seite festgelegt. Dies ist zwingend erforderlich!")};
inline const TableText ExportNoIcon{Context, QT_TRANSLATE_NOOP("WizardStrings", "Die Zusammenstellung besitzt kein Icon!")};
inline const TableText ExportNoDestination{Context, QT_TRANSLATE_NOOP("WizardStrings", "Es wurde kein Zielverzeichnis bestimmt. Dies ist zwingend erforderlich!")};
inline const TableText ExportNoPlayer{Context, QT_TRANSLATE_NOOP("WizardStrings", "Der Norvika-Player konnte in Ihrem System nicht gefunden werden!")};
inline const TableText ExportIconNotFound{Context, QT_TRANSLATE_NOOP("WizardStrings", "Das Icon \"%1\" konnte nicht gefunden werden!")};
inline const TableText ExportCannotCreateFolder{Context, QT_TRANSLATE_NOOP("WizardStrings", "Das Verzeichnis \"%1\" kann nicht erstellt werden.")};
inline const TableText ExportCannotCreateFile{Context, QT_TRANSLATE_NOOP("WizardStrings", "Die Datei \"%1\" kann nicht erstellt werden.")};
inline const TableText ExportCannotDeleteFile{Context, QT_TRANSLATE_NOOP("WizardStrings", "Die Datei \"%1\" kann nicht gelöscht werden.")};
inline const TableText ExportCannotRenameFile{Context, QT_TRANSLATE_NOOP("WizardStrings", "Die Datei \"%1\" kann nicht umbenannt werden.")};
inline const TableText ExportCannotSync{Context, QT_TRANSLATE_NOOP("WizardStrings", "Die Dateien in \"%1\" konnten nicht vollständig auf den Datenträger geschrieben werden.")};
inline const TableText ExportCannotDeleteFolder{Context, QT_TRANSLATE_NOOP("WizardStrings", "Das Verzeichnis \"%1\" kann nicht gelöscht werden.")};
inline const TableText ExportDone{Context, QT_TRANSLATE_NOOP("WizardStrings", "Wenn die Zusammenstellung alle benötigten Dateien enthält, können Sie den Inhalt des Ordners\r\r\"%1\"\r\r nun "
    "auf eine CD oder DVD brennen.")};
} // namespace lumivox::WizardStrings


// The crash reports of both programs: the titles of the reporter's
// assistants and the captions of their forms, and the reporter's texts in
// the order in which they are handed to it ("%appname%", "%modname%" and
// "%bugReport%" are filled in by the reporter).
namespace lumivox::WizardStrings {
inline const TableText CrashSendAssistant{Context, QT_TRANSLATE_NOOP("WizardStrings", "Fehlerbericht senden")};
inline const TableText CrashSaveAssistant{Context, QT_TRANSLATE_NOOP("WizardStrings", "Fehlerbericht speichern")};
inline const TableText CrashPrintAssistant{Context, QT_TRANSLATE_NOOP("WizardStrings", "Fehlerbericht drucken")};
inline const TableText CrashAssistantNext{Context, QT_TRANSLATE_NOOP("WizardStrings", "Weiter")};
inline const TableText CrashAssistantSkip{Context, QT_TRANSLATE_NOOP("WizardStrings", "Überspringen")};
inline const TableText CrashAssistantCancel{Context, QT_TRANSLATE_NOOP("WizardStrings", "Abbrechen")};
inline const TableText CrashContactTitle{Context, QT_TRANSLATE_NOOP("WizardStrings", "Kontakt-Informationen")};
inline const TableText CrashContactName{Context, QT_TRANSLATE_NOOP("WizardStrings", "Ihr Name:")};
inline const TableText CrashContactEMail{Context, QT_TRANSLATE_NOOP("WizardStrings", "Ihre E-Mail-Adresse:")};
inline const TableText CrashContactRemember{Context, QT_TRANSLATE_NOOP("WizardStrings", "Einstellungen speichern")};
inline const TableText CrashDetailsTitle{Context, QT_TRANSLATE_NOOP("WizardStrings", "Fehler-Details")};
inline const TableText CrashDetailsSituation{Context, QT_TRANSLATE_NOOP("WizardStrings", "In welcher Situation trat der Fehler auf?")};
inline const TableText CrashScreenshotTitle{Context, QT_TRANSLATE_NOOP("WizardStrings", "Screenshot")};
inline const TableText CrashScreenshotAttach{Context, QT_TRANSLATE_NOOP("WizardStrings", "Screenshot senden")};
inline const TableText CrashScreenshotEdit{Context, QT_TRANSLATE_NOOP("WizardStrings", "(Zum  Bearbeiten, auf das Bild klicken.)")};

inline const TableText CrashReporterTexts[] = {
    {Context, QT_TRANSLATE_NOOP("WizardStrings", "Fehlerbericht senden: %appname%")},
    {Context, QT_TRANSLATE_NOOP("WizardStrings", "Fehlerbericht senden")},
    {Context, QT_TRANSLATE_NOOP("WizardStrings", "Ein Fehler ist in der Anwendung aufgetreten.")},
    {Context, QT_TRANSLATE_NOOP("WizardStrings", "Die Anwendung scheint eingefroren zu sein.")},
    {Context, QT_TRANSLATE_NOOP("WizardStrings", "Die Datei \"%modname%\" scheint defekt zu sein.")},
    {Context, QT_TRANSLATE_NOOP("WizardStrings", "Fehlerbericht speichern")},
    {Context, QT_TRANSLATE_NOOP("WizardStrings", "Fehlerbericht drucken")},
    {Context, QT_TRANSLATE_NOOP("WizardStrings", "Fehlerbericht anzeigen")},
    {Context, QT_TRANSLATE_NOOP("WizardStrings", "Anwendung fortsetzen")},
    {Context, QT_TRANSLATE_NOOP("WizardStrings", "Anwendung neu starten")},
    {Context, QT_TRANSLATE_NOOP("WizardStrings", "Anwendung schließen")},
    {Context, QT_TRANSLATE_NOOP("WizardStrings", "&OK")},
    {Context, QT_TRANSLATE_NOOP("WizardStrings", "&Details")},
    {Context, QT_TRANSLATE_NOOP("WizardStrings", "Informationen")},
    {Context, QT_TRANSLATE_NOOP("WizardStrings", "Bitte einen Moment warten...")},
    {Context, QT_TRANSLATE_NOOP("WizardStrings", "Fehlerreport")},
    {Context, QT_TRANSLATE_NOOP("WizardStrings", "%bugReport%")},
    {Context, QT_TRANSLATE_NOOP("WizardStrings", "Sende Fehlerbericht...")},
    {Context, QT_TRANSLATE_NOOP("WizardStrings", "Bereite Anhänge vor...")},
    {Context, QT_TRANSLATE_NOOP("WizardStrings", "Suche Mailserver...")},
    {Context, QT_TRANSLATE_NOOP("WizardStrings", "Verbinde mit Server...")},
    {Context, QT_TRANSLATE_NOOP("WizardStrings", "Anmeldung...")},
    {Context, QT_TRANSLATE_NOOP("WizardStrings", "Sende E-Mail...")},
    {Context, QT_TRANSLATE_NOOP("WizardStrings", "Setze Felder...")},
    {Context, QT_TRANSLATE_NOOP("WizardStrings", "Sende Anhänge...")},
    {Context, QT_TRANSLATE_NOOP("WizardStrings", "Fertig stellen...")},
    {Context, QT_TRANSLATE_NOOP("WizardStrings", "Leider konnte der Fehlerbericht nicht gesendet werden.")},
    {Context, QT_TRANSLATE_NOOP("WizardStrings", "Der Fehlerbericht konnte nicht in die Datei \"%file%\" geschrieben werden.")},
};
} // namespace lumivox::WizardStrings

// The start of the authoring program.
namespace lumivox::WizardStrings {
// Painted by the logo window when its picture cannot be read.
inline constexpr const char *LogoNotLoaded = QT_TRANSLATE_NOOP("WizardStrings", "Logo konnte nicht geladen werden");
} // namespace lumivox::WizardStrings
