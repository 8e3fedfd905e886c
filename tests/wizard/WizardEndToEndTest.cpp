/*
 * Plays a whole session with the wizard by keyboard and mouse: a project is typed, saved, cleared,
 * opened again and exported, and the exported disc is then opened in the menu program's window.
 * Each stage feeds the next, so the order matters: the saved file refills the pages, the pages
 * drive the export, and the export's autorun.inf supplies the menu window's title and icon. The
 * fixture records program starts instead of running them and closes the modal error summary from a
 * timer. Wizard and menu share one process, so the wizard's window and units are taken down before
 * the menu's are set up.
 */
#include "WizardFormFixture.h"

#include "ButtonTreeSupport.h"

#include "menu/BrowserTestSupport.h"

#include "core/base/ParameterParser.h"
#include "core/services/DirManagerInt.h"
#include "menu/MainForm.h"
#include "menu/MenuUnits.h"
#include "platform/ProgramStart.h"
#include "platform/Registry.h"
#include "ui/controls/ChooseResolutionAndFullScreen.h"
#include "ui/dialogs/ErrorSummaryDialog.h"
#include "ui/dialogs/ErrorTreeFrameUnit.h"
#include "ui/controls/TavoSpinEdit.h"
#include "ui/dialogs/VETDirectoryEdit.h"
#include "ui/controls/FileNameEdit.h"
#include "wizard/ButtonTreeView.h"
#include "wizard/LumivoxWizardExportFrame.h"
#include "wizard/LumivoxWizardProjectFrame.h"
#include "wizard/LumivoxWizardVisualizationFrame.h"

#include "ui/controls/AutoSizeControls.h"

#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

using namespace lumivox;
using namespace lumivox::test;

namespace {

using Project = TLumivoxWizardProjectFrame;
using Visualization = TLumivoxWizardVisualizationFrame;
using Export = TLumivoxWizardExportFrame;

// Replaces an edit's text as a user does: select all, type.
void retype(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    // With everything selected, the first typed character replaces the old text. An empty text has
    // no such character and would leave the old one standing, hence the Delete key.
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

void retypeNumber(TTavoSpinEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Chooses the entry at index in a drop-down list by keyboard.
void choose(QComboBox *combo, int index)
{
    // Home goes to entry 0 first, so the number of Down keys equals the index whatever was chosen
    // before: index 1 is Home and one Down.
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < index; ++i) QTest::keyClick(combo, Qt::Key_Down);
}

QStringList checkedButtons(TButtonTreeView *view)
{
    QStringList out;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const QModelIndex index = view->model()->index(row, 0);
        if (index.data(Qt::CheckStateRole).toInt() == Qt::Checked) out << index.data().toString();
    }
    return out;
}

// The groups and entries the summary shows.
QStringList summaryRows(const TErrorSummaryForm &dialog)
{
    QStringList rows;
    const QTreeWidget *vt = dialog.ErrorTreeFrame->VT;
    for (int g = 0; g < vt->topLevelItemCount(); ++g) {
        const QTreeWidgetItem *group = vt->topLevelItem(g);
        // Hidden groups are left out, so the result matches what a user sees. A group's title is
        // in column 0, an entry's text in column 1; the two leading blanks tell entries from
        // groups.
        if (group->isHidden()) continue;
        rows << group->text(0);
        for (int i = 0; i < group->childCount(); ++i) rows << "  " + group->child(i)->text(1);
    }
    return rows;
}

// The keys of a section of an INI file, in file order.
QStringList sectionLines(const QString &file, const QString &section)
{
    QStringList out;
    bool in = false;
    for (const QString &line : QString::fromUtf8(readFile(file)).split(QRegularExpression("\r?\n"))) {
        if (line.startsWith(QLatin1Char('['))) {
            in = line == "[" + section + "]";
            // Any header line ends the section before it and is itself left out; lines ahead of
            // the first header are dropped because in starts as false. For "AutoRun" the exported
            // file gives "open=Start" and "icon=menu.ico", whole lines with their values.
            continue;
        }
        if (in && !line.isEmpty()) out << line;
    }
    return out;
}

// Everything the user types, as the project stores it.
struct Typed {
    QString title, icon, startPage, infoPage, types, destination;
};

class WizardEndToEnd : public WizardFormFixture {
protected:
    void SetUp() override
    {
        WizardFormFixture::SetUp();
        // Each start is kept as "target|working folder" and reported as 0, so no program really
        // runs.
        SetProgramStartHook([this](const ProgramStartRequest &r) {
            starts << r.target + "|" + r.workingFolder;
            return 0;
        });
    }
    void TearDown() override
    {
        // The hook holds a pointer to this fixture, so it must go before the fixture does. The
        // menu window is destroyed ahead of the units it was built on, and the base class cleans
        // up last, also after an ASSERT has ended the test early.
        SetProgramStartHook({});
        menuWindow.reset();
        menuUnits_.finalize();
        WizardFormFixture::TearDown();
    }

    // A player installation, registered in the machine's hive.
    void installPlayer()
    {
        const QString install = folder("Norvika");
        for (const char *name : {"norvika.jpg", "fmod.dll", "lwf215p.dll", "lwf_jp2.dll", "Player.exe"})
            writeFile(install + name, name);
        // Both scope arguments name the machine folder so that the write lands in the machine's
        // hive. The scope ends with this method, and the wizard then finds the key from the user's
        // side.
        XdgConfigFixture::Scope asMachine(machineFolder(), machineFolder());
        TRegistry seed;
        ASSERT_TRUE(seed.OpenKey(QStringLiteral("\\SOFTWARE\\Velmorin\\Norvika Quorra\\7.x"), true));
        ASSERT_TRUE(seed.WriteString(QStringLiteral("InstallDir"), install));
    }

    // Answers the next error summary: records what it shows and closes it.
    void answerSummary()
    {
        // Runs inside the summary's own event loop, since the export blocks while the dialog is
        // open. If the dialog is not up yet, it tries again after 20 ms. The rows are read before
        // Return closes the dialog.
        auto *dialog = qobject_cast<TErrorSummaryForm *>(QApplication::activeModalWidget());
        if (!dialog) {
            QTimer::singleShot(20, [this] { answerSummary(); });
            return;
        }
        summary = summaryRows(*dialog);
        QTest::keyClick(dialog, Qt::Key_Return);
    }

    QStringList starts;
    QStringList summary;
    UnitList menuUnits_;
    std::unique_ptr<Tfrm_Main> menuWindow;
};

TEST_F(WizardEndToEnd, AProjectIsTypedSavedOpenedAgainAndExportedToADiscThatRuns)
{
    installPlayer();
    const QString home = folder("program");
    QDir().mkpath(home);
    // The export takes the menu program from HomeDir, where it is called "Lumivox", and puts it on
    // the disc as "Start".
    ASSERT_TRUE(QFile::copy(QStringLiteral(LUMIVOX_MENU_PROGRAM), home + "Lumivox"));
    GetDirManager()->SetDir(QStringLiteral("HomeDir"), home, 0);
    QDir().mkpath(path("art"));
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::darkBlue);
    ASSERT_TRUE(picture.save(path("art/menu.ico"), "ICO"));
    QDir().mkpath(path("projects"));
    const Typed typed{"Beispiel-CD", path("art/menu.ico"), "index.html", "info.html", "exe;pdf", folder("disc")};

    open();
    form->activateWindow();
    // Qt delivers shortcuts such as Ctrl+S just to the active window, so the test cannot go on
    // before this one is.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(form->windowTitle(), caption("Unbenannt.lvm"));

    // "Projekt".
    auto *p = qobject_cast<Project *>(form->CurrentPage());
    ASSERT_TRUE(p);
    // isVisibleTo asks whether the warning would show if the page did, so the answer does not
    // depend on the window's state. An empty start page raises the warning, and typing one clears
    // it.
    EXPECT_TRUE(p->aimgWarningStartPage->isVisibleTo(p));
    retype(p->edTitle, typed.title);
    EXPECT_EQ(form->windowTitle(), caption("Unbenannt.lvm*"));
    retype(p->jvfIcon, typed.icon);
    EXPECT_FALSE(p->imgIcon->pixmap().isNull()) << "the icon's preview";
    retype(p->edStartPage, typed.startPage);
    EXPECT_FALSE(p->aimgWarningStartPage->isVisibleTo(p));
    retype(p->edInfoPage, typed.infoPage);
    retype(p->edStartableTypes, typed.types);
    clickButton(p->cbStartNorvikas);

    // "Visuelle Darstellung".
    auto *v = page<Visualization>(1);
    ASSERT_TRUE(v);
    choose(v->cobBorderType, 1);
    clickButton(v->ChooseResolutionFrame31->Res800x600);
    EXPECT_EQ(menu()->Width, 800);
    EXPECT_EQ(menu()->Height, 600);
    clickButton(v->ChooseResolutionFrame31->ResUser);
    retypeNumber(v->ChooseResolutionFrame31->WidthEdit, "1000");
    retypeNumber(v->ChooseResolutionFrame31->HeightEdit, "700");
    // Turning the toolbar off must disable the three controls that depend on it. The second click
    // turns it on again, as disabled controls would ignore the input that follows.
    clickButton(v->cbShowToolbar);
    EXPECT_FALSE(v->ButtonTreeView->isEnabled());
    EXPECT_FALSE(v->cbLargeToolbar->isEnabled());
    EXPECT_FALSE(v->cobStyle->isEnabled());
    clickButton(v->cbShowToolbar);
    clickButton(v->cbLargeToolbar);
    choose(v->cobStyle, 1);
    clickCheck(v->ButtonTreeView, buttonNode(v->ButtonTreeView, "Drucken"));
    clickButton(v->cbShowBrowserContextMenu);
    clickButton(v->cbShowBrowserStatusBar);

    // "Erstellen/Export".
    auto *e = page<Export>(2);
    ASSERT_TRUE(e);
    // Typed without a closing slash but stored with one: typed.destination comes from folder(),
    // the text here from path().
    retype(e->vetDestinationFolder, path("disc"));
    clickButton(e->cbCopyNorvikaPlayer);
    EXPECT_FALSE(e->aImgWarningCopyNorvikaPlayer->isVisibleTo(e)) << "the player is installed";
    clickButton(e->cbStartAfterExport);

    // Ctrl+S: an untitled project goes through the save dialog.
    files = {path("projects/beispiel")};
    // The name given to the dialog has no extension; the wizard adds ".lvm", as the title and the
    // saved path show.
    QTest::keyClick(e->cbStartAfterExport, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialogs, QStringList{"SaveDialog|Lumivox-Projekt speichern"});
    const QString saved = path("projects/beispiel.lvm");
    EXPECT_EQ(form->windowTitle(), caption("beispiel.lvm"));

    // The file holds what was typed, field by field.
    {
        // A second project object reads the file, so these checks prove what is on disk and not
        // what the window still holds in memory. It is released by free() at the end of the block.
        TMenuProject *check = lumivox::create<TMenuProject>();
        ASSERT_TRUE(check->LoadFromFile(saved));
        const TMenuConfig *m = check->MenuConfig();
        const TMainConfig *c = check->MainConfig();
        EXPECT_EQ(m->Title, typed.title);
        EXPECT_EQ(m->Icon, typed.icon);
        EXPECT_EQ(m->StartPage, typed.startPage);
        EXPECT_EQ(m->InfoPage, typed.infoPage);
        EXPECT_EQ(m->StartableTypes, typed.types);
        EXPECT_FALSE(m->StartNorvikas);
        EXPECT_TRUE(m->ShowBorder);
        EXPECT_FALSE(m->CanResize);
        EXPECT_EQ(m->Width, 1000);
        EXPECT_EQ(m->Height, 700);
        EXPECT_FALSE(m->FullScreen);
        EXPECT_TRUE(m->ShowToolBar);
        EXPECT_TRUE(m->LargeToolBar);
        // The list index and the stored number differ: index 1, "Flach", is stored as 2.
        EXPECT_EQ(m->Style, 2);
        EXPECT_FALSE(m->ShowPrint);
        EXPECT_TRUE(m->ShowBackward && m->ShowForward && m->ShowHomePage && m->ShowAbout && m->ShowExit
                    && m->ShowOptions);
        EXPECT_FALSE(m->ShowBrowserContextMenu);
        EXPECT_FALSE(m->ShowBrowserStatusBar);
        EXPECT_EQ(c->DestinationFolder, typed.destination);
        EXPECT_TRUE(c->CopyPlayer);
        EXPECT_TRUE(c->StartAfterExport);
        check->free();
    }

    // New empties every control; Open of the saved file restores them.
    QTest::keyClick(e->cbStartAfterExport, Qt::Key_N, Qt::ControlModifier);
    // No asterisk after New: emptying the controls must not count as a change to the fresh
    // project.
    EXPECT_EQ(form->windowTitle(), caption("Unbenannt.lvm"));
    EXPECT_EQ(e->vetDestinationFolder->text(), QString());
    EXPECT_FALSE(e->cbCopyNorvikaPlayer->isChecked());
    EXPECT_FALSE(e->cbStartAfterExport->isChecked());
    files = {saved};
    QTest::keyClick(e->cbStartAfterExport, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(form->windowTitle(), caption("beispiel.lvm"));
    EXPECT_EQ(e->vetDestinationFolder->text(), typed.destination);
    EXPECT_TRUE(e->cbCopyNorvikaPlayer->isChecked());
    EXPECT_TRUE(e->cbStartAfterExport->isChecked());
    v = page<Visualization>(1);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->cobBorderType->currentIndex(), 1);
    EXPECT_TRUE(v->ChooseResolutionFrame31->ResUser->isChecked());
    EXPECT_EQ(v->ChooseResolutionFrame31->WidthEdit->GetValue(), 1000);
    EXPECT_EQ(v->ChooseResolutionFrame31->HeightEdit->GetValue(), 700);
    EXPECT_TRUE(v->cbShowToolbar->isChecked());
    EXPECT_TRUE(v->cbLargeToolbar->isChecked());
    EXPECT_EQ(v->cobStyle->currentText(), QStringLiteral("Flach"));
    EXPECT_EQ(checkedButtons(v->ButtonTreeView),
              QStringList({"Zurück", "Vorwärts", "Start-Seite", "Info-Seite", "Beenden"}));
    EXPECT_FALSE(v->cbShowBrowserContextMenu->isChecked());
    EXPECT_FALSE(v->cbShowBrowserStatusBar->isChecked());
    p = page<Project>(0);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->edTitle->text(), typed.title);
    EXPECT_EQ(p->jvfIcon->text(), typed.icon);
    EXPECT_EQ(p->edStartPage->text(), typed.startPage);
    EXPECT_EQ(p->edInfoPage->text(), typed.infoPage);
    EXPECT_EQ(p->edStartableTypes->text(), typed.types);
    EXPECT_FALSE(p->cbStartNorvikas->isChecked());
    // Loading fills the controls and the page changes show them, but neither may mark the project
    // as modified, or closing would ask about changes nobody made.
    EXPECT_FALSE(form->Project->GetModified());

    // "Starten" exports into the disc folder and sums up.
    e = page<Export>(2);
    ASSERT_TRUE(e);
    // Must be set before the click, which does not return until the summary has been closed.
    QTimer::singleShot(20, [this] { answerSummary(); });
    QTest::mouseClick(e->btnStartExport, Qt::LeftButton);
    const QString disc = folder("disc");
    // The summary shows the hint's CR breaks as line breaks.
    EXPECT_EQ(summary, QStringList({"Hinweise: 1", "  Wenn die Zusammenstellung alle benötigten Dateien enthält, können "
                                                "Sie den Inhalt des Ordners\n\n\"" + disc + "\"\n\n nun auf eine CD "
                                                "oder DVD brennen."}));
    EXPECT_EQ(starts, QStringList{disc + "Start|" + disc}) << "the menu starts after the export";
    EXPECT_TRUE(QFileInfo(disc + "Start").isExecutable());
    EXPECT_TRUE(QFileInfo(disc + "menu.ico").isFile());
    EXPECT_TRUE(QFileInfo(disc + "Player/Player.exe").isFile());
    EXPECT_EQ(sectionLines(disc + "autorun.inf", "AutoRun"), QStringList({"open=Start", "icon=menu.ico"}));
    // Compared in file order, so a key that moves fails the test too. Switches are written as 0 or
    // 1, and the empty BaseDir keeps its line.
    EXPECT_EQ(sectionLines(disc + "autorun.inf", "Lumivox"),
              QStringList({"Title=Beispiel-CD", "ShowBorder=1", "FullScreen=0", "Width=1000", "Height=700", "Style=2",
                           "CanResize=0", "ShowToolBar=1", "LargeToolBar=1", "ShowForward=1", "ShowBackward=1",
                           "ShowHomePage=1", "ShowAbout=1", "ShowPrint=0", "ShowExit=1", "ShowOptions=1",
                           "StartPage=index.html", "InfoPage=info.html", "ShowBrowserContextMenu=0",
                           "ShowBrowserStatusBar=0", "StartNorvikas=0", "BaseDir=", "StartableTypes=exe;pdf"}));

    // Closing with changes asks; Cancel keeps the window open.
    p = page<Project>(0);
    ASSERT_TRUE(p);
    retype(p->edTitle, "Beispiel-CD 2");
    // Cancel has to veto the close and leave the window visible; No closes it and drops the new
    // title. The exported autorun.inf therefore still says "Beispiel-CD".
    answers = {IDCANCEL};
    messages.clear();
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(messages, QStringList{"Das aktuelle Projekt wurde geändert. Soll es gespeichert werden?"});
    answers = {IDNO};
    EXPECT_TRUE(form->close());
    form.reset();
    EXPECT_EQ(sectionLines(disc + "autorun.inf", "Lumivox").first(), QStringLiteral("Title=Beispiel-CD"));

    // The exported "Start" is the menu program: it opens its window on the
    // disc with the pages the user puts there.
    units_.finalize();
    // The menu program gets a unit list of its own, started after the wizard's has been finalized,
    // as if it were a separate program.
    AppendMenuProgramUnits(menuUnits_);
    menuUnits_.initialize();
    writeFile(disc + "index.html", "<html><head><title>Start</title></head><body>"
                                   "<a id='info' href='command:INFO'>Info</a></body></html>");
    writeFile(disc + "info.html", "<html><head><title>Info</title></head><body>Info</body></html>");
    TParameterParser parameters(true);
    parameters.Parse();
    menuWindow = std::make_unique<Tfrm_Main>(disc, parameters);
    EXPECT_EQ(menuWindow->windowTitle(), QStringLiteral("Beispiel-CD - Velmorin Lumivox"));
    EXPECT_EQ(menuWindow->IconFile(), disc + "menu.ico");
    // Attached before show() so that the first page's load cannot slip past the recorder.
    LoadRecorder loads(menuWindow->WebBrowser);
    menuWindow->show();
    ASSERT_TRUE(loads.waitFor(QUrl::fromLocalFile(disc + "index.html")));
    // The link holds "command:INFO" and no file name; the menu has to turn it into the InfoPage of
    // autorun.inf, which is info.html on the disc.
    clickElement(menuWindow->WebBrowser, QStringLiteral("info"));
    ASSERT_TRUE(loads.waitFor(QUrl::fromLocalFile(disc + "info.html")));

}

} // namespace
