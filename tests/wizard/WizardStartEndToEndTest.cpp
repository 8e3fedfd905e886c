// The authoring program's start as its main block runs it, on an empty
// user hive: the first-start language dialog, answered with "Deutsch", the
// choice stored, the logo from the build's data folder, and the main
// window on the untitled project; a project named on the command line
// opens in it.
#include "WizardProgramFixture.h"

#include "support/SettingsFixture.h"
#include "support/LanguageSettings.h"

#include "core/base/ParameterParser.h"
#include "core/language/LanguageAccess.h"
#include "core/language/LanguageProperties.h"
#include "core/object/Units.h"
#include "core/services/DirManagerInt.h"
#include "platform/FileNameBytes.h"
#include "platform/Localizer.h"
#include "platform/Registry.h"
#include "project/MenuConfig.h"
#include "project/MenuProject.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/dialogs/StartLanguageSelectionForm.h"
#include "ui/dialogs/WrappedFileDialog.h"
#include "wizard/AppStart.h"
#include "wizard/LogoForm.h"
#include "wizard/LumivoxWizardForm.h"
#include "wizard/LumivoxWizardProgram.h"

#include <QApplication>
#include <QFileDialog>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <unistd.h>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace lumivox::test {
namespace {

class WizardStart : public WizardProgramFixture {
protected:
    void SetUp() override
    {
        WizardProgramFixture::SetUp();
        initializeUnits();
        // The data folder of the built program: its logo and languages.
        GetDirManager()->SetDir(QStringLiteral("HomeDir"), QStringLiteral(LUMIVOX_WIZARD_DATA "/"), 0);
    }
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *logo = qobject_cast<TLogoForm *>(w)) delete logo;
        WizardProgramFixture::TearDown();
    }
};

TLogoForm *visibleLogo()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *logo = qobject_cast<TLogoForm *>(w); logo && logo->isVisible()) return logo;
    return nullptr;
}

TEST_F(WizardStart, AFirstStartAsksForTheLanguageAndOpensTheUntitledProject)
{
    // The user answers the dialog with the keyboard: "Deutsch" in the list, Enter.
    bool dialogShown = false;
    bool logoBeforeDialog = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *form = qobject_cast<TStartLanguageSelectionForm *>(QApplication::activeModalWidget());
        if (!form) return;
        answer.stop();
        dialogShown = true;
        logoBeforeDialog = visibleLogo() != nullptr;
        form->LanguageComboBox->setFocus();
        const int german = form->LanguageComboBox->findText(QStringLiteral("Deutsch"), Qt::MatchStartsWith);
        while (form->LanguageComboBox->currentIndex() != german) {
            const int before = form->LanguageComboBox->currentIndex();
            QTest::keyClick(form->LanguageComboBox, before < german ? Qt::Key_Down : Qt::Key_Up);
            if (form->LanguageComboBox->currentIndex() == before) break;
        }
        QTest::mouseClick(form->Button1, Qt::LeftButton);
    });
    answer.start(10);

    ASSERT_TRUE(StartApplication(false, true, true, true));
    EXPECT_TRUE(dialogShown);
    EXPECT_FALSE(logoBeforeDialog);
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Lumivox ") + GetApplicationInfo()->GetVersion());

    // "Deutsch" is stored in the user's hive, and the language is switched.
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(GetApplicationInfo()->GetRegistryKey() + QStringLiteral("ProgProperties")));
    OwnedPtr<TLanguageProperties> stored(create<TLanguageProperties>());
    ASSERT_TRUE(stored->LoadFromRegistry(registry, QStringLiteral("TLanguageProperties"), 0, 0));
    EXPECT_TRUE(platform::SameLanguage(platform::LocaleId(stored->Language), 1031)) << stored->Language;
    EXPECT_TRUE(platform::SameLanguage(platform::Localizer::instance().CurrentLocale(), 1031));

    // The logo stays up with the program's picture while the window opens.
    TLogoForm *logo = visibleLogo();
    ASSERT_TRUE(logo);
    EXPECT_TRUE(logo->HasPicture());
    EXPECT_EQ(logo->Duration, 5000);

    TLumivoxWizardForm window;
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Velmorin Lumivox %1   [Unbenannt.lvm]")
                                        .arg(GetApplicationInfo()->GetVersion()));
    // A click on the logo closes it; the window stays.
    QTest::mouseClick(logo->PaintBox, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([] { return visibleLogo() == nullptr; }, 5000));
    EXPECT_TRUE(window.isVisible());
}

TEST_F(WizardStart, AProjectNamedOnTheCommandLineOpensInTheWindow)
{
    const QString file = dir_.path() + QStringLiteral("/Meine CD.lvm");
    {
        TLumivoxWizardForm first;
        first.Project->MenuConfig()->Title = QStringLiteral("Urlaub 2026");
        ASSERT_TRUE(first.Project->SaveToFile(file));
    }
    TLumivoxWizardForm window;
    window.show();
    OpenProjectOfCommandLine(window, TParameterParser(QStringList{QStringLiteral("LumivoxWizard"), file}));
    EXPECT_EQ(window.Project->FileName, file);
    EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral("   [Meine CD.lvm]"))) << window.windowTitle().toStdString();
    // Without a plain argument the untitled project stays.
    TLumivoxWizardForm other;
    OpenProjectOfCommandLine(other, TParameterParser(QStringList{QStringLiteral("LumivoxWizard"), QStringLiteral("-lDEU")}));
    EXPECT_TRUE(other.windowTitle().endsWith(QStringLiteral("   [Unbenannt.lvm]")));
}

constexpr const char *ByteNameProbeReport = "LUMIVOX_BYTE_NAME_REPORT";

// The program's start with a project named on its command line, in a child
// of the test below (the bytes of its arguments are those it was started
// with): the project opens in the window, and Save writes it again.
TEST_F(WizardStart, ByteNameProbe)
{
    const QString report = qEnvironmentVariable(ByteNameProbeReport);
    if (report.isEmpty()) GTEST_SKIP() << "runs as the child of the test below";
    QStringList messages;
    SetMessageBoxHook([&](const MessageBoxRequest &r) {
        messages << r.text;
        return int(IDOK);
    });
    // A project that did not open would ask for a name: no one answers.
    SetFileDialogHook([&](QFileDialog &) {
        messages << QStringLiteral("file dialog");
        return int(QDialog::Rejected);
    });
    {
        TLumivoxWizardForm window;
        window.show();
        OpenProjectOfCommandLine(window, Parameters());
        window.Project->MenuConfig()->Title = QStringLiteral("gespeichert");
        window.Project->MenuConfig()->Changed();
        window.SaveAction->trigger();
        QFile out(report);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(fileNameToBytes(window.Project->FileName) + '\n' + messages.join(QLatin1Char('|')).toUtf8());
    }
    SetFileDialogHook({});
    SetMessageBoxHook({});
}

// A project whose file name is not UTF-8, named on the command line as a
// file manager or a shell passes it: it opens, and Save keeps the name's bytes.
TEST_F(WizardStart, AProjectWhoseNameIsNotUtf8OpensFromTheCommandLine)
{
    const QByteArray name = QFile::encodeName(dir_.path()) + "/proj\xff.lvm";
    // Qt's removal of the temporary folder does not see the file.
    const struct Remove {
        QByteArray file;
        ~Remove() { ::unlink(file.constData()); }
    } remove{name};
    {
        TLumivoxWizardForm first;
        first.Project->MenuConfig()->Title = QStringLiteral("Urlaub 2026");
        ASSERT_TRUE(first.Project->SaveToFile(fileNameFromBytes(name)));
    }
    const QString report = dir_.path() + QStringLiteral("/report");
    const EnvScope reportTo(ByteNameProbeReport, QFile::encodeName(report));
    QByteArray program("/proc/self/exe"), filter("--gtest_filter=WizardStart.ByteNameProbe"), argument(name);
    char *argv[] = {program.data(), filter.data(), argument.data(), nullptr};
    // In a folder that exists, whatever an earlier test did with this one.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, QFile::encodeName(dir_.path()).constData());
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.constData(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(spawned, 0);
    int status = 0;
    QDeadlineTimer deadline(180000);
    while (!deadline.hasExpired() && waitpid(pid, &status, WNOHANG) != pid) QThread::msleep(50);
    if (deadline.hasExpired()) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QFile out(report);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = out.readAll().split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], name) << "the project opened under the bytes of its name";
    EXPECT_EQ(lines[1], QByteArray()) << "no message";
    // The one file of the folder with that name holds what was saved.
    QList<QByteArray> projects;
    if (DIR *d = opendir(QFile::encodeName(dir_.path()).constData())) {
        while (const dirent *e = readdir(d))
            if (QByteArray(e->d_name).endsWith(".lvm")) projects << QByteArray(e->d_name);
        closedir(d);
    }
    EXPECT_EQ(projects, QList<QByteArray>{"proj\xff.lvm"});
    TMenuProject *saved = lumivox::create<TMenuProject>();
    EXPECT_TRUE(saved->LoadFromFile(fileNameFromBytes(name)));
    EXPECT_EQ(saved->MenuConfig()->Title, QStringLiteral("gespeichert"));
    saved->free();
}

// The real program, started as a user starts it (settings that ask for no
// language dialog), stops itself once its main window is shown
// ("shown-stop"): its memory map then holds no library of the web engine,
// which comes only with the first HTML dialog.
TEST_F(WizardStart, TheProgramShowsItsWindowWithoutMappingTheWebEngine)
{
    ASSERT_TRUE(storeLanguageSettings(GetApplicationInfo()->GetRegistryKey() + QStringLiteral("ProgProperties"), 1031, false));
    const EnvScope stop("LUMIVOX_CRASH_TEST", "shown-stop");
    const EnvScope offscreen("QT_QPA_PLATFORM", "offscreen");
    const QByteArray program = QByteArrayLiteral(LUMIVOX_WIZARD_PROGRAM);
    char *argv[] = {const_cast<char *>(program.constData()), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.constData(), nullptr, nullptr, argv, environ), 0);

    int status = 0;
    bool stopped = false;
    // Generous for the sanitizers on a loaded machine; a start that never
    // gets there fails instead of hanging.
    QDeadlineTimer deadline(180000);
    while (!deadline.hasExpired()) {
        const pid_t r = waitpid(pid, &status, WNOHANG | WUNTRACED);
        if (r == pid) {
            stopped = WIFSTOPPED(status);
            break;
        }
        QThread::msleep(50);
    }
    QByteArray maps;
    if (stopped) {
        QFile file(QStringLiteral("/proc/%1/maps").arg(pid));
        if (file.open(QIODevice::ReadOnly)) maps = file.readAll();
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    ASSERT_TRUE(stopped) << "the program did not reach its main window";
    ASSERT_TRUE(maps.contains("libQt6Widgets")) << maps.left(2000).toStdString();
    EXPECT_FALSE(maps.contains("libQt6WebEngine"));
}

} // namespace
} // namespace lumivox::test
