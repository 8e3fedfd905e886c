/*
 * Keeps the user-visible texts of the authoring program as constant German source strings, grouped
 * by translation context. QT_TRANSLATE_NOOP only marks a literal for Qt's translation tools and
 * yields it unchanged; the lookup happens when Tr is called, so a form gets the language that is
 * current at that moment. Text and context together form the key, so a changed source text loses
 * its translations until they are updated as well. For the arrays, the order of the entries is
 * part of what the pages store in a project.
 */
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

// The texts of the authoring program's main window and its three pages.
// German is the source language; each form has a translation context of
// its own (its class name), and the forms translate their texts again on
// QEvent::LanguageChange.
namespace lumivox::WizardFormStrings {

// A text of the table in the current language.
inline QString Tr(const char *context, const char *text) { return QCoreApplication::translate(context, text); }

// --- the main window -------------------------------------------------------
inline constexpr const char *FormContext = "TLumivoxWizardForm";
// The context is written out in each macro because Qt's extraction tool reads it from the source
// as a literal. It has to equal the context constant of its section, or the lookup at run time
// misses the translation.
inline constexpr const char *FileMenu = QT_TRANSLATE_NOOP("TLumivoxWizardForm", "Datei");
inline constexpr const char *HelpMenu = QT_TRANSLATE_NOOP("TLumivoxWizardForm", "Hilfe");
inline constexpr const char *NewCaption = QT_TRANSLATE_NOOP("TLumivoxWizardForm", "Neu");
inline constexpr const char *NewHint = QT_TRANSLATE_NOOP("TLumivoxWizardForm", "Ein neues Projekt anlegen");
// translate() takes source texts as UTF-8, so literals with umlauts have to be compiled as UTF-8
// to be found.
inline constexpr const char *OpenCaption = QT_TRANSLATE_NOOP("TLumivoxWizardForm", "Öffnen");
inline constexpr const char *OpenHint = QT_TRANSLATE_NOOP("TLumivoxWizardForm", "Ein bestehendes Projekt öffnen");
inline constexpr const char *SaveCaption = QT_TRANSLATE_NOOP("TLumivoxWizardForm", "Speichern");
inline constexpr const char *SaveHint = QT_TRANSLATE_NOOP("TLumivoxWizardForm", "Das aktuelle Projekt speichern");
inline constexpr const char *SaveAsCaption = QT_TRANSLATE_NOOP("TLumivoxWizardForm", "Speichern unter");
inline constexpr const char *SaveAsHint =
    QT_TRANSLATE_NOOP("TLumivoxWizardForm", "Das aktuelle Projekt unter einem anderen Dateinamen speichern");
inline constexpr const char *ExitCaption = QT_TRANSLATE_NOOP("TLumivoxWizardForm", "Beenden");
inline constexpr const char *ExitHint = QT_TRANSLATE_NOOP("TLumivoxWizardForm", "Das Programm beenden");
inline constexpr const char *AboutCaption = QT_TRANSLATE_NOOP("TLumivoxWizardForm", "Info über");
inline constexpr const char *AboutHint = QT_TRANSLATE_NOOP("TLumivoxWizardForm", "Informationen über dieses Programm");
// Same text and context as HelpMenu, so both share one translation and cannot differ in another
// language.
inline constexpr const char *HelpCaption = QT_TRANSLATE_NOOP("TLumivoxWizardForm", "Hilfe");
inline constexpr const char *HelpHint = QT_TRANSLATE_NOOP("TLumivoxWizardForm", "Ruft die Hilfe zum Programm auf");
inline constexpr const char *OpenDialogTitle = QT_TRANSLATE_NOOP("TLumivoxWizardForm", "Lumivox-Projekt öffnen");
inline constexpr const char *SaveDialogTitle = QT_TRANSLATE_NOOP("TLumivoxWizardForm", "Lumivox-Projekt speichern");
// The file filter: FilterName + " (*." + FilterExtension + ")".
inline constexpr const char *FilterName = QT_TRANSLATE_NOOP("TLumivoxWizardForm", "Velmorin Lumivox-Projekt");
// Not marked for translation: it is a file extension, given without its dot. With FilterName the
// filter ends in "(*.lvm)", and UntitledFileName carries the same extension, so a change has to be
// made in both.
inline constexpr const char *FilterExtension = "lvm";
// The name of a project that was never saved; compared as it stands.
inline constexpr const char *UntitledFileName = QT_TRANSLATE_NOOP("TLumivoxWizardForm", "Unbenannt.lvm");
inline constexpr const char *AskSaveChanges =
    QT_TRANSLATE_NOOP("TLumivoxWizardForm", "Das aktuelle Projekt wurde geändert. Soll es gespeichert werden?");
// %1 takes the file's name; a translation has to keep the placeholder, or the message no longer
// says which file is meant.
inline constexpr const char *CannotSave =
    QT_TRANSLATE_NOOP("TLumivoxWizardForm", "Die Datei \"%1\" kann nicht gespeichert werden.");
// The adjacent literals are joined into one source text and one translation. The last sentence
// reports that a new project was created, so the message fits only where that has been done.
inline constexpr const char *CannotOpen = QT_TRANSLATE_NOOP(
    "TLumivoxWizardForm",
    "Die Datei \"%1\" kann nicht geöffnet werden: sie ist kein Lumivox-Projekt oder beschädigt. Es wurde ein "
    "neues Projekt angelegt.");
// The caption after the product: three blanks, the file name, "*" when modified.
inline constexpr const char *CaptionFile = "%1   [%2%3]";

// --- the page "Projekt" --------------------------------------------------------
inline constexpr const char *ProjectContext = "TLumivoxWizardProjectFrame";
// The page's caption, available through the static GetPageCaption without an instance of the page.
inline constexpr const char *ProjectPage = QT_TRANSLATE_NOOP("TLumivoxWizardProjectFrame", "Projekt");
inline constexpr const char *TitleHeadline = QT_TRANSLATE_NOOP("TLumivoxWizardProjectFrame", "Titel");
inline constexpr const char *PagesHeadline = QT_TRANSLATE_NOOP("TLumivoxWizardProjectFrame", "HTML-Seiten");
inline constexpr const char *ExecutablesHeadline =
    QT_TRANSLATE_NOOP("TLumivoxWizardProjectFrame", "Ausführbare Dateien");
// Equals TitleHeadline in text and context, so the headline and the label share one translation.
inline constexpr const char *TitleLabel = QT_TRANSLATE_NOOP("TLumivoxWizardProjectFrame", "Titel");
inline constexpr const char *IconLabel = QT_TRANSLATE_NOOP("TLumivoxWizardProjectFrame", "Icon");
inline constexpr const char *StartPageLabel = QT_TRANSLATE_NOOP("TLumivoxWizardProjectFrame", "Start-Seite");
inline constexpr const char *InfoPageLabel = QT_TRANSLATE_NOOP("TLumivoxWizardProjectFrame", "Info-Seite (optional)");
inline constexpr const char *ExtensionsLabel = QT_TRANSLATE_NOOP("TLumivoxWizardProjectFrame", "Endungen");
// The example shows the expected form: extensions without dots, separated by semicolons. The page
// stores the input as typed, so this note is the only guidance it gives there.
inline constexpr const char *ExtensionsNote = QT_TRANSLATE_NOOP(
    "TLumivoxWizardProjectFrame", "Bitte trennen Sie die einzelnen Dateiendungen durch Semikolon (z.B: exe;pdf;doc).");
inline constexpr const char *StartNorvikas = QT_TRANSLATE_NOOP("TLumivoxWizardProjectFrame", "Norvikas starten");
// Display name and pattern are separated by "|", unlike the filters of Qt's own file dialogs,
// where the pattern stands in parentheses. A translation may change the name but has to keep the
// bar and the pattern.
inline constexpr const char *IconFilter = QT_TRANSLATE_NOOP("TLumivoxWizardProjectFrame", "Icons (*.ico)|*.ico");
// A translation has to keep the anchor element, since without a link the label has nothing to
// click. The target inside it is not evaluated; the handler opens PagesHelpTopic.
inline constexpr const char *PagesHelpLink = QT_TRANSLATE_NOOP(
    "TLumivoxWizardProjectFrame",
    "Wie Sie die HTML-Seiten Ihres Menüs anlegen, erfahren Sie in der <a href=\"menupages\">Hilfe</a>.");
// A key for the help system, not a text for the user, and so left unmarked for translation.
inline constexpr const char *PagesHelpTopic = "menupages";

// --- the page "Visuelle Darstellung" -------------------------------------------
inline constexpr const char *VisualizationContext = "TLumivoxWizardVisualizationFrame";
inline constexpr const char *VisualizationPage =
    QT_TRANSLATE_NOOP("TLumivoxWizardVisualizationFrame", "Visuelle Darstellung");
inline constexpr const char *WindowHeadline = QT_TRANSLATE_NOOP("TLumivoxWizardVisualizationFrame", "Fenster");
inline constexpr const char *SizeHeadline = QT_TRANSLATE_NOOP("TLumivoxWizardVisualizationFrame", "Größe");
inline constexpr const char *MenuBarHeadline =
    QT_TRANSLATE_NOOP("TLumivoxWizardVisualizationFrame", "Menüzeile/Browser");
inline constexpr const char *BorderTypeLabel = QT_TRANSLATE_NOOP("TLumivoxWizardVisualizationFrame", "Rahmentyp:");
inline constexpr const char *StyleLabel = QT_TRANSLATE_NOOP("TLumivoxWizardVisualizationFrame", "Stil:");
inline constexpr const char *ButtonsLabel =
    QT_TRANSLATE_NOOP("TLumivoxWizardVisualizationFrame", "Elemente der Menüzeile:");
inline constexpr const char *LanguageLabel = QT_TRANSLATE_NOOP("TLumivoxWizardVisualizationFrame", "Sprache:");
// The position is the meaning: 0 is a resizable border, 1 a fixed one, 2 none. A new or moved
// entry needs matching changes in UpdatePage and cobBorderTypeChange. The blank at the end of
// "Keiner " belongs to the key and has to appear in the translation source too.
inline constexpr const char *BorderTypes[] = {
    QT_TRANSLATE_NOOP("TLumivoxWizardVisualizationFrame", "Normal (vergrößerbar)"),
    QT_TRANSLATE_NOOP("TLumivoxWizardVisualizationFrame", "Dialog"),
    QT_TRANSLATE_NOOP("TLumivoxWizardVisualizationFrame", "Keiner "),
};
// The index is stored as the project's language: 0 for "Deutsch", 1 for "English". Further
// languages belong at the end, so that stored numbers keep their meaning.
inline constexpr const char *Languages[] = {
    QT_TRANSLATE_NOOP("TLumivoxWizardVisualizationFrame", "Deutsch"),
    QT_TRANSLATE_NOOP("TLumivoxWizardVisualizationFrame", "English"),
};
// Stored as index plus one: "Standard" is 1 and "Office 2003" is 4. Reordering the list would show
// existing projects with another style.
inline constexpr const char *Styles[] = {
    QT_TRANSLATE_NOOP("TLumivoxWizardVisualizationFrame", "Standard"),
    QT_TRANSLATE_NOOP("TLumivoxWizardVisualizationFrame", "Flach"),
    QT_TRANSLATE_NOOP("TLumivoxWizardVisualizationFrame", "Windows"),
    QT_TRANSLATE_NOOP("TLumivoxWizardVisualizationFrame", "Office 2003"),
};
inline constexpr const char *ShowToolbar =
    QT_TRANSLATE_NOOP("TLumivoxWizardVisualizationFrame", "Menüzeile/Toolbar anzeigen");
inline constexpr const char *LargeToolbar = QT_TRANSLATE_NOOP("TLumivoxWizardVisualizationFrame", "Große Menüzeile");
inline constexpr const char *BrowserContextMenu =
    QT_TRANSLATE_NOOP("TLumivoxWizardVisualizationFrame", "Kontextmenü des Webbrowsers zulassen");
inline constexpr const char *BrowserStatusBar =
    QT_TRANSLATE_NOOP("TLumivoxWizardVisualizationFrame", "Darstellung der Statuszeile des Webbrowsers");

// The entries of the button tree; their captions name the toolbar buttons
// they switch (matched without regard to case).
inline constexpr const char *ButtonContext = "TButtonItem";
// Within one language these captions have to differ from each other, because UpdatePage tells the
// entries apart by their translated text alone; two equal ones would be set from each other's
// fields.
inline constexpr const char *ButtonBack = QT_TRANSLATE_NOOP("TButtonItem", "Zurück");
inline constexpr const char *ButtonForward = QT_TRANSLATE_NOOP("TButtonItem", "Vorwärts");
// The same words appear as StartPageLabel under the project page's context. Being separate keys,
// the button and the label can be translated differently.
inline constexpr const char *ButtonHome = QT_TRANSLATE_NOOP("TButtonItem", "Start-Seite");
inline constexpr const char *ButtonInfo = QT_TRANSLATE_NOOP("TButtonItem", "Info-Seite");
inline constexpr const char *ButtonPrint = QT_TRANSLATE_NOOP("TButtonItem", "Drucken");
inline constexpr const char *ButtonExit = QT_TRANSLATE_NOOP("TButtonItem", "Beenden");
// Not among the TreeButtons of the page "Visuelle Darstellung", so its tree shows no entry for it.
inline constexpr const char *ButtonOptions = QT_TRANSLATE_NOOP("TButtonItem", "Optionen");

// --- the page "Erstellen/Export" ---------------------------------------------------
inline constexpr const char *ExportContext = "TLumivoxWizardExportFrame";
// The texts from here on use the export page's own context, so that their translations stay
// independent of equal words on the other pages.
inline constexpr const char *ExportPage = QT_TRANSLATE_NOOP("TLumivoxWizardExportFrame", "Erstellen/Export");
inline constexpr const char *DestinationHeadline = QT_TRANSLATE_NOOP("TLumivoxWizardExportFrame", "Zielordner");
inline constexpr const char *OptionsHeadline = QT_TRANSLATE_NOOP("TLumivoxWizardExportFrame", "Weitere Optionen");
inline constexpr const char *ExportHeadline = QT_TRANSLATE_NOOP("TLumivoxWizardExportFrame", "Exportieren");
inline constexpr const char *CopyPlayer = QT_TRANSLATE_NOOP("TLumivoxWizardExportFrame", "Norvika-Player kopieren");
inline constexpr const char *StartAfterExport =
    QT_TRANSLATE_NOOP("TLumivoxWizardExportFrame", "Menü nach dem Exportieren öffen");
inline constexpr const char *StartExport = QT_TRANSLATE_NOOP("TLumivoxWizardExportFrame", "Starten");

} // namespace lumivox::WizardFormStrings
