/*
 * Drives the start-up language dialog, the language page and the options dialog, and checks the
 * texts they show, the language they leave running and what gets stored. The fixture rebuilds
 * process-wide state for each test: the Localizer, the language access, the language page unit and
 * a hook that takes the place of message boxes. A switch goes through the language access or a
 * combo box. Tests that look at open windows then run the event loop before reading their texts,
 * so that posted updates have arrived. Languages appear either as full Windows ids (1031 German,
 * 1033 English) or as a bare primary id (7 German).
 */
#include "core/language/LanguageAccess.h"
#include "core/language/LanguageProperties.h"
#include "core/services/ApplicationInfoInt.h"
#include "core/settings/ProgramProperties.h"
#include "platform/Registry.h"
#include "platform/Localizer.h"
#include "ui/dialogs/LanguagePropertyEditorFrame.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/dialogs/MessageDlg.h"
#include "ui/dialogs/ProgramOptions.h"
#include "ui/shell/QtTranslations.h"
#include "ui/dialogs/StartLanguageSelectionForm.h"
#include "ui/dialogs/TempPropertyEditorFrame.h"
#include "ui/dialogs/PropertiesListFrame.h"

#include "support/SettingsFixture.h"
#include "support/LanguageSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace lumivox;
using namespace lumivox::test;
using platform::Localizer;

namespace {

// The core and the toolkit's language page unit, with the program's real
// compiled translations as the installed languages.
class LanguageSelection : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        // The Localizer is a single shared instance, so whatever an earlier test left in it goes
        // first. Program name and folder must both be set before the installed languages are asked
        // for, since the files are named after the program.
        Localizer::instance().Reset();
        Localizer::instance().SetProgramName(QStringLiteral("LumivoxWizard"));
        Localizer::instance().SetLanguageFolder(QStringLiteral(LUMIVOX_LANGUAGE_DIR));
        // Later tests count on exactly these two languages, for example when they expect two combo
        // entries. A fatal failure here makes googletest skip the test body instead of reporting
        // many follow-on errors.
        ASSERT_EQ(Localizer::instance().InstalledLanguages(), (std::vector<platform::LocaleId>{1031, 1033}))
            << "the build puts LumivoxWizard.DEU.lng and LumivoxWizard.ENU.lng into " LUMIVOX_LANGUAGE_DIR;
        SetLanguageAccess(make<TLanguageAccess>(QStringLiteral(LUMIVOX_LANGUAGE_DIR), QString()));
        LanguagePropertyEditorFrameUnit().initialize();
        // Keeps message boxes from blocking the run: each request is answered with OK at once and
        // its text kept for the test to compare.
        SetMessageBoxHook([this](const MessageBoxRequest &r) {
            boxes << r.text;
            return int(IDOK);
        });
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it has to go before the fixture is destroyed.
        SetMessageBoxHook({});
        LanguagePropertyEditorFrameUnit().finalize();
        Localizer::instance().Reset();
        // Delivers events still queued from a language switch while the language access is still
        // in place; it is cleared only afterwards.
        QApplication::processEvents();
        SetLanguageAccess({});
        SetLanguageInfo({});
        SettingsFixture::TearDown();
    }
    // Finds an entry by the language id in its item data, not by its text, which changes with the
    // dialog's language. The match is exact, so 7 does not find an entry stored as 1031. Returns
    // -1 when nothing matches. Being static, it can also be called from lambdas that capture
    // nothing.
    static int indexOf(QComboBox *combo, int language)
    {
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemData(i).toInt() == language) return i;
        return -1;
    }
    // Texts of the boxes the hook has answered, in order. Googletest creates a new fixture for
    // each test, so the list starts empty.
    QStringList boxes;
};

} // namespace

TEST_F(LanguageSelection, StartDialogSpeaksTheSelectedLanguage)
{
    TStartLanguageSelectionForm form;
    // 7 is German without a country: 1031 is 0x407, and its low ten bits are 7. The dialog has to
    // match it to the installed German entry, as the current text below shows.
    form.SelectedLanguage = 7;
    // A child widget reports itself visible only once its window is shown, so the visibility
    // checks below need this call first.
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Velmorin Lumivox"));
    EXPECT_EQ(form.WelcomeLabel->text(),
              QStringLiteral("Bitte wählen Sie die Sprache aus, in der Sie Velmorin Lumivox benutzen möchten."));
    EXPECT_EQ(form.DontShowAtStartUpCheck->text(), QStringLiteral("Beim nächsten Start nicht mehr anzeigen"));
    ASSERT_EQ(form.LanguageComboBox->count(), 2);
    EXPECT_EQ(form.LanguageComboBox->currentText(), QStringLiteral("Deutsch / German"));
    EXPECT_FALSE(form.HomepageURL->isVisible()) << "no download address, no link";
    EXPECT_FALSE(form.DownloadInfoLabel->isVisible());

    // The combo box signals the change synchronously, so the new texts can be read without running
    // the event loop.
    form.LanguageComboBox->setCurrentIndex(indexOf(form.LanguageComboBox, 1033));
    EXPECT_EQ(form.SelectedLanguage, 1033);
    EXPECT_EQ(form.WelcomeLabel->text(), QStringLiteral("Please select the language you like to use with Velmorin Lumivox."));
    EXPECT_EQ(form.DontShowAtStartUpCheck->text(), QStringLiteral("Don't show at next start up"));
    // The label's text follows the language even though the label is hidden here.
    EXPECT_EQ(form.DownloadInfoLabel->text(),
              QStringLiteral("Don't find your language? More languages are available for free download at our Homepage"));

    // The table by language; others speak English.
    struct Case {
        int language;
        const char *checkBox;
    };
    const Case cases[] = {{10, "No mostrar en la próxima puesta en marcha"},
                          {12, "Ne pas indiquer lors du prochain démarrage"},
                          {16, "Non mostrare al prossimo avvio"},
                          {1038, "Következő indításkor nem mutatni"},
                          {2070, "Na próxima vez não mostrar mais"},
                          {1031, "Beim nächsten Start nicht mehr anzeigen"},
                          {1043, "Don't show at next start up"}};
    // Sets the language directly, without the combo box, so languages with no installed file can
    // be looked up too. Bare ids (10, 12, 16) and full ids (1038, 2070, 1031) must both find their
    // row; 1043 has none and gets the English text.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        form.SelectedLanguage = c.language;
        EXPECT_EQ(form.LanguageText(4), QString::fromUtf8(c.checkBox));
    }
}

TEST_F(LanguageSelection, StartDialogReturnsWhetherTheLanguageChanged)
{
    struct Case {
        bool chooseEnglish;
        bool tickDontShow;
        int expectedLanguage;
        bool expectedChange;
        bool expectedShowAtStart;
    };
    // The return value speaks of the language alone. Row one goes from 7 to 1033 and returns true;
    // row two only ticks the box, so it returns false although the show-at-start flag changes.
    const Case cases[] = {{true, false, 1033, true, true}, {false, true, 7, false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.chooseEnglish);
        // The call below blocks in the dialog's own event loop, so the clicks are queued
        // beforehand and run once that loop starts. The captured row is still alive then, because
        // the call returns only after the dialog closes.
        QTimer::singleShot(0, [&] {
            auto *form = qobject_cast<TStartLanguageSelectionForm *>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            if (c.chooseEnglish) form->LanguageComboBox->setCurrentIndex(indexOf(form->LanguageComboBox, 1033));
            if (c.tickDontShow) form->DontShowAtStartUpCheck->setChecked(true);
            form->Button1->click();
        });
        // Starts at a value neither row expects. Row two thus proves that the language is written
        // back as 7 even when nothing changed.
        std::int32_t language = 0;
        bool showAtStart = true;
        TLanguageSet extra;
        extra.set(0);
        EXPECT_EQ(TStartLanguageSelectionForm::ShowStartLanguageSelection(7, QString(), language, showAtStart, extra),
                  c.expectedChange);
        EXPECT_EQ(language, c.expectedLanguage);
        EXPECT_EQ(showAtStart, c.expectedShowAtStart);
    }
}

TEST_F(LanguageSelection, LanguagesNotInstalledOfferTheDownload)
{
    TStartLanguageSelectionForm form;
    form.DownloadURL = QStringLiteral("http://www.velmorin.de/languages");
    form.ExtraLanguages.set(2); // French
    form.ExtraLanguages.set(3); // German, installed already
    QStringList asked, opened;
    bool answer = false;
    // Reads the answer by reference at the time of the question, so the test can turn a refusal
    // into a consent later on.
    form.AskDownload = [&](const QString &q) {
        asked << q;
        return answer;
    };
    // Records the address instead of opening a browser.
    form.OpenDownload = [&](const QString &url) { opened << url; };
    form.SelectedLanguage = 1031;
    form.show();
    EXPECT_TRUE(form.HomepageURL->isVisible());
    // Two installed languages plus French make three; the German bit adds no entry.
    ASSERT_EQ(form.LanguageComboBox->count(), 3) << "German is not offered twice";
    const int french = indexOf(form.LanguageComboBox, 12);
    ASSERT_GE(french, 0);
    // The suffix is in the dialog's current language, German, while the question below is already
    // in French, the language just picked.
    EXPECT_EQ(form.LanguageComboBox->itemText(french), QStringLiteral("Français / French (nicht installiert)"));

    form.LanguageComboBox->setCurrentIndex(french);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], QStringLiteral("La langue choisie n´est pas encore installée. Souhaitez-vous télécharger les "
                                       "fichiers langues à partir de notre site internet ?"));
    EXPECT_TRUE(opened.isEmpty());
    // Declined: OK asks again; accepted: the address opens and OK asks no more.
    answer = true;
    form.Button1->click();
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(opened, QStringList{form.DownloadURL});
    // Calls the offer directly after the consent: the count stays at 2, so an accepted download is
    // not offered again.
    form.OfferDownload();
    EXPECT_EQ(asked.size(), 2);
    form.LanguageComboBox->setCurrentIndex(indexOf(form.LanguageComboBox, 1033));
    EXPECT_EQ(asked.size(), 2) << "an installed language asks nothing";
}

TEST_F(LanguageSelection, SwitchingToEnglishRetranslatesOpenWindows)
{
    // Both windows exist before the switch, so their texts can change only by retranslation, not
    // by being built anew.
    TProgramOptionsForm options;
    TTempPropertyEditorFrame temp;
    options.show();
    temp.show();
    EXPECT_EQ(temp.Label2->text(), QStringLiteral("Temporäres Verzeichnis:"));
    EXPECT_EQ(options.windowTitle(), QStringLiteral("Programm-Einstellungen"));

    TLanguageProperties props;
    TLanguagePropertyEditorFrame page;
    page.SetProperties(&props);
    page.show();
    EXPECT_EQ(TLanguagePropertyEditorFrame::GetCaption(), QStringLiteral("Sprache"));
    ASSERT_EQ(page.LanguageComboBox->count(), 2);
    EXPECT_EQ(page.LanguageComboBox->currentText(), QStringLiteral("Deutsch / German"));
    EXPECT_FALSE(page.MoreLanguagesPanel->isVisible());

    // Choosing a language on the page switches at once.
    page.LanguageComboBox->setCurrentIndex(indexOf(page.LanguageComboBox, 1033));
    // Qt posts language change events to the windows; without this the checks below could still
    // read the old texts.
    QApplication::processEvents();
    EXPECT_EQ(props.Language, 1033);
    EXPECT_EQ(GetLanguageAccess()->GetCurrentLocale(), 1033u);
    // One switch gives exactly one notice, and it is already in the new language.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], QStringLiteral("To complete the change, please restart the application."));
    EXPECT_EQ(temp.Label2->text(), QStringLiteral("Temporary folder:"));
    EXPECT_EQ(temp.WinTempCheck->text(), QStringLiteral("Use the system's temporary folder"));
    EXPECT_EQ(options.windowTitle(), QStringLiteral("Program settings"));
    EXPECT_EQ(options.BitBtn2->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(TLanguagePropertyEditorFrame::GetCaption(), QStringLiteral("Language"));
    EXPECT_EQ(page.lblSprache->text(), QStringLiteral("Language"));
    EXPECT_EQ(page.LanguageComboBox->currentText(), QStringLiteral("English / English"));

    // And back.
    GetLanguageAccess()->SwitchLanguage(7);
    QApplication::processEvents();
    EXPECT_EQ(temp.Label2->text(), QStringLiteral("Temporäres Verzeichnis:"));
    EXPECT_EQ(options.windowTitle(), QStringLiteral("Programm-Einstellungen"));
}

// Qt's German texts installed at the program's start give way to the
// language switched to, and come back with German.
TEST_F(LanguageSelection, QtOwnTextsFollowTheSwitch)
{
    // Builds a new box on each call, since the button takes its text from the translation in force
    // at creation. The mnemonic marker is removed so that only the word is compared.
    auto cancel = [] {
        const std::unique_ptr<QMessageBox> box = CreateMessageDialog(QStringLiteral("?"), mtConfirmation, mbOK | mbCancel);
        return box->button(QMessageBox::Cancel)->text().remove(QLatin1Char('&'));
    };
    ASSERT_TRUE(InstallQtTranslations());
    EXPECT_EQ(cancel(), QStringLiteral("Abbrechen"));

    GetLanguageAccess()->SwitchLanguage(1033);
    QApplication::processEvents();
    ASSERT_EQ(GetLanguageAccess()->GetCurrentLocale(), 1033u);
    EXPECT_EQ(cancel(), QStringLiteral("Cancel"));
    // A default-constructed QLocale shows the application's default locale, so number and date
    // formats must follow the switch as well.
    EXPECT_EQ(QLocale().language(), QLocale::English);

    GetLanguageAccess()->SwitchLanguage(1031);
    QApplication::processEvents();
    ASSERT_EQ(GetLanguageAccess()->GetCurrentLocale(), 1031u);
    EXPECT_EQ(cancel(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(QLocale().language(), QLocale::German);
}

TEST_F(LanguageSelection, PageOfferedOnlyWithSeveralLanguages)
{
    TLanguageProperties props;
    // Asks for the page classes anew on each call, so the same properties object can be checked
    // before and after the folder changes.
    auto frameNames = [&] {
        QStringList names;
        for (const TPropertyEditorFrameClass *c : props.GetEditorFrameClasses()) names << c->GetCaption();
        return names;
    };
    EXPECT_EQ(frameNames(), QStringList{QStringLiteral("Sprache")});

    QTemporaryDir one;
    QFile::copy(QStringLiteral(LUMIVOX_LANGUAGE_DIR "/LumivoxWizard.DEU.lng"), one.path() + QStringLiteral("/LumivoxWizard.DEU.lng"));
    // Only the German file is in this folder, so the list drops from one page to none.
    Localizer::instance().SetLanguageFolder(one.path());
    EXPECT_TRUE(frameNames().isEmpty()) << "one installed language: no page";
}

// The options dialog's tree and headline follow a switch on its language
// page; Cancel (or Escape) takes the running language back and stores
// nothing; OK keeps it and stores it under the key the start reads.
TEST_F(LanguageSelection, OptionsDialogFollowsTheSwitchAndCancelTakesItBack)
{
    // Ties the temporary folder page's unit to the scope, so it is finalized even when an ASSERT
    // leaves the test early. Declared first, it outlives the dialogs below.
    struct UnitScope {
        UnitScope() { TempPropertyEditorFrameUnit().initialize(); }
        ~UnitScope() { TempPropertyEditorFrameUnit().finalize(); }
    } tempPage;
    // Turns the tree into one line per category, its caption followed by its pages, so a single
    // comparison catches wrong texts, missing pages and a changed order.
    auto outline = [](TProgramOptionsForm &options) {
        QStringList out;
        QTreeWidget *tree = options.Frame->Tree;
        for (int n = 0; n < tree->topLevelItemCount(); ++n) {
            QString line = tree->topLevelItem(n)->text(0) + QLatin1Char(':');
            for (int p = 0; p < tree->topLevelItem(n)->childCount(); ++p)
                line += QLatin1Char(' ') + tree->topLevelItem(n)->child(p)->text(0);
            out << line;
        }
        return out;
    };
    // Needs the language page to be the current one, so SelectPage comes first. The page stays
    // current across a switch, which is why several calls can follow one selection.
    auto choose = [](TProgramOptionsForm &options, int language) {
        auto *page = dynamic_cast<TLanguagePropertyEditorFrame *>(options.Frame->Page());
        ASSERT_NE(page, nullptr);
        page->LanguageComboBox->setCurrentIndex(indexOf(page->LanguageComboBox, language));
        QApplication::processEvents();
    };
    auto stored = [] { return storedLanguageSetting(GetStartPropertiesKey()); };
    const QStringList german{QStringLiteral("Grundeinstellungen: Temporäres Verzeichnis Sprache")};
    const QStringList english{QStringLiteral("Basic settings: Temporary folder Language")};
    {
        TProgramOptionsForm options;
        options.show();
        EXPECT_EQ(outline(options), german);
        // The category node names itself in the headline.
        options.Frame->Tree->setCurrentItem(options.Frame->Tree->topLevelItem(0));
        EXPECT_EQ(options.Frame->OptionsFrameCaption->text(), QStringLiteral("Grundeinstellungen"));
        ASSERT_TRUE(options.Frame->SelectPage(&TLanguagePropertyEditorFrame::staticFrameClass()));
        choose(options, 1033);
        EXPECT_EQ(outline(options), english);
        EXPECT_EQ(options.Frame->OptionsFrameCaption->text(), QStringLiteral("Language"));
        choose(options, 1031);
        EXPECT_EQ(outline(options), german);
        EXPECT_EQ(options.Frame->OptionsFrameCaption->text(), QStringLiteral("Sprache"));
        // Leaves English running, so that Cancel has a switch to take back.
        choose(options, 1033);
        options.BitBtn2->click();
        QApplication::processEvents();
        EXPECT_EQ(options.result(), QDialog::Rejected);
        EXPECT_EQ(options.windowTitle(), QStringLiteral("Programm-Einstellungen")) << "German again";
    }
    EXPECT_EQ(Localizer::instance().CurrentLocale(), 1031u);
    // The property holds the bare id 7 again while the Localizer reports 1031; both mean German.
    EXPECT_EQ(GetLanguageProperties()->Language, 7);
    // 0 is what the helper gives when no language has been stored.
    EXPECT_EQ(stored(), 0);
    {
        TProgramOptionsForm options;
        options.show();
        ASSERT_TRUE(options.Frame->SelectPage(&TLanguagePropertyEditorFrame::staticFrameClass()));
        choose(options, 1033);
        // QDialog treats Escape as a rejection, so this must end like the Cancel button.
        QTest::keyClick(&options, Qt::Key_Escape);
    }
    EXPECT_EQ(Localizer::instance().CurrentLocale(), 1031u);
    {
        TProgramOptionsForm options;
        options.show();
        ASSERT_TRUE(options.Frame->SelectPage(&TLanguagePropertyEditorFrame::staticFrameClass()));
        choose(options, 1033);
        options.BitBtn1->click();
        EXPECT_EQ(options.result(), QDialog::Accepted);
    }
    // After OK the running language, the properties and the stored setting must all agree on 1033.
    EXPECT_EQ(Localizer::instance().CurrentLocale(), 1033u);
    EXPECT_EQ(GetLanguageProperties()->Language, 1033);
    EXPECT_EQ(stored(), 1033);
}
