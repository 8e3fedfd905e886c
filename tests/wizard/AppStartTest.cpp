// The start object of the authoring program: stored settings from the
// machine's hive and then the user's, the language choice (first-start
// dialog, the switch "l") stored at once, and the order of its steps.
#include "support/FileHelpers.h"
#include "support/LanguageSettings.h"
#include "support/SettingsFixture.h"

#include "core/base/ParameterParser.h"
#include "core/language/LanguageAccess.h"
#include "core/language/LanguageFiles.h"
#include "core/language/LanguageProperties.h"
#include "core/object/AfterInitialization.h"
#include "core/services/DirManagerInt.h"
#include "core/settings/ProgramProperties.h"
#include "platform/Localizer.h"
#include "platform/Registry.h"
#include "programshell/WizardStrings.h"
#include "ui/shell/RegisterBaseInterfaces.h"
#include "ui/dialogs/StartLanguageSelectionForm.h"
#include "ui/UiUnits.h"
#include "wizard/AppStart.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace lumivox::test {
namespace {

using platform::Localizer;

// Records the steps of the start that the tests look at.
class TRecordingAppStart : public TAppStart {
public:
    QStringList *steps = nullptr;
    // The program's folder when set (else the test program's).
    QString programFolder;
    void ShowLogo() override { *steps << QStringLiteral("logo"); }
    void GetProgramFolder(QString &folder) override
    {
        if (programFolder.isEmpty())
            TAppStart::GetProgramFolder(folder);
        else
            folder = programFolder;
    }
    void SetupLanguage() override
    {
        *steps << QStringLiteral("language");
        TAppStart::SetupLanguage();
    }
};

// A language policy with a preset language.
class TPresetLanguageInfo : public Implements<TInterfaceImp, ILanguageInfo> {
public:
    explicit TPresetLanguageInfo(std::int32_t preset) : preset_(preset) {}
    std::int32_t GetPresetLanguage() override { return preset_; }
    bool CanChangeLanguage() override { return true; }
    QString GetLanguagePrompt() override { return {}; }
    QString GetLanguageDownloadURL() override { return {}; }
    QString GetLanguageDLLFolder() override { return QStringLiteral("Velmorin/Lumivox/LangDLL/"); }
    bool ShowMoreLanguages() override { return true; }

private:
    std::int32_t preset_;
};

// What the first-start dialog showed, and the answer given to it.
struct DialogVisit {
    bool shown = false;
    bool dontShowTicked = false;
    QString caption;
    QString offered; // the language selected when the dialog came up
    QString welcome;
};

class AppStart : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        dataHome_ = std::make_unique<EnvScope>("XDG_DATA_HOME", QFile::encodeName(systemTemp() + "/data"));
        ui_.append(uiUnits());
        ui_.append({&BaseInterfacesUnit(), 1});
        ui_.initialize();
        // The data folder with the program's compiled translations.
        home_ = systemTemp() + QStringLiteral("/home/");
        ASSERT_TRUE(QDir().mkpath(home_ + QStringLiteral("Lang")));
        for (const char *abbr : {"DEU", "ENU"}) {
            const QString name = QStringLiteral("LumivoxWizard.%1.lng").arg(QLatin1String(abbr));
            ASSERT_TRUE(QFile::copy(QStringLiteral(LUMIVOX_LANGUAGE_DIR "/") + name, home_ + QStringLiteral("Lang/") + name));
        }
        GetDirManager()->SetDir(QStringLiteral("HomeDir"), home_, 0);
        resetLocalizer();
        key_ = GetApplicationInfo()->GetRegistryKey() + QStringLiteral("ProgProperties");
    }
    void TearDown() override
    {
        Localizer::instance().Reset();
        QApplication::processEvents();
        SetLanguageAccess({});
        SetLanguageInfo({});
        ui_.finalize();
        dataHome_.reset();
        SettingsFixture::TearDown();
    }

    // The localizer as a new process finds it, for the program's files.
    static void resetLocalizer()
    {
        Localizer::instance().Reset();
        Localizer::instance().SetProgramName(QStringLiteral("LumivoxWizard"));
    }

    // Stores language settings under the start's key of a hive.
    void storeLanguage(HKEY hive, std::int32_t language, bool showDialog)
    {
        std::unique_ptr<XdgConfigFixture::Scope> asMachine;
        if (hive == HKEY_LOCAL_MACHINE) asMachine = std::make_unique<XdgConfigFixture::Scope>(machineFolder(), machineFolder());
        ASSERT_TRUE(storeLanguageSettings(key_, language, showDialog));
    }

    // The language settings as the user's hive holds them; null when absent.
    std::unique_ptr<std::pair<std::int32_t, bool>> storedLanguage()
    {
        TRegistry registry;
        if (!registry.OpenKeyReadOnly(key_) || !registry.ValueExists(QStringLiteral("TLanguageProperties"))) return {};
        OwnedPtr<TLanguageProperties> props(create<TLanguageProperties>());
        if (!props->LoadFromRegistry(registry, QStringLiteral("TLanguageProperties"), 0, 0)) return {};
        return std::make_unique<std::pair<std::int32_t, bool>>(props->Language, props->ShowLanguageDialog);
    }

    // Answers the first-start dialog when it comes: picks the entry whose
    // text begins with choice and clicks "OK".
    void answerDialog(DialogVisit &visit, const QString &choice)
    {
        auto *timer = new QTimer(qApp);
        QObject::connect(timer, &QTimer::timeout, [timer, &visit, choice] {
            auto *form = qobject_cast<TStartLanguageSelectionForm *>(QApplication::activeModalWidget());
            if (!form) return;
            timer->stop();
            timer->deleteLater();
            visit.shown = true;
            visit.dontShowTicked = form->DontShowAtStartUpCheck->isChecked();
            visit.offered = form->LanguageComboBox->currentText();
            visit.welcome = form->WelcomeLabel->text();
            // An empty choice keeps what the dialog offers.
            const int index = choice.isEmpty() ? -1 : form->LanguageComboBox->findText(choice, Qt::MatchStartsWith);
            if (index >= 0) form->LanguageComboBox->setCurrentIndex(index);
            visit.caption = form->windowTitle();
            QTest::mouseClick(form->Button1, Qt::LeftButton);
        });
        timer->start(10);
        timers_ << timer;
    }

    // Runs a start object with the arguments (program first) and the
    // plug-in loading off.
    QStringList run(const QStringList &arguments, const QString &programFolder = QString())
    {
        QStringList steps;
        TParameterParser commandLine(QStringList{QStringLiteral("LumivoxWizard")} + arguments);
        const Ref<TRecordingAppStart> start = make<TRecordingAppStart>();
        start->steps = &steps;
        start->programFolder = programFolder;
        start->CommandLine = &commandLine;
        start->LoadPluginsEnabled = false;
        EXPECT_TRUE(start->Run());
        for (const QPointer<QTimer> &timer : std::as_const(timers_)) delete timer.data();
        timers_.clear();
        return steps;
    }

    std::unique_ptr<EnvScope> dataHome_;
    UnitList ui_;
    QString home_;
    QString key_;
    QList<QPointer<QTimer>> timers_;
};

TEST_F(AppStart, TheFirstStartAsksForTheLanguageStoresItAtOnceAndThenShowsTheLogo)
{
    DialogVisit visit;
    answerDialog(visit, QStringLiteral("Deutsch"));
    const QStringList steps = run({});
    EXPECT_TRUE(visit.shown);
    EXPECT_FALSE(visit.dontShowTicked) << "shown at start until the user says otherwise";
    EXPECT_EQ(visit.caption, QStringLiteral("Velmorin Lumivox"));
    EXPECT_EQ(steps, (QStringList{QStringLiteral("language"), QStringLiteral("logo")}));
    // The choice is in the user's hive before the program has even a window.
    const auto stored = storedLanguage();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(platform::SameLanguage(platform::LocaleId(stored->first), 1031)) << stored->first;
    EXPECT_TRUE(stored->second);
    EXPECT_TRUE(platform::SameLanguage(Localizer::instance().CurrentLocale(), 1031));
    // The machine's hive is never written.
    EXPECT_FALSE(QFile::exists(machineFolder() + QStringLiteral("/Velmorin/registry.db")));
}

TEST_F(AppStart, TheLanguageSwitchOfTheCommandLine)
{
    struct Case {
        const char *argument;
        bool dialogShown;
        std::int32_t storedLanguage; // 0: stays German (7)
        platform::LocaleId locale;
    };
    const Case cases[] = {
        {"-lDIALOG", true, 0, 7},
        {"-ldialog", true, 0, 7},
        {"-lDiAlOg", true, 0, 7},
        {"-lENU", false, 1033, 1033},
        {"-lenu", false, 1033, 1033},
        {"-lDEU", false, 1031, 1031},
        // Unknown and empty values change nothing.
        {"-lXYZ", false, 0, 7},
        {"-l", false, 0, 7},
        {"", false, 0, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.argument);
        // The dialog is switched off in the stored settings.
        TRegistry().DeleteKey(key_);
        storeLanguage(HKEY_CURRENT_USER, 7, false);
        resetLocalizer();
        DialogVisit visit;
        answerDialog(visit, QStringLiteral("Deutsch"));
        const QString argument = QString::fromLatin1(c.argument);
        run(argument.isEmpty() ? QStringList() : QStringList{argument});
        EXPECT_EQ(visit.shown, c.dialogShown);
        // DIALOG starts the dialog with its show-at-start choice off.
        if (c.dialogShown) {
            EXPECT_TRUE(visit.dontShowTicked);
        }
        const auto stored = storedLanguage();
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->first, c.storedLanguage ? c.storedLanguage : 7);
        EXPECT_FALSE(stored->second);
        EXPECT_EQ(Localizer::instance().CurrentLocale(), c.locale);
    }
}

// The first start with "-lENU": the dialog comes up on English and
// speaks it; confirmed as offered, English is stored and running.
TEST_F(AppStart, AFirstStartWithALanguageOnTheCommandLineOffersThatLanguage)
{
    DialogVisit visit;
    answerDialog(visit, QString());
    run({QStringLiteral("-lENU")});
    ASSERT_TRUE(visit.shown);
    EXPECT_TRUE(visit.offered.startsWith(QStringLiteral("English"))) << visit.offered.toStdString();
    EXPECT_EQ(visit.welcome, QStringLiteral("Please select the language you like to use with Velmorin Lumivox."));
    const auto stored = storedLanguage();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->first, 1033);
    EXPECT_EQ(Localizer::instance().CurrentLocale(), 1033u);

    // The user may still pick another one.
    TRegistry().DeleteKey(key_);
    resetLocalizer();
    DialogVisit second;
    answerDialog(second, QStringLiteral("Deutsch"));
    run({QStringLiteral("-lENU")});
    ASSERT_TRUE(second.shown);
    ASSERT_TRUE(storedLanguage());
    EXPECT_TRUE(platform::SameLanguage(platform::LocaleId(storedLanguage()->first), 1031));
    EXPECT_TRUE(platform::SameLanguage(Localizer::instance().CurrentLocale(), 1031));
}

// With the program's module beside it, the start keeps per-user copies of
// the language files and stamps the module under "LangDLL"; a changed
// module gets a new stamp and its copies are made again.
TEST_F(AppStart, TheStartStampsTheProgramAndCopiesItsLanguageFiles)
{
    const QString program = systemTemp() + QStringLiteral("/prog/");
    ASSERT_TRUE(QDir().mkpath(program));
    ASSERT_TRUE(QFile::copy(QStringLiteral(LUMIVOX_WIZARD_PROGRAM), program + QStringLiteral("LumivoxWizard")));
    const QString copies = systemTemp() + QStringLiteral("/data/Velmorin/Lumivox/LangDLL/");
    const QString stampsKey = GetApplicationInfo()->GetRegistryKey() + QStringLiteral("LangDLL");
    auto stamp = [&]() -> qint64 {
        TRegistry registry;
        if (!registry.OpenKeyReadOnly(stampsKey) || !registry.ValueExists(QStringLiteral("LumivoxWizard"))) return -1;
        return std::uint32_t(registry.ReadInteger(QStringLiteral("LumivoxWizard"), 0));
    };
    const QByteArray english = readFile(home_ + QStringLiteral("Lang/LumivoxWizard.ENU.lng"));
    ASSERT_FALSE(english.isEmpty());
    storeLanguage(HKEY_CURRENT_USER, 1033, false);

    run({}, program);
    EXPECT_EQ(readFile(copies + QStringLiteral("LumivoxWizard.ENU")), english);
    EXPECT_EQ(readFile(copies + QStringLiteral("LumivoxWizard.DEU")), readFile(home_ + QStringLiteral("Lang/LumivoxWizard.DEU.lng")));
    const qint64 first = stamp();
    EXPECT_EQ(first, qint64(ModuleStamp(program + QStringLiteral("LumivoxWizard"))));
    EXPECT_GT(first, 0);
    EXPECT_EQ(Localizer::instance().CurrentLocale(), 1033u);

    // A copy gone stale without looking so (same size, newer than the
    // language file), then a new program: the copies of the old program go,
    // the running language is copied again.
    QByteArray stale(english.size(), 'x');
    {
        QFile f(copies + QStringLiteral("LumivoxWizard.ENU"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(stale);
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(1), QFileDevice::FileModificationTime));
    }
    {
        QFile module(program + QStringLiteral("LumivoxWizard"));
        ASSERT_TRUE(module.open(QIODevice::ReadWrite));
        ASSERT_TRUE(module.setFileTime(QDateTime::currentDateTime().addSecs(-7200), QFileDevice::FileModificationTime));
    }
    resetLocalizer();
    run({}, program);
    EXPECT_EQ(stamp(), qint64(ModuleStamp(program + QStringLiteral("LumivoxWizard"))));
    EXPECT_NE(stamp(), first);
    EXPECT_EQ(readFile(copies + QStringLiteral("LumivoxWizard.ENU")), english);
    EXPECT_FALSE(QFile::exists(copies + QStringLiteral("LumivoxWizard.DEU"))) << "made again at the next start";
    EXPECT_EQ(Localizer::instance().CurrentLocale(), 1033u);
    resetLocalizer();
    run({}, program);
    EXPECT_TRUE(QFile::exists(copies + QStringLiteral("LumivoxWizard.DEU")));
}

TEST_F(AppStart, EnglishOnTheCommandLineShowsEnglishTexts)
{
    storeLanguage(HKEY_CURRENT_USER, 7, false);
    run({QStringLiteral("-lENU")});
    EXPECT_EQ(GetLanguageProperties()->Language, 1033);
    EXPECT_EQ(WizardStrings::Translate(WizardStrings::LogoNotLoaded), QStringLiteral("Logo could not be loaded"));
    EXPECT_EQ(WizardStrings::Translate(WizardStrings::Untitled), QStringLiteral("Untitled"));
    // The next start without the switch keeps English.
    resetLocalizer();
    run({});
    EXPECT_EQ(Localizer::instance().CurrentLocale(), 1033u);
}

TEST_F(AppStart, MachineSettingsComeFirstAndTheUsersWin)
{
    TProgramProperties *list = GetProgramProperties();
    ASSERT_TRUE(list);
    auto *settings = static_cast<TTestSettings *>(
        list->AddClass(&TTestSettings::staticClass(), TTestSettings::staticClass(), true, BasicSettingsCategory()));
    {
        XdgConfigFixture::Scope asMachine(machineFolder(), machineFolder());
        TRegistry machine;
        ASSERT_TRUE(machine.OpenKey(key_, true));
        OwnedPtr<TTestSettings> values(create<TTestSettings>());
        values->Value = 100;
        values->Text = QStringLiteral("machine");
        ASSERT_TRUE(values->SaveToRegistry(machine, QStringLiteral("TTestSettings"), 0, 0));
    }
    storeLanguage(HKEY_LOCAL_MACHINE, 1033, false);
    const Ref<TAppStart> start = make<TAppStart>();
    start->AppInfo = GetApplicationInfo();
    start->ProgramProperties = list;
    start->LoadSettings();
    EXPECT_EQ(settings->Value, 100);
    EXPECT_EQ(GetLanguageProperties()->Language, 1033) << "the machine's value where the user has none";

    {
        TRegistry user;
        ASSERT_TRUE(user.OpenKey(key_, true));
        OwnedPtr<TTestSettings> values(create<TTestSettings>());
        values->Value = 200;
        values->Text = QStringLiteral("user");
        ASSERT_TRUE(values->SaveToRegistry(user, QStringLiteral("TTestSettings"), 0, 0));
    }
    start->LoadSettings();
    EXPECT_EQ(settings->Value, 200);
    EXPECT_EQ(settings->Text, QStringLiteral("user"));
    EXPECT_EQ(GetLanguageProperties()->Language, 1033);

    // Saving writes the user's hive only.
    const QString machineHive = machineFolder() + QStringLiteral("/Velmorin/registry.db");
    QFile before(machineHive);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray machineBytes = before.readAll();
    settings->Value = 300;
    start->SaveSettings(nullptr);
    QFile after(machineHive);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), machineBytes);
    settings->Value = 0;
    start->LoadSettings();
    EXPECT_EQ(settings->Value, 300);
    list->RemoveClass(TTestSettings::staticClass());
}

TEST_F(AppStart, APresetLanguageOverridesTheStoredChoice)
{
    storeLanguage(HKEY_CURRENT_USER, 1033, false);
    const Ref<TAppStart> start = make<TAppStart>();
    start->AppInfo = GetApplicationInfo();
    start->ProgramProperties = GetProgramProperties();
    // -1: the first installed language (the language files in name order).
    SetLanguageInfo(make<TPresetLanguageInfo>(-1));
    EXPECT_EQ(start->FirstInstalledLanguage(), 1031);
    start->LoadSettings();
    EXPECT_EQ(GetLanguageProperties()->Language, 1031);
    SetLanguageInfo(make<TPresetLanguageInfo>(1036));
    start->LoadSettings();
    EXPECT_EQ(GetLanguageProperties()->Language, 1036);
    SetLanguageInfo(make<TPresetLanguageInfo>(0));
    start->LoadSettings();
    EXPECT_EQ(GetLanguageProperties()->Language, 1033);
    // Without language files there is no first installed language.
    QDir(home_ + QStringLiteral("Lang")).removeRecursively();
    EXPECT_EQ(start->FirstInstalledLanguage(), 0);
}

TEST_F(AppStart, RunsTheAfterInitializationListAndReadsTheSettingsAgain)
{
    storeLanguage(HKEY_CURRENT_USER, 1033, false);
    // A settings class that a callback adds gets its stored values.
    static TTestSettings *added = nullptr;
    added = nullptr;
    {
        TRegistry user;
        ASSERT_TRUE(user.OpenKey(key_, true));
        OwnedPtr<TTestSettings> values(create<TTestSettings>());
        values->Value = 42;
        ASSERT_TRUE(values->SaveToRegistry(user, QStringLiteral("TTestSettings"), 0, 0));
    }
    GetAfterInitialization()->Add([] {
        added = static_cast<TTestSettings *>(GetProgramProperties()->AddClass(
            &TTestSettings::staticClass(), TTestSettings::staticClass(), true, BasicSettingsCategory()));
    });
    run({});
    ASSERT_TRUE(added);
    EXPECT_EQ(added->Value, 42);
    GetProgramProperties()->RemoveClass(TTestSettings::staticClass());
}

} // namespace
} // namespace lumivox::test
