// The language chosen in the options dialog as the authoring program lives
// with it: kept when the program is killed or logged out right after OK
// (real processes), and every page of the dialog readable in German and in
// English.
#include "WizardProgramFixture.h"

#include "ButtonTreeSupport.h"

#include "support/SettingsFixture.h"
#include "support/LanguageSettings.h"

#include "core/language/LanguageAccess.h"
#include "core/object/Units.h"
#include "core/services/DirManagerInt.h"
#include "core/settings/ProgramProperties.h"
#include "platform/Localizer.h"
#include "platform/Registry.h"
#include "ui/dialogs/LanguagePropertyEditorFrame.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/dialogs/ProgramOptions.h"
#include "ui/dialogs/PropertiesListFrame.h"
#include "wizard/AppStart.h"
#include "wizard/LogoForm.h"
#include "wizard/LumivoxWizardForm.h"
#include "wizard/LumivoxWizardProgram.h"
#include "wizard/LumivoxWizardExportFrame.h"
#include "wizard/LumivoxWizardProjectFrame.h"
#include "wizard/LumivoxWizardVisualizationFrame.h"
#include "core/object/AfterInitialization.h"
#include "project/MainConfig.h"
#include "project/MenuConfig.h"
#include "project/MenuProject.h"
#include "ui/controls/ChooseResolutionAndFullScreen.h"
#include "ui/controls/AutoSizeControls.h"
#include "ui/controls/PaintBox32.h"
#include "ui/controls/PaintBox32Button.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace lumivox::test {
namespace {

using platform::Localizer;

constexpr const char *ProbeVariable = "LUMIVOX_LANGUAGE_PROBE";
constexpr const char *ReportVariable = "LUMIVOX_LANGUAGE_PROBE_REPORT";

void appendReport(const QString &line)
{
    QFile file(qEnvironmentVariable(ReportVariable));
    if (file.open(QIODevice::Append)) file.write(line.toUtf8() + '\n');
}

// The program's start as its main block runs it, in a child of the tests
// below: the units, the start object (no logo), the main window. With
// "choose" the user then opens the options dialog, picks English on the
// language page and confirms with OK, and the program waits to be ended
// from outside; with "report" it ends normally after telling its language.
TEST(LanguageChoiceProbe, Child)
{
    const QByteArray mode = qgetenv(ProbeVariable);
    if (mode.isEmpty()) GTEST_SKIP() << "runs as the child of the language tests";
    // Its failures reach the log also when it is killed.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    Localizer::instance().SetProgramName(QStringLiteral("LumivoxWizard"));
    UnitList units;
    AppendWizardUnits(units);
    units.initialize();
    GetDirManager()->SetDir(QStringLiteral("HomeDir"), QStringLiteral(LUMIVOX_WIZARD_DATA "/"), 0);
    // No first-start dialog: the tests store a language before.
    ASSERT_TRUE(StartApplication(false, true, false, false));
    appendReport(QStringLiteral("running %1").arg(Localizer::instance().CurrentLocale()));
    SetMessageBoxHook([](const MessageBoxRequest &) { return int(IDOK); });
    {
        TLumivoxWizardForm window;
        window.show();
        if (mode == "choose") {
            TProgramOptionsForm options(&window);
            options.show();
            ASSERT_TRUE(options.Frame->SelectPage(&TLanguagePropertyEditorFrame::staticFrameClass()));
            auto *page = dynamic_cast<TLanguagePropertyEditorFrame *>(options.Frame->Page());
            ASSERT_TRUE(page);
            const int english = page->LanguageComboBox->findData(1033);
            ASSERT_GE(english, 0);
            page->LanguageComboBox->setCurrentIndex(english);
            QTest::mouseClick(options.BitBtn1, Qt::LeftButton);
            ASSERT_EQ(options.result(), QDialog::Accepted);
            appendReport(QStringLiteral("confirmed"));
            // Ended from outside, as at a logout or by a kill.
            for (;;) QThread::sleep(1);
        }
    }
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *logo = qobject_cast<TLogoForm *>(w)) delete logo;
    // The program's normal end.
    SaveProgramProperties();
    SaveStartSettings();
    SetMessageBoxHook({});
    units.finalize();
    appendReport(QStringLiteral("ended"));
}

class LanguageChoice : public XdgConfigFixture {
protected:
    void SetUp() override
    {
        XdgConfigFixture::SetUp();
        report_ = dir_.path() + QStringLiteral("/report.txt");
    }

    // Starts this test program as the probe in mode; its output goes to a log.
    pid_t spawnProbe(const char *mode)
    {
        std::vector<std::string> environment;
        for (char **e = environ; *e; ++e)
            if (!QByteArray(*e).startsWith("XDG_DATA_HOME=") && !QByteArray(*e).startsWith("TMPDIR="))
                environment.emplace_back(*e);
        environment.push_back(std::string(ProbeVariable) + "=" + mode);
        environment.push_back(std::string(ReportVariable) + "=" + report_.toStdString());
        environment.push_back("XDG_DATA_HOME=" + (dir_.path() + QStringLiteral("/data")).toStdString());
        environment.push_back("TMPDIR=" + dir_.path().toStdString());
        std::vector<char *> envp;
        for (std::string &e : environment) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = "/proc/self/exe";
        std::string filter = "--gtest_filter=LanguageChoiceProbe.Child";
        char *argv[] = {program.data(), filter.data(), nullptr};
        const std::string log = (dir_.path() + QStringLiteral("/probe-%1.log").arg(QLatin1String(mode))).toStdString();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t child = 0;
        const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return spawned == 0 ? child : -1;
    }
    QStringList reportLines() const
    {
        QFile file(report_);
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QString probeLog(const char *mode) const
    {
        QFile file(dir_.path() + QStringLiteral("/probe-%1.log").arg(QLatin1String(mode)));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll().right(4000)) : QString();
    }
    // Waits for the child's end; -1 when it does not end in time (it is killed then).
    static int waitFor(pid_t child)
    {
        QDeadlineTimer deadline(240000);
        int status = 0;
        while (!deadline.hasExpired()) {
            if (waitpid(child, &status, WNOHANG) == child) return status;
            QThread::msleep(50);
        }
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return -1;
    }
    // The key the start reads its settings from.
    static QString startKey()
    {
        return QStringLiteral("\\Software\\Velmorin\\Lumivox\\2.x\\ProgProperties");
    }

    QString report_;
};

// English chosen and confirmed, then the program ended by a signal (a
// logout's SIGTERM, a kill): the next start speaks English, and its normal
// end keeps it.
TEST_F(LanguageChoice, ALanguageConfirmedWithOkOutlivesAProgramThatIsKilled)
{
    for (const int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(signal);
        // German stored, no first-start dialog.
        TRegistry().DeleteKey(startKey());
        ASSERT_TRUE(storeLanguageSettings(startKey(), 1031, false));
        QFile::remove(report_);

        const pid_t chooser = spawnProbe("choose");
        ASSERT_GT(chooser, 0);
        QDeadlineTimer deadline(240000);
        while (!reportLines().contains(QStringLiteral("confirmed")) && !deadline.hasExpired()) {
            int status = 0;
            if (waitpid(chooser, &status, WNOHANG) == chooser) break;
            QThread::msleep(50);
        }
        const bool confirmed = reportLines().contains(QStringLiteral("confirmed"));
        kill(chooser, signal);
        const int status = waitFor(chooser);
        ASSERT_TRUE(confirmed) << probeLog("choose").toStdString();
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_EQ(reportLines().first(), QStringLiteral("running 1031"));

        QFile::remove(report_);
        const pid_t reporter = spawnProbe("report");
        ASSERT_GT(reporter, 0);
        const int reported = waitFor(reporter);
        ASSERT_TRUE(WIFEXITED(reported) && WEXITSTATUS(reported) == 0) << probeLog("report").toStdString();
        EXPECT_EQ(reportLines(), (QStringList{QStringLiteral("running 1033"), QStringLiteral("ended")}));
        EXPECT_EQ(storedLanguageSetting(startKey()), 1033) << "the normal end keeps the choice";
    }
}

// Faults of the layout under root: a visible widget not wholly inside its
// parent, overlapping a visible sibling, or too small for its text. The
// inner parts of Qt's compound controls (lists, combo boxes, edits) are
// theirs and are not looked into.
void collectLayoutFaults(const QWidget *widget, const QString &path, QStringList &faults)
{
    if (qobject_cast<const QAbstractScrollArea *>(widget) || qobject_cast<const QComboBox *>(widget) ||
        qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QLineEdit *>(widget) ||
        qobject_cast<const QAbstractButton *>(widget))
        return;
    QList<const QWidget *> children;
    for (const QObject *o : widget->children())
        if (auto *w = qobject_cast<const QWidget *>(o); w && !w->isWindow() && w->isVisible()) children << w;
    for (int i = 0; i < children.size(); ++i) {
        const QWidget *child = children[i];
        const QString name = path + QLatin1Char('/') +
                             (child->objectName().isEmpty() ? QString::fromLatin1(child->metaObject()->className())
                                                            : child->objectName());
        const QRect r = child->geometry();
        if (!widget->rect().contains(r))
            faults << QStringLiteral("%1 %2,%3 %4x%5 outside its parent %6x%7")
                          .arg(name).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
                          .arg(widget->width()).arg(widget->height());
        for (int j = i + 1; j < children.size(); ++j)
            if (r.intersects(children[j]->geometry()))
                faults << QStringLiteral("%1 overlaps %2").arg(name, children[j]->objectName());
        if (auto *label = qobject_cast<const QLabel *>(child); label && !label->text().isEmpty()) {
            const bool fits = label->wordWrap() ? label->height() >= label->heightForWidth(label->width())
                                                : label->width() >= label->sizeHint().width() &&
                                                      label->height() >= label->sizeHint().height();
            if (!fits)
                faults << QStringLiteral("%1 \"%2\" cut: %3x%4").arg(name, label->text()).arg(label->width()).arg(label->height());
        }
        if (auto *button = qobject_cast<const QAbstractButton *>(child);
            button && (button->width() < button->sizeHint().width() || button->height() < button->minimumSizeHint().height()))
            faults << QStringLiteral("%1 \"%2\" cut: %3x%4 of %5x%6")
                          .arg(name, button->text()).arg(button->width()).arg(button->height())
                          .arg(button->sizeHint().width()).arg(button->sizeHint().height());
        collectLayoutFaults(child, name, faults);
    }
}

// The options dialog of the program with all its units, its languages
// installed, at the dialog's own size.
class OptionsDialogPages : public WizardProgramFixture {
protected:
    void SetUp() override
    {
        WizardProgramFixture::SetUp();
        Localizer::instance().SetLanguageFolder(QStringLiteral(LUMIVOX_LANGUAGE_DIR));
        SetLanguageAccess(make<TLanguageAccess>(QStringLiteral(LUMIVOX_LANGUAGE_DIR), QString()));
        initializeUnits();
        SetMessageBoxHook([](const MessageBoxRequest &) { return int(IDOK); });
    }
    void TearDown() override
    {
        SetMessageBoxHook({});
        WizardProgramFixture::TearDown();
    }
};

TEST_F(OptionsDialogPages, EveryControlOfEveryPageIsWhollyVisibleInGermanAndEnglish)
{
    for (const platform::LocaleId language : {1031u, 1033u}) {
        SCOPED_TRACE(language);
        ASSERT_EQ(Localizer::instance().SwitchTo(language), Localizer::SwitchError::None);
        TProgramOptionsForm options;
        options.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&options));
        QStringList pages;
        for (QTreeWidgetItemIterator it(options.Frame->Tree); *it; ++it) {
            options.Frame->Tree->setCurrentItem(*it);
            QApplication::processEvents();
            const QString page = (*it)->text(0);
            pages << page;
            QStringList faults;
            collectLayoutFaults(&options, page, faults);
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        }
        EXPECT_GE(pages.size(), 4) << pages.join(QStringLiteral(", ")).toStdString();
    }
}

// A click where a check box's box is.
void clickBox(QWidget *box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(std::min(8, box->width() / 2), box->height() / 2));
}

// The authoring window of the program with its languages installed, on a
// project file with every toolbar button shown.
class LanguageSwitchInTheWindow : public OptionsDialogPages {
protected:
    void SetUp() override
    {
        OptionsDialogPages::SetUp();
        GetAfterInitialization()->RunList(true);
        file_ = dir_.path() + QStringLiteral("/menu.lvm");
        TMenuProject *project = lumivox::create<TMenuProject>();
        ASSERT_TRUE(project->SaveToFile(file_));
        project->free();
    }

    // Switches the language on the options dialog's language page, as the
    // user does, and confirms with OK.
    static void chooseLanguage(QWidget *window, platform::LocaleId language)
    {
        TProgramOptionsForm options(window);
        options.show();
        ASSERT_TRUE(options.Frame->SelectPage(&TLanguagePropertyEditorFrame::staticFrameClass()));
        auto *page = dynamic_cast<TLanguagePropertyEditorFrame *>(options.Frame->Page());
        ASSERT_TRUE(page);
        const int index = page->LanguageComboBox->findData(language);
        ASSERT_GE(index, 0);
        page->LanguageComboBox->setCurrentIndex(index);
        QTest::mouseClick(options.BitBtn1, Qt::LeftButton);
        ASSERT_EQ(Localizer::instance().CurrentLocale(), language);
        QApplication::processEvents();
    }

    template <class P>
    static P *showPage(TLumivoxWizardForm &window, int index)
    {
        QTest::mouseClick(window.PageButtons()->Items(index), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return qobject_cast<P *>(window.CurrentPage()) != nullptr; }));
        return qobject_cast<P *>(window.CurrentPage());
    }

    // The project as the file holds it.
    struct Stored {
        bool back, print, exit, largeToolbar, startNorvikas, startAfterExport;
        int width;
    };
    Stored stored() const
    {
        TMenuProject *project = lumivox::create<TMenuProject>();
        EXPECT_TRUE(project->LoadFromFile(file_));
        const TMenuConfig *m = project->MenuConfig();
        const Stored s{m->ShowBackward, m->ShowPrint, m->ShowExit, m->LargeToolBar, m->StartNorvikas,
                       project->MainConfig()->StartAfterExport, m->Width};
        project->free();
        return s;
    }

    QString file_;
};

// A switch with "Visuelle Darstellung" showing: the button tree speaks the
// new language and its entries, like every other control of every page,
// still edit the project, and Save keeps what they changed. German, then
// English, then German again.
TEST_F(LanguageSwitchInTheWindow, EveryControlStillEditsTheProjectAfterASwitch)
{
    ASSERT_EQ(Localizer::instance().SwitchTo(1031), Localizer::SwitchError::None);
    auto window = std::make_unique<TLumivoxWizardForm>();
    window->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->CurrentPage() != nullptr; }));
    ASSERT_TRUE(window->OpenDocument(file_));
    auto *v = showPage<TLumivoxWizardVisualizationFrame>(*window, 1);
    ASSERT_TRUE(v);

    const auto modified = [&] { return window->windowTitle().endsWith(QStringLiteral("*]")); };
    const auto save = [&] {
        window->SaveAction->trigger();
        EXPECT_FALSE(modified());
    };

    chooseLanguage(window.get(), 1033);
    v = qobject_cast<TLumivoxWizardVisualizationFrame *>(window->CurrentPage());
    ASSERT_TRUE(v);
    EXPECT_EQ(v->cbShowToolbar->text(), QStringLiteral("Show menu bar/toolbar"));
    for (const char *caption : {"Print", "Exit"}) {
        SCOPED_TRACE(caption);
        const QModelIndex node = buttonNode(v->ButtonTreeView, QString::fromLatin1(caption));
        ASSERT_TRUE(node.isValid()) << "the tree speaks English";
        clickCheck(v->ButtonTreeView, node);
        EXPECT_EQ(buttonNode(v->ButtonTreeView, QString::fromLatin1(caption)).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
        EXPECT_TRUE(modified());
    }
    save();
    EXPECT_FALSE(stored().print);
    EXPECT_FALSE(stored().exit);

    // The other controls of the pages, after the same switch.
    EXPECT_EQ(v->ChooseResolutionFrame31->rbFullScreen->text(), QStringLiteral("Full screen"));
    clickBox(v->ChooseResolutionFrame31->Res800x600);
    clickBox(v->cbLargeToolbar);
    EXPECT_TRUE(modified());
    auto *p = showPage<TLumivoxWizardProjectFrame>(*window, 0);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->cbStartNorvikas->text(), QStringLiteral("Start Norvikas"));
    clickBox(p->cbStartNorvikas);
    auto *e = showPage<TLumivoxWizardExportFrame>(*window, 2);
    ASSERT_TRUE(e);
    clickBox(e->cbStartAfterExport);
    save();
    const Stored english = stored();
    EXPECT_TRUE(english.largeToolbar);
    EXPECT_EQ(english.width, 800);
    EXPECT_FALSE(english.startNorvikas);
    EXPECT_TRUE(english.startAfterExport);

    // Revisited, the page shows what the project holds.
    v = showPage<TLumivoxWizardVisualizationFrame>(*window, 1);
    ASSERT_TRUE(v);
    EXPECT_EQ(buttonNode(v->ButtonTreeView, QStringLiteral("Print")).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(buttonNode(v->ButtonTreeView, QStringLiteral("Exit")).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);

    // And back to German with the page showing.
    chooseLanguage(window.get(), 1031);
    v = qobject_cast<TLumivoxWizardVisualizationFrame *>(window->CurrentPage());
    ASSERT_TRUE(v);
    for (const char *caption : {"Zurück", "Drucken"}) {
        SCOPED_TRACE(caption);
        const QModelIndex node = buttonNode(v->ButtonTreeView, QString::fromUtf8(caption));
        ASSERT_TRUE(node.isValid()) << "the tree speaks German again";
        clickCheck(v->ButtonTreeView, node);
    }
    EXPECT_TRUE(modified());
    save();
    const Stored german = stored();
    EXPECT_FALSE(german.back);
    EXPECT_TRUE(german.print);
    EXPECT_FALSE(german.exit);
    window.reset();
}

} // namespace
} // namespace lumivox::test
