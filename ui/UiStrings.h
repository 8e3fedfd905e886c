#pragma once

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

// The string table of the graphics and GUI toolkit. Every German text that
// the toolkit shows or raises stands here once.
namespace lumivox::UiStrings {

inline constexpr const char *SpinEditRange = QT_TRANSLATE_NOOP("UiStrings", "Der einzugebende Wert muß zwischen %d und %d liegen.");
inline constexpr const char *WorkingPleaseWait = QT_TRANSLATE_NOOP("UiStrings", "Bitte warten...");

} // namespace lumivox::UiStrings

// Message dialogs and the don't-show-again dialog.
namespace lumivox::UiStrings {
inline constexpr const char *MsgDlgWarning = QT_TRANSLATE_NOOP("UiStrings", "Warnung");
inline constexpr const char *MsgDlgError = QT_TRANSLATE_NOOP("UiStrings", "Fehler");
inline constexpr const char *MsgDlgInformation = QT_TRANSLATE_NOOP("UiStrings", "Information");
inline constexpr const char *MsgDlgConfirm = QT_TRANSLATE_NOOP("UiStrings", "Bestätigen");
inline constexpr const char *MsgDlgAll = QT_TRANSLATE_NOOP("UiStrings", "&Alle");
inline constexpr const char *DontShowAgain = QT_TRANSLATE_NOOP("UiStrings", "&Diesen Dialog nicht mehr anzeigen");
} // namespace lumivox::UiStrings

namespace lumivox::UiStrings {
// Image lists: an image index outside the list.
inline constexpr const char *ImageListIndexError = QT_TRANSLATE_NOOP("UiStrings", "Ungültiger Index in der Bildliste (%1)");
} // namespace lumivox::UiStrings

// The error summary dialog and its error tree.
namespace lumivox::UiStrings {
inline constexpr const char *ErrorSummaryCaption = "Zusammenfassung";
inline constexpr const char *ErrorGroupCritical = "Kritische Fehler:";
inline constexpr const char *ErrorGroupWarnings = "Warnungen:";
inline constexpr const char *ErrorGroupHints = "Hinweise:";
inline constexpr const char *ErrorCodeHint = "Fehlercode:";
inline constexpr const char *ErrorColumnError = "Fehler";
inline constexpr const char *ErrorColumnInformation = "Informationen";
inline constexpr const char *ErrorCopyAll = "Alle Fehler kopieren";
inline constexpr const char *ErrorCopySelected = "Markierte Fehler Kopieren";
inline constexpr const char *ErrorSummaryFailure = "Der Vorgang konnte nicht erfolgreich abgeschlossen werden.";
inline constexpr const char *ErrorSummaryWarnings =
    "Der Vorgang wurde mit Warnungen abgeschlossen. Bitte überprüfen Sie die Warnungen.";
inline constexpr const char *ErrorSummaryHints =
    "Der Vorgang wurde erfolgreich abgeschlossen. Bitte beachten Sie die Hinweise.";
inline constexpr const char *ErrorSummarySuccess = "Der Vorgang wurde erfolgreich abgeschlossen.";
} // namespace lumivox::UiStrings

// Web browser, HTML dialogs and the online update check.
namespace lumivox::UiStrings {
inline constexpr const char *HTMLDialogNoUpdateInfo =
    "Es ist z.Zt. kein Update verfügbar, aber wir haben diese Neuigkeiten für Sie:";
inline constexpr const char *HTMLDialogDontShowAgain = "Diesen Dialog in Zukunft nicht mehr anzeigen";
inline constexpr const char *HTMLDialogClose = "&Schließen";
inline constexpr const char *WebPageDialogClose = "Schließen";
inline constexpr const char *WebPageDialogDontShowAgain = "nicht mehr anzeigen";
inline constexpr const char *WebPageDialogKeyCaption = "Webseitendialog";

inline constexpr const char *UpdateNoAnswer = "Keine Antwort vom Server erhalten.";
inline constexpr const char *UpdateAnswerUnreadable =
    "Antwort vom Server kann nicht ausgewertet werden:\r\nProblemdetails: %1";
inline constexpr const char *UpdateServerErrorDetails = "Es ist ein Serverfehler aufgetreten:\r\nProblemdetails: %1";
inline constexpr const char *UpdateProtocolError = "Es ist ein Serverfehler aufgetreten.";
inline constexpr const char *UpdateSocketError =
    "Netzwerkfehler. Es kann keine Verbindung zum Server hergestellt werden.";
inline constexpr const char *UpdateConnectionClosed = "Die Verbindung ist abgebrochen.";
inline constexpr const char *UpdateUnknownError = "Es ist ein unbekannter Fehler aufgetreten.";
inline constexpr const char *UpdateTryLater = "Bitte probieren Sie es später nocheinmal.";
inline constexpr const char *UpdateDetailsStyle = "<style textcolor=\"#FF0000\">";
inline constexpr const char *UpdateDetailsLabel = "Problemdetails:";
inline constexpr const char *UpdateManualDownload = "Bitte tätigen Sie einen manuellen Download aus Ihrem Kundenbereich.";
inline constexpr const char *UpdateNoNewerVersion = "Es ist z.Zt. keine neuere Version von \"%1\" vorhanden.";

inline constexpr const char *AutoUpdatePageCaption = "Autom. Update";
inline constexpr const char *AutoUpdateGroup = " Automatische Updateprüfung: ";
inline constexpr const char *AutoUpdateExplanation =
    "Die automatische Updateprüfung prüft in regelmäßigen Abständen, ob neue Versionen der Software im Internet "
    "zum Download bereit stehen. Wenn es Updates gibt, werden Sie benachrichtigt.";
inline constexpr const char *AutoUpdateEnable = "Automatische Updateprüfung aktivieren";
inline constexpr const char *AutoUpdateEvery = "Updateprüfung alle:";
inline constexpr const char *AutoUpdateDays = "Tage";

inline constexpr const char *UpdateOnlineCaption = "Produkt aktualisieren";
inline constexpr const char *UpdateOnlineHint = "Öffnet eine Webseite zum Downloaden von Produktaktualisierungen";
inline constexpr const char *BuyPluginsCaption = "Zusätzliche Plug-ins ...";
inline constexpr const char *BuyPluginsHint = "Ruft eine Webseite auf, wo es Plug-ins für diese Anwendung gibt";
} // namespace lumivox::UiStrings

namespace lumivox::UiStrings {
// Names of keys and modifiers in shortcut texts (menus, actions).
inline constexpr const char *KeyBackspace = QT_TRANSLATE_NOOP("UiStrings", "Rück");
inline constexpr const char *KeyTab = QT_TRANSLATE_NOOP("UiStrings", "Tab");
inline constexpr const char *KeyEnter = QT_TRANSLATE_NOOP("UiStrings", "Eingabe");
inline constexpr const char *KeyEscape = QT_TRANSLATE_NOOP("UiStrings", "Esc");
inline constexpr const char *KeySpace = QT_TRANSLATE_NOOP("UiStrings", "Leertaste");
inline constexpr const char *KeyPageUp = QT_TRANSLATE_NOOP("UiStrings", "BildAuf");
inline constexpr const char *KeyPageDown = QT_TRANSLATE_NOOP("UiStrings", "BildAb");
inline constexpr const char *KeyEnd = QT_TRANSLATE_NOOP("UiStrings", "Ende");
inline constexpr const char *KeyHome = QT_TRANSLATE_NOOP("UiStrings", "Pos1");
inline constexpr const char *KeyLeft = QT_TRANSLATE_NOOP("UiStrings", "Links");
inline constexpr const char *KeyUp = QT_TRANSLATE_NOOP("UiStrings", "Auf");
inline constexpr const char *KeyRight = QT_TRANSLATE_NOOP("UiStrings", "Rechts");
inline constexpr const char *KeyDown = QT_TRANSLATE_NOOP("UiStrings", "Nach unten");
inline constexpr const char *KeyInsert = QT_TRANSLATE_NOOP("UiStrings", "Einfg");
inline constexpr const char *KeyDelete = QT_TRANSLATE_NOOP("UiStrings", "Entf");
inline constexpr const char *ModifierShift = QT_TRANSLATE_NOOP("UiStrings", "Umsch+");
inline constexpr const char *ModifierCtrl = QT_TRANSLATE_NOOP("UiStrings", "Strg+");
inline constexpr const char *ModifierAlt = QT_TRANSLATE_NOOP("UiStrings", "Alt+");
} // namespace lumivox::UiStrings

namespace lumivox::UiStrings {
// The resolution chooser.
inline constexpr const char *ResolutionCustom = QT_TRANSLATE_NOOP("UiStrings", "Eigene Auflösung:");
inline constexpr const char *ResolutionWidth = QT_TRANSLATE_NOOP("UiStrings", "Breite:");
inline constexpr const char *ResolutionHeight = QT_TRANSLATE_NOOP("UiStrings", "Höhe:");
inline constexpr const char *ResolutionFullScreen = QT_TRANSLATE_NOOP("UiStrings", "Vollbild");
} // namespace lumivox::UiStrings

// Folder chooser.
namespace lumivox::UiStrings {
inline constexpr const char *SelectDirectory = QT_TRANSLATE_NOOP("UiStrings", "Verzeichnis auswählen");
inline constexpr const char *SelectDirectoryEllipsis = QT_TRANSLATE_NOOP("UiStrings", "Verzeichnis auswählen ...");
inline constexpr const char *DirectoryLabel = QT_TRANSLATE_NOOP("UiStrings", "&Verzeichnis:");
inline constexpr const char *ButtonOK = QT_TRANSLATE_NOOP("UiStrings", "OK");
inline constexpr const char *ButtonCancel = QT_TRANSLATE_NOOP("UiStrings", "Abbrechen");
inline constexpr const char *ButtonHelp = QT_TRANSLATE_NOOP("UiStrings", "&Hilfe");
inline constexpr const char *DirectoryMissingCreate = QT_TRANSLATE_NOOP("UiStrings", "Das Verzeichnis \"%s\" ist nicht vorhanden. Soll es erstellt werden?");
inline constexpr const char *DirectoryCannotCreate = QT_TRANSLATE_NOOP("UiStrings", "Das Verzeichnis \"%s\" kann nicht erstellt werden.");
} // namespace lumivox::UiStrings

// Options dialog, settings list frame and about box.
namespace lumivox::UiStrings {
inline constexpr const char *ProgramOptionsCaption = QT_TRANSLATE_NOOP("UiStrings", "Programm-Einstellungen");
inline constexpr const char *OptionsFrameCaptionDefault = QT_TRANSLATE_NOOP("UiStrings", "Einstellungen");
inline constexpr const char *AboutCaption = QT_TRANSLATE_NOOP("UiStrings", "Info über ...");
inline constexpr const char *AboutVersion = QT_TRANSLATE_NOOP("UiStrings", "Version %s");
} // namespace lumivox::UiStrings

// The temporary-folder settings page.
namespace lumivox::UiStrings {
inline constexpr const char *TempPageCaption = QT_TRANSLATE_NOOP("UiStrings", "Temporäres Verzeichnis");
inline constexpr const char *TempGroupCaption = QT_TRANSLATE_NOOP("UiStrings", " Temporäres Verzeichnis: ");
inline constexpr const char *TempExplanation =
    QT_TRANSLATE_NOOP("UiStrings", "Wann immer die Anwendung kurzzeitig Speicherplatz auf der Festplatte benötigt, wird ein temporäres "
    "Verzeichnis benötigt. Das ist standardmäßig das Temp-Verzeichnis im Windows-Ordner. Bei bestimmten "
    "Arbeitsschritten kann u.U. recht viel Speicher belegt werden. Sollte das Windows-Temp-Verzeichnis nicht "
    "genügend Speicherplatz bieten, können Sie hier ein anderes Verzeichnis angeben.");
inline constexpr const char *TempUseSystemFolder = QT_TRANSLATE_NOOP("UiStrings", "Windows-Temp-Verzeichnis verwenden");
inline constexpr const char *TempDirLabel = QT_TRANSLATE_NOOP("UiStrings", "Temporäres Verzeichnis:");
inline constexpr const char *TempDirDialogTitle = QT_TRANSLATE_NOOP("UiStrings", "Temporäres Verzeichnis wählen");
inline constexpr const char *TempDirInvalid =
    QT_TRANSLATE_NOOP("UiStrings", "Geben Sie bitte ein gültiges Temp-Verzeichnis an oder verwenden Sie das Windows-Temp-Verzeichnis.");
} // namespace lumivox::UiStrings

// The language settings page.
namespace lumivox::UiStrings {
inline constexpr const char *LanguageCaption = QT_TRANSLATE_NOOP("UiStrings", "Sprache");
inline constexpr const char *LanguageGroupCaption = QT_TRANSLATE_NOOP("UiStrings", " Sprache: ");
inline constexpr const char *LanguageLabel = QT_TRANSLATE_NOOP("UiStrings", "Sprache:");
inline constexpr const char *LanguageChangeInfo =
    QT_TRANSLATE_NOOP("UiStrings", "Wählen Sie die Sprache der Benutzeroberfläche aus. Die Spracheinstellung wirkt sich auch auf den "
    "Norvika-Player aus, wenn Sie Norvika-CDs mit dem CD-Assistenten erstellen.");
inline constexpr const char *MoreLanguagesInfo =
    QT_TRANSLATE_NOOP("UiStrings", "Ist Ihre Sprache nicht vorhanden? Evtl. gibt es schon weitere Sprachen auf unserer Homepage zum "
    "kostenlosen Download.");
inline constexpr const char *DownloadMoreLanguages = QT_TRANSLATE_NOOP("UiStrings", "Download more Languages");
} // namespace lumivox::UiStrings

// The first-start language dialog speaks the language being chosen: its
// texts per language (welcome with %s for the product, download hint, link
// text, check box, "not installed" marker, download question). They are
// shown as they stand and are not part of the program's translations.
namespace lumivox::UiStrings {
struct StartLanguageTexts {
    unsigned language;
    const char *texts[6];
};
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

// Texts are German source strings of Qt's translation system, context
// "UiStrings"; Translate gives one in the program's current language.
namespace lumivox::UiStrings {
inline constexpr const char *Context = "UiStrings";
inline QString Translate(const char *text) { return QCoreApplication::translate(Context, text); }
} // namespace lumivox::UiStrings

namespace lumivox::UiStrings {
// The main window of the authoring program.
inline constexpr const char *MainFormInfoButton = "Info über...";
inline constexpr const char *MainFormHelpButton = "Hilfe";
inline constexpr const char *MainFormOptionsButton = "Optionen";
inline constexpr const char *MainFormUpdateButton = "Update";
// Window caption: company, product, version.
inline constexpr const char *MainFormCaption = "%1 %2 %3";
inline constexpr const char *UpgradePageCaption = "Neue Version verfügbar";
inline constexpr const char *UpdateInfoHeader = "Update-Info";
inline constexpr const char *UpdateInfoText = "\r\nEs ist eine neuere Version von \"%1\" vorhanden.";
} // namespace lumivox::UiStrings
