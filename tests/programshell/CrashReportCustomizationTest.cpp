/*
 * Checks how the product adapts the crash reporter: Report() fills in the report file, header
 * fields and German texts, and Assistant() sets the captions of the wizards. Most tests on
 * Report() run in a fixture that points the data folder to a temporary one and sets up the core,
 * from which the product's data come. One test does without the fixture to show that the settings
 * then keep their defaults. The settings are also passed on to a real dialog, to see that its
 * widgets take over the texts and that placeholders are filled in.
 */
#include "programshell/CrashReportCustomization.h"

#include "support/TestSupport.h"

#include "core/base/FileTools.h"
#include "core/services/ApplicationInfoImp.h"
#include "platform/crash/CrashAssistant.h"
#include "platform/crash/CrashDialog.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QWizardPage>

#include <gtest/gtest.h>

namespace lumivox::test {
namespace {

using platform::CrashLiveValue;
using platform::CrashReportSettings;
using platform::CrashText;

// Redirects XDG_DATA_HOME, so that the expected report path is known and the user's own data
// folder stays out of the tests.
class CrashReportCustomization : public CoreFixture {
protected:
    void SetUp() override
    {
        previous_ = qgetenv("XDG_DATA_HOME");
        // Set before the base class starts, so that whatever it sets up already sees the temporary
        // folder.
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.path()));
        CoreFixture::SetUp();
    }
    void TearDown() override
    {
        // The reverse order of SetUp: the core goes down while the variable still names the
        // temporary folder.
        CoreFixture::TearDown();
        qputenv("XDG_DATA_HOME", previous_);
    }
    // Lives as long as the fixture object, so the folder is still there during TearDown and is
    // removed afterwards.
    QTemporaryDir dir_;
    QByteArray previous_;
};

TEST_F(CrashReportCustomization, NamesTheReportAfterTheProgramAndAddsTheProductsData)
{
    CrashReportSettings s = CrashReportSettings::defaults();
    Report(s);
    const QString program = QFileInfo(GetProgramFileName()).fileName();
    // Only the file name of the program goes into the report's name: a program at /opt/x/Program
    // would get bugreport_Program.txt.
    EXPECT_EQ(s.bugReportFile, dir_.path() + QStringLiteral("/Velmorin/Lumivox/bugreport_") + program + QStringLiteral(".txt"));
    struct Field {
        const char *name;
        const char *value;
        CrashLiveValue live;
    };
    // The order counts, because the loop below compares by index. The two object counts have an
    // empty value and name a kind of live value instead.
    const Field expected[] = {{"AppVersion", "2.1.03", CrashLiveValue::None},
                              {"AppName", "Velmorin Lumivox", CrashLiveValue::None},
                              {"GDI objects", "", CrashLiveValue::OpenFileDescriptors},
                              {"user objects", "", CrashLiveValue::TopLevelWindows},
                              {"user report", "no", CrashLiveValue::None}};
    // Has to stop the test on a mismatch, as the loop runs over the actual fields and would read
    // past the end of the expected ones.
    ASSERT_EQ(s.headerFields.size(), qsizetype(std::size(expected)));
    for (qsizetype i = 0; i < s.headerFields.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(s.headerFields[i].name, QLatin1String(expected[i].name));
        EXPECT_EQ(s.headerFields[i].value, QString::fromUtf8(expected[i].value));
        EXPECT_EQ(s.headerFields[i].live, expected[i].live);
    }
    // Count stands for the number of texts, so a text added to the enumeration without a place in
    // the list fails here, before the lookups by enumerator.
    ASSERT_EQ(s.texts.size(), int(CrashText::Count));
    // The settings keep placeholders such as %appname% as they are; the name is put in when a
    // dialog is built from them.
    EXPECT_EQ(s.text(CrashText::WindowTitle), QStringLiteral("Fehlerbericht senden: %appname%"));
    EXPECT_EQ(s.text(CrashText::FrozenMessage), QStringLiteral("Die Anwendung scheint eingefroren zu sein."));
    EXPECT_EQ(s.text(CrashText::BrokenModuleMessage), QStringLiteral("Die Datei \"%modname%\" scheint defekt zu sein."));
    EXPECT_EQ(s.text(CrashText::CloseButton), QStringLiteral("Anwendung schließen"));
    EXPECT_EQ(s.text(CrashText::MailBody), QStringLiteral("%bugReport%"));
    EXPECT_EQ(s.text(CrashText::SendFailure), QStringLiteral("Leider konnte der Fehlerbericht nicht gesendet werden."));
}

TEST_F(CrashReportCustomization, KeepsAReportFileGivenWithItsFolder)
{
    CrashReportSettings s = CrashReportSettings::defaults();
    // A path with a folder is kept whole: it is neither moved to the data folder nor given the
    // program's name.
    s.bugReportFile = QStringLiteral("/var/tmp/reports/mine.txt");
    Report(s);
    EXPECT_EQ(s.bugReportFile, QStringLiteral("/var/tmp/reports/mine.txt"));
}

// Deliberately a plain TEST: the fixture would supply the application information whose absence is
// tested here.
TEST(CrashReportCustomizationWithoutInfo, LeavesTheReporterUntouched)
{
    CrashReportSettings s = CrashReportSettings::defaults();
    Report(s); // no factory, no application information
    const CrashReportSettings untouched = CrashReportSettings::defaults();
    EXPECT_EQ(s.bugReportFile, untouched.bugReportFile);
    EXPECT_TRUE(s.headerFields.isEmpty());
    EXPECT_EQ(s.texts, untouched.texts);
}

TEST_F(CrashReportCustomization, TheDialogShowsTheGermanTexts)
{
    CrashReportSettings s = CrashReportSettings::defaults();
    Report(s);
    // The program arguments can stay empty because the report has an AppName field, which gives
    // the title its name.
    platform::CrashDialog d(false, s.texts, QStringLiteral("/tmp/bugreport.txt"),
                            QStringLiteral("--- report ---\nAppName            : Velmorin Lumivox\n"), {});
    const QStringList shown = d.shownTexts();
    // Entries are compared whole, so the ampersands that mark keyboard shortcuts belong to the
    // expected text. The dialog is for a crash, hence no btnContinue in the list.
    for (const char *line : {"title: Fehlerbericht senden: Velmorin Lumivox",
                             "lbMessage: Ein Fehler ist in der Anwendung aufgetreten.", "btnSend: Fehlerbericht senden",
                             "btnSave: Fehlerbericht speichern", "btnShow: Fehlerbericht anzeigen",
                             "btnRestart: Anwendung neu starten", "btnClose: Anwendung schließen", "btnOK: &OK",
                             "btnDetails: &Details"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(line))) << line;
}

TEST(CrashReportAssistant, TheAssistantsAndTheirFormsGetGermanCaptions)
{
    // The name given here tells the assistants apart: the same call to Assistant() yields a
    // different window title for each of the three names tried in this test.
    platform::CrashAssistant send(QStringLiteral("Send Assistant"));
    Assistant(send);
    EXPECT_EQ(send.windowTitle(), QStringLiteral("Fehlerbericht senden"));
    EXPECT_EQ(send.buttonText(QWizard::NextButton), QStringLiteral("Weiter"));
    EXPECT_EQ(send.buttonText(QWizard::CustomButton1), QStringLiteral("Überspringen"));
    EXPECT_EQ(send.buttonText(QWizard::CancelButton), QStringLiteral("Abbrechen"));
    auto *contact = send.findChild<QWizardPage *>(QStringLiteral("ContactForm"));
    ASSERT_TRUE(contact);
    EXPECT_EQ(contact->title(), QStringLiteral("Kontakt-Informationen"));
    // The search starts at the page and not at the wizard, because Label1 exists on both
    // ContactForm and DetailsForm and a search from the wizard could find the wrong one.
    EXPECT_EQ(contact->findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("Ihr Name:"));
    EXPECT_EQ(contact->findChild<QLabel *>(QStringLiteral("Label2"))->text(), QStringLiteral("Ihre E-Mail-Adresse:"));
    EXPECT_EQ(contact->findChild<QCheckBox *>(QStringLiteral("MemCheck"))->text(), QStringLiteral("Einstellungen speichern"));
    auto *details = send.findChild<QWizardPage *>(QStringLiteral("DetailsForm"));
    ASSERT_TRUE(details);
    EXPECT_EQ(details->title(), QStringLiteral("Fehler-Details"));
    EXPECT_EQ(details->findChild<QLabel *>(QStringLiteral("Label1"))->text(),
              QStringLiteral("In welcher Situation trat der Fehler auf?"));

    // For these two only the window title is checked; the buttons and forms are covered by the
    // send assistant above.
    for (const auto &[name, title] : {std::pair{"Save Assistant", "Fehlerbericht speichern"},
                                      std::pair{"Print Assistant", "Fehlerbericht drucken"}}) {
        platform::CrashAssistant a(QString::fromLatin1(name));
        Assistant(a);
        EXPECT_EQ(a.windowTitle(), QString::fromUtf8(title));
    }
}

} // namespace
} // namespace lumivox::test
