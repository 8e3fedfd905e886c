/*
 * Holds the toolkit's texts as constants that pair a German source text with the context it is
 * looked up under. QT_TRANSLATE_NOOP leaves the literal unchanged and only marks it for Qt's
 * lupdate tool; the lookup happens when Translate is called, so a language change needs no new
 * constants. The German text is itself the lookup key, so altering even a space or an accent cuts
 * it off from its translations. Nothing here fills placeholders: %1 is for QString::arg, %d and %s
 * are for printf-style formatting. The first-start table stands apart and bypasses translation.
 */
#pragma once

#include "core/base/TableText.h"

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

// The string table of the graphics and GUI toolkit. Every German text that
// the toolkit shows or raises stands here once.
namespace lumivox::UiStrings {
// The texts are German source strings of Qt's translation system in the
// context "UiStrings"; each reads in the program's current language when used.
inline constexpr const char *Context = "UiStrings";
// The text in the program's current language.
inline QString Translate(const TableText &text) { return text.text(); }
// For a text given as a plain C string, which Qt reads as UTF-8. Qt returns the source text itself
// when no installed translator knows it, so German is the fallback. lupdate cannot see through the
// parameter, so the literal must be marked with QT_TRANSLATE_NOOP in the same context where it is
// written.
inline QString Translate(const char *text) { return QCoreApplication::translate(Context, text); }
} // namespace lumivox::UiStrings

namespace lumivox::UiStrings {

// The two %d take integers, lower bound first: 1 and 100 give "zwischen 1 und 100". A translation
// has to keep both in this order, since printf-style arguments are matched by position.
inline const TableText SpinEditRange{Context, QT_TRANSLATE_NOOP("UiStrings", "Der einzugebende Wert muß zwischen %d und %d liegen.")};
// The context is written twice: Context serves the lookup at run time, the literal in the macro is
// what lupdate reads. If the two differ, a translation is stored under one context and sought
// under another.
inline const TableText WorkingPleaseWait{Context, QT_TRANSLATE_NOOP("UiStrings", "Bitte warten...")};

} // namespace lumivox::UiStrings

// Message dialogs and the don't-show-again dialog.
namespace lumivox::UiStrings {
inline const TableText MsgDlgWarning{Context, QT_TRANSLATE_NOOP("UiStrings", "Warnung")};
// Same source text and context as ErrorColumnError, so both share one translation. A language that
// needs two different words here would need two different source texts.
inline const TableText MsgDlgError{Context, QT_TRANSLATE_NOOP("UiStrings", "Fehler")};
inline const TableText MsgDlgInformation{Context, QT_TRANSLATE_NOOP("UiStrings", "Information")};
inline const TableText MsgDlgConfirm{Context, QT_TRANSLATE_NOOP("UiStrings", "Bestätigen")};
// The ampersand makes the next letter the keyboard mnemonic, here Alt+A. A translation picks its
// own letter, which should not collide with another in the same dialog; a real ampersand is
// written as two.
inline const TableText MsgDlgAll{Context, QT_TRANSLATE_NOOP("UiStrings", "&Alle")};
inline const TableText DontShowAgain{Context, QT_TRANSLATE_NOOP("UiStrings", "&Diesen Dialog nicht mehr anzeigen")};
} // namespace lumivox::UiStrings

namespace lumivox::UiStrings {
// Image lists: an image index outside the list.
inline const TableText ImageListIndexError{Context, QT_TRANSLATE_NOOP("UiStrings", "Ungültiger Index in der Bildliste (%1)")};
} // namespace lumivox::UiStrings

// The error summary dialog and its error tree.
namespace lumivox::UiStrings {
inline const TableText ErrorSummaryCaption{Context, QT_TRANSLATE_NOOP("UiStrings", "Zusammenfassung")};
inline const TableText ErrorGroupCritical{Context, QT_TRANSLATE_NOOP("UiStrings", "Kritische Fehler:")};
inline const TableText ErrorGroupWarnings{Context, QT_TRANSLATE_NOOP("UiStrings", "Warnungen:")};
inline const TableText ErrorGroupHints{Context, QT_TRANSLATE_NOOP("UiStrings", "Hinweise:")};
inline const TableText ErrorCodeHint{Context, QT_TRANSLATE_NOOP("UiStrings", "Fehlercode:")};
inline const TableText ErrorColumnError{Context, QT_TRANSLATE_NOOP("UiStrings", "Fehler")};
inline const TableText ErrorColumnInformation{Context, QT_TRANSLATE_NOOP("UiStrings", "Informationen")};
inline const TableText ErrorCopyAll{Context, QT_TRANSLATE_NOOP("UiStrings", "Alle Fehler kopieren")};
inline const TableText ErrorCopySelected{Context, QT_TRANSLATE_NOOP("UiStrings", "Markierte Fehler Kopieren")};
// One of four closing sentences, from the worst outcome to the best: failure, warnings, hints,
// plain success. Only this one says that the operation did not complete; with warnings or hints it
// still finished.
inline const TableText ErrorSummaryFailure{Context, QT_TRANSLATE_NOOP("UiStrings", "Der Vorgang konnte nicht erfolgreich abgeschlossen werden.")};
inline const TableText ErrorSummaryWarnings{Context, QT_TRANSLATE_NOOP("UiStrings", "Der Vorgang wurde mit Warnungen abgeschlossen. Bitte überprüfen Sie die Warnungen.")};
inline const TableText ErrorSummaryHints{Context, QT_TRANSLATE_NOOP("UiStrings", "Der Vorgang wurde erfolgreich abgeschlossen. Bitte beachten Sie die Hinweise.")};
inline const TableText ErrorSummarySuccess{Context, QT_TRANSLATE_NOOP("UiStrings", "Der Vorgang wurde erfolgreich abgeschlossen.")};
} // namespace lumivox::UiStrings

// Web browser, HTML dialogs and the online update check.
namespace lumivox::UiStrings {
inline const TableText HTMLDialogNoUpdateInfo{Context, QT_TRANSLATE_NOOP("UiStrings", "Es ist z.Zt. kein Update verfügbar, aber wir haben diese Neuigkeiten für Sie:")};
inline const TableText HTMLDialogDontShowAgain{Context, QT_TRANSLATE_NOOP("UiStrings", "Diesen Dialog in Zukunft nicht mehr anzeigen")};
inline const TableText HTMLDialogClose{Context, QT_TRANSLATE_NOOP("UiStrings", "&Schließen")};
// Without the ampersand this is another key than HTMLDialogClose and has no mnemonic, so each of
// the two needs its own translation.
inline const TableText WebPageDialogClose{Context, QT_TRANSLATE_NOOP("UiStrings", "Schließen")};
inline const TableText WebPageDialogDontShowAgain{Context, QT_TRANSLATE_NOOP("UiStrings", "nicht mehr anzeigen")};
inline const TableText WebPageDialogKeyCaption{Context, QT_TRANSLATE_NOOP("UiStrings", "Webseitendialog")};

inline const TableText UpdateNoAnswer{Context, QT_TRANSLATE_NOOP("UiStrings", "Keine Antwort vom Server erhalten.")};
// %1 takes the problem details, which then start on a line of their own. The \r\n is part of the
// key: a lookup with a lone \n would miss the translation.
inline const TableText UpdateAnswerUnreadable{Context, QT_TRANSLATE_NOOP("UiStrings", "Antwort vom Server kann nicht ausgewertet werden:\r\nProblemdetails: %1")};
inline const TableText UpdateServerErrorDetails{Context, QT_TRANSLATE_NOOP("UiStrings", "Es ist ein Serverfehler aufgetreten:\r\nProblemdetails: %1")};
inline const TableText UpdateProtocolError{Context, QT_TRANSLATE_NOOP("UiStrings", "Es ist ein Serverfehler aufgetreten.")};
inline const TableText UpdateSocketError{Context, QT_TRANSLATE_NOOP("UiStrings", "Netzwerkfehler. Es kann keine Verbindung zum Server hergestellt werden.")};
inline const TableText UpdateConnectionClosed{Context, QT_TRANSLATE_NOOP("UiStrings", "Die Verbindung ist abgebrochen.")};
inline const TableText UpdateUnknownError{Context, QT_TRANSLATE_NOOP("UiStrings", "Es ist ein unbekannter Fehler aufgetreten.")};
// Only the library name is a parameter. libcurl and its package are fixed in the sentence, so
// changing the network library means a new source text and new translations.
inline const TableText UpdateLibraryMissing{Context, QT_TRANSLATE_NOOP("UiStrings", "Die Netzwerkbibliothek \"%1\" konnte nicht geladen werden. Bitte installieren Sie libcurl (Paket \"libcurl4\").")};
inline const TableText UpdateTryLater{Context, QT_TRANSLATE_NOOP("UiStrings", "Bitte probieren Sie es später nocheinmal.")};
// Markup, not language: a style tag that sets the text colour to red. It has neither a context nor
// the marker, so lupdate does not collect it for translators.
inline const TableText UpdateDetailsStyle{"<style textcolor=\"#FF0000\">"};
inline const TableText UpdateDetailsLabel{Context, QT_TRANSLATE_NOOP("UiStrings", "Problemdetails:")};
inline const TableText UpdateManualDownload{Context, QT_TRANSLATE_NOOP("UiStrings", "Bitte tätigen Sie einen manuellen Download aus Ihrem Kundenbereich.")};
inline const TableText UpdateNoNewerVersion{Context, QT_TRANSLATE_NOOP("UiStrings", "Es ist z.Zt. keine neuere Version von \"%1\" vorhanden.")};

inline const TableText AutoUpdatePageCaption{Context, QT_TRANSLATE_NOOP("UiStrings", "Autom. Update")};
// The leading and trailing spaces belong to the text and so to the lookup key. Trimming them here
// would lose the translation; translators have to repeat them to keep the gap around the caption.
inline const TableText AutoUpdateGroup{Context, QT_TRANSLATE_NOOP("UiStrings", " Automatische Updateprüfung: ")};
// The compiler joins adjacent literals, so this is one text and one key. The space at the end of
// the first piece is needed: without it the words would run together as "Internetzum".
inline const TableText AutoUpdateExplanation{Context, QT_TRANSLATE_NOOP("UiStrings", "Die automatische Updateprüfung prüft in regelmäßigen Abständen, ob neue Versionen der Software im Internet "
    "zum Download bereit stehen. Wenn es Updates gibt, werden Sie benachrichtigt.")};
inline const TableText AutoUpdateEnable{Context, QT_TRANSLATE_NOOP("UiStrings", "Automatische Updateprüfung aktivieren")};
// Reads as one phrase with a number and AutoUpdateDays, such as "Updateprüfung alle: 14 Tage". The
// parts are translated separately, so a translation has to suit this sequence.
inline const TableText AutoUpdateEvery{Context, QT_TRANSLATE_NOOP("UiStrings", "Updateprüfung alle:")};
inline const TableText AutoUpdateDays{Context, QT_TRANSLATE_NOOP("UiStrings", "Tage")};

inline const TableText UpdateOnlineCaption{Context, QT_TRANSLATE_NOOP("UiStrings", "Produkt aktualisieren")};
inline const TableText UpdateOnlineHint{Context, QT_TRANSLATE_NOOP("UiStrings", "Öffnet eine Webseite zum Downloaden von Produktaktualisierungen")};
inline const TableText BuyPluginsCaption{Context, QT_TRANSLATE_NOOP("UiStrings", "Zusätzliche Plug-ins ...")};
inline const TableText BuyPluginsHint{Context, QT_TRANSLATE_NOOP("UiStrings", "Ruft eine Webseite auf, wo es Plug-ins für diese Anwendung gibt")};
} // namespace lumivox::UiStrings

namespace lumivox::UiStrings {
// Names of keys and modifiers in shortcut texts (menus, actions).
inline const TableText KeyBackspace{Context, QT_TRANSLATE_NOOP("UiStrings", "Rück")};
// Several of these names are the lettering of German keyboards, such as Einfg, Entf and Pos1.
// QKeySequence's portable format uses English names such as Del, so these texts suit display, not
// stored shortcuts.
inline const TableText KeyTab{Context, QT_TRANSLATE_NOOP("UiStrings", "Tab")};
inline const TableText KeyEnter{Context, QT_TRANSLATE_NOOP("UiStrings", "Eingabe")};
inline const TableText KeyEscape{Context, QT_TRANSLATE_NOOP("UiStrings", "Esc")};
inline const TableText KeySpace{Context, QT_TRANSLATE_NOOP("UiStrings", "Leertaste")};
inline const TableText KeyPageUp{Context, QT_TRANSLATE_NOOP("UiStrings", "BildAuf")};
inline const TableText KeyPageDown{Context, QT_TRANSLATE_NOOP("UiStrings", "BildAb")};
inline const TableText KeyEnd{Context, QT_TRANSLATE_NOOP("UiStrings", "Ende")};
inline const TableText KeyHome{Context, QT_TRANSLATE_NOOP("UiStrings", "Pos1")};
inline const TableText KeyLeft{Context, QT_TRANSLATE_NOOP("UiStrings", "Links")};
// The arrow key. The German word alone can also mean "open" or "on", so a translator needs to know
// that a key is meant.
inline const TableText KeyUp{Context, QT_TRANSLATE_NOOP("UiStrings", "Auf")};
inline const TableText KeyRight{Context, QT_TRANSLATE_NOOP("UiStrings", "Rechts")};
inline const TableText KeyDown{Context, QT_TRANSLATE_NOOP("UiStrings", "Nach unten")};
inline const TableText KeyInsert{Context, QT_TRANSLATE_NOOP("UiStrings", "Einfg")};
inline const TableText KeyDelete{Context, QT_TRANSLATE_NOOP("UiStrings", "Entf")};
// The plus sign belongs to each modifier, so the texts join without a separator: ModifierCtrl,
// ModifierShift and KeyDelete give "Strg+Umsch+Entf". A translation that drops it would run the
// names together.
inline const TableText ModifierShift{Context, QT_TRANSLATE_NOOP("UiStrings", "Umsch+")};
inline const TableText ModifierCtrl{Context, QT_TRANSLATE_NOOP("UiStrings", "Strg+")};
inline const TableText ModifierAlt{Context, QT_TRANSLATE_NOOP("UiStrings", "Alt+")};
} // namespace lumivox::UiStrings

namespace lumivox::UiStrings {
// The resolution chooser.
inline const TableText ResolutionCustom{Context, QT_TRANSLATE_NOOP("UiStrings", "Eigene Auflösung:")};
inline const TableText ResolutionWidth{Context, QT_TRANSLATE_NOOP("UiStrings", "Breite:")};
inline const TableText ResolutionHeight{Context, QT_TRANSLATE_NOOP("UiStrings", "Höhe:")};
inline const TableText ResolutionFullScreen{Context, QT_TRANSLATE_NOOP("UiStrings", "Vollbild")};
} // namespace lumivox::UiStrings

// Folder chooser.
namespace lumivox::UiStrings {
inline const TableText SelectDirectory{Context, QT_TRANSLATE_NOOP("UiStrings", "Verzeichnis auswählen")};
inline const TableText SelectDirectoryEllipsis{Context, QT_TRANSLATE_NOOP("UiStrings", "Verzeichnis auswählen ...")};
inline const TableText DirectoryLabel{Context, QT_TRANSLATE_NOOP("UiStrings", "&Verzeichnis:")};
inline const TableText ButtonOK{Context, QT_TRANSLATE_NOOP("UiStrings", "OK")};
inline const TableText ButtonCancel{Context, QT_TRANSLATE_NOOP("UiStrings", "Abbrechen")};
inline const TableText ButtonHelp{Context, QT_TRANSLATE_NOOP("UiStrings", "&Hilfe")};
// %s takes the path and needs printf-style formatting; QString::arg looks only for numbered places
// such as %1 and would leave it standing. The text is a question, so the dialog has to offer a yes
// and a no.
inline const TableText DirectoryMissingCreate{Context, QT_TRANSLATE_NOOP("UiStrings", "Das Verzeichnis \"%s\" ist nicht vorhanden. Soll es erstellt werden?")};
inline const TableText DirectoryCannotCreate{Context, QT_TRANSLATE_NOOP("UiStrings", "Das Verzeichnis \"%s\" kann nicht erstellt werden.")};
} // namespace lumivox::UiStrings

// Options dialog, settings list frame and about box.
namespace lumivox::UiStrings {
inline const TableText ProgramOptionsCaption{Context, QT_TRANSLATE_NOOP("UiStrings", "Programm-Einstellungen")};
inline const TableText OptionsFrameCaptionDefault{Context, QT_TRANSLATE_NOOP("UiStrings", "Einstellungen")};
inline const TableText AboutCaption{Context, QT_TRANSLATE_NOOP("UiStrings", "Info über ...")};
inline const TableText AboutVersion{Context, QT_TRANSLATE_NOOP("UiStrings", "Version %s")};
} // namespace lumivox::UiStrings

// The temporary-folder settings page.
namespace lumivox::UiStrings {
// One of three forms of the same term: bare here, with a colon and outer spaces in
// TempGroupCaption, with only a colon in TempDirLabel. They are three keys, so one can lack a
// translation while the others have it.
inline const TableText TempPageCaption{Context, QT_TRANSLATE_NOOP("UiStrings", "Temporäres Verzeichnis")};
inline const TableText TempGroupCaption{Context, QT_TRANSLATE_NOOP("UiStrings", " Temporäres Verzeichnis: ")};
// Four literals that form one key. Breaking the lines elsewhere changes nothing as long as the
// joined characters stay the same, including the space that ends each of the first three pieces.
inline const TableText TempExplanation{Context, QT_TRANSLATE_NOOP("UiStrings", "Wann immer die Anwendung kurzzeitig Speicherplatz auf der Festplatte benötigt, wird ein temporäres "
    "Verzeichnis benötigt. Das ist standardmäßig das Temp-Verzeichnis im Windows-Ordner. Bei bestimmten "
    "Arbeitsschritten kann u.U. recht viel Speicher belegt werden. Sollte das Windows-Temp-Verzeichnis nicht "
    "genügend Speicherplatz bieten, können Sie hier ein anderes Verzeichnis angeben.")};
inline const TableText TempUseSystemFolder{Context, QT_TRANSLATE_NOOP("UiStrings", "Windows-Temp-Verzeichnis verwenden")};
inline const TableText TempDirLabel{Context, QT_TRANSLATE_NOOP("UiStrings", "Temporäres Verzeichnis:")};
inline const TableText TempDirDialogTitle{Context, QT_TRANSLATE_NOOP("UiStrings", "Temporäres Verzeichnis wählen")};
inline const TableText TempDirInvalid{Context, QT_TRANSLATE_NOOP("UiStrings", "Geben Sie bitte ein gültiges Temp-Verzeichnis an oder verwenden Sie das Windows-Temp-Verzeichnis.")};
// %1 takes the path complained about. The sentence itself states the rule that a path begins with
// "/", so it has to agree with the check that raises it: "tmp" breaks the rule, "/tmp" keeps it.
inline const TableText TempDirNotAbsolute{Context, QT_TRANSLATE_NOOP("UiStrings", "Das temporäre Verzeichnis \"%1\" ist kein vollständiger Pfad. Geben Sie bitte einen Pfad an, der mit \"/\" beginnt.")};
} // namespace lumivox::UiStrings

// The language settings page.
namespace lumivox::UiStrings {
inline const TableText LanguageCaption{Context, QT_TRANSLATE_NOOP("UiStrings", "Sprache")};
inline const TableText LanguageGroupCaption{Context, QT_TRANSLATE_NOOP("UiStrings", " Sprache: ")};
inline const TableText LanguageLabel{Context, QT_TRANSLATE_NOOP("UiStrings", "Sprache:")};
inline const TableText LanguageChangeInfo{Context, QT_TRANSLATE_NOOP("UiStrings", "Wählen Sie die Sprache der Benutzeroberfläche aus. Die Spracheinstellung wirkt sich auch auf den "
    "Norvika-Player aus, wenn Sie Norvika-CDs mit dem CD-Assistenten erstellen.")};
inline const TableText MoreLanguagesInfo{Context, QT_TRANSLATE_NOOP("UiStrings", "Ist Ihre Sprache nicht vorhanden? Evtl. gibt es schon weitere Sprachen auf unserer Homepage zum "
    "kostenlosen Download.")};
// The source text is English, unlike its neighbours. With no translation installed it therefore
// shows in English even when the rest of the page is German.
inline const TableText DownloadMoreLanguages{Context, QT_TRANSLATE_NOOP("UiStrings", "Download more Languages")};
} // namespace lumivox::UiStrings

// The first-start language dialog speaks the language being chosen: its
// texts per language (welcome with %s for the product, download hint, link
// text, check box, "not installed" marker, download question). They are
// shown as they stand and are not part of the program's translations.
namespace lumivox::UiStrings {
// One language's row. The texts are told apart by position alone, so their order is a contract
// with the code that reads them. A seventh text would not compile, but leaving one out does, and
// makes the last pointer null.
struct StartLanguageTexts {
    unsigned language;
    // Only the first text holds a %s; the other five have no placeholder and need no formatting.
    const char *texts[6];
};
// Compile-time data, usable without a translator or an application object. The rows have distinct
// numbers in rising order, and 9 is not among them, so a search that matches no row has to end in
// StartLanguageEnglish. Long texts are split into adjacent literals: a comma lost between two
// texts would merge them, move the later ones up by one and leave the last null.
inline constexpr StartLanguageTexts StartLanguageTable[] = {
    {7,
     {"Bitte wählen Sie die Sprache aus, in der Sie %s benutzen möchten.",
      "Ist Ihre Sprache nicht vorhanden? Evtl. gibt es schon weitere Sprachen auf unserer Homepage zum kostenlosen "
      "Download.",
      "Weitere Sprachen herunterladen (Download more Languages)", "Beim nächsten Start nicht mehr anzeigen",
      "nicht installiert",
      "Die ausgewählte Sprache ist momentan nicht installiert. Möchten Sie die Sprach-Dateien von unserer Homepage "
      "herunterladen?"}},
    {10,
     {"Por favor, seleccione el idioma que quieras usar con %s.",
      "¿No encuentra su idioma? Más idiomas están disponibles para descarga gratuita en nuestra página web",
      "Descargar más idiomas", "No mostrar en la próxima puesta en marcha", "no se instala",
      "El idioma seleccionado no está instalado. ¿Quieres descargar desde nuestra página web?"}},
    {12,
     {"Choisissez la langue avec laquelle vous voulez utiliser %s.",
      "Si votre langue n´est pas disponible, peut-être pouvez-vous télécharger d´autres langues sur notre site "
      "internet.",
      "Télécharger d´autres langues (Download more Languages)", "Ne pas indiquer lors du prochain démarrage",
      "Non installé",
      "La langue choisie n´est pas encore installée. Souhaitez-vous télécharger les fichiers langues à partir de "
      "notre site internet ?"}},
    {16,
     {"Si prega di selezionare la lingua che si desidera utilizzare con %s.",
      "Non trovare la tua lingua? Altre lingue sono disponibili per il download gratuito presso la nostra Homepage",
      "Scarica altre lingue", "Non mostrare al prossimo avvio", "non installato",
      "La lingua selezionata non è installato. Vuoi scaricarlo dal nostro sito?"}},
    // The Hungarian o with double acute (a single byte in the central
    // European code page) is written as the character it stands for.
    {1038,
     {"Kérem válassza ki azt a nyelvet, amelyet a(z) %s-hez használni szeretne.",
      "Nincs meg az Ön nyelve? Talán találhatók további ingyenesen letölthető nyelvek honlapunkon.",
      "További nyelvek letöltése  (Download more Languages)", "Következő indításkor nem mutatni", "nincs telepítve",
      "A választott nyelv jelenleg nincs telepítve. Szeretné a nyelv-fájlokat letölteni honlapunkról?"}},
    {2070,
     {"Por favor, escolha o seu idioma, para usar o  %s.",
      "Não encontrou seu idioma? Eventualmente encontra o seu idioma na nossa página, download-gratis.",
      "buscar outros idiomas  (Download more Languages)", "Na próxima vez não mostrar mais", "não instalado",
      "O idioma escolhido não está instalado ainda. Quer fazer o download da nossa página?"}},
};
// Every other language.
inline constexpr StartLanguageTexts StartLanguageEnglish = {
    9,
    {"Please select the language you like to use with %s.",
     "Don't find your language? More languages are available for free download at our Homepage",
     "Download more Languages", "Don't show at next start up", "not installed",
     "The selected language is not installed. Do you want to download it from our homepage?"}};
} // namespace lumivox::UiStrings


namespace lumivox::UiStrings {
// The main window of the authoring program.
inline const TableText MainFormInfoButton{Context, QT_TRANSLATE_NOOP("UiStrings", "Info über...")};
inline const TableText MainFormHelpButton{Context, QT_TRANSLATE_NOOP("UiStrings", "Hilfe")};
inline const TableText MainFormOptionsButton{Context, QT_TRANSLATE_NOOP("UiStrings", "Optionen")};
inline const TableText MainFormUpdateButton{Context, QT_TRANSLATE_NOOP("UiStrings", "Update")};
// Window caption: company, product, version.
inline const TableText MainFormCaption{"%1 %2 %3"};
inline const TableText UpgradePageCaption{Context, QT_TRANSLATE_NOOP("UiStrings", "Neue Version verfügbar")};
inline const TableText UpdateInfoHeader{Context, QT_TRANSLATE_NOOP("UiStrings", "Update-Info")};
// Begins with a line break, which sets it off from any text before it. %1 takes the product name,
// as in UpdateNoNewerVersion, which reports the opposite result.
inline const TableText UpdateInfoText{Context, QT_TRANSLATE_NOOP("UiStrings", "\r\nEs ist eine neuere Version von \"%1\" vorhanden.")};
} // namespace lumivox::UiStrings
