/*
 * Drives the wizard's main window through its own controls and actions and checks the project, the
 * window title and the boxes that result. A test calls open(), sets files and answers as the
 * replies to coming file dialogs and questions, and afterwards reads dialogs and messages for what
 * was shown. Edits on a page go straight into the project's configuration, and UpdateCurrentPage
 * carries the configuration back into the controls, so both directions are covered. Pages stay in
 * use when New or Open replaces the project, which is why some tests go on clicking the same
 * controls afterwards.
 */
#include "WizardFormFixture.h"

#include "ButtonTreeSupport.h"

#include "core/object/InterfaceImp.h"
#include "core/object/ModuleResources.h"
#include "core/tree/TreeInt.h"
#include "core/tree/TreeItemInfoInt.h"
#include "platform/DesktopOpen.h"
#include "support/FileHelpers.h"
#include "support/WaitUntil.h"
#include "ui/controls/AlphaImage.h"
#include "ui/controls/ChooseResolutionAndFullScreen.h"
#include "ui/shell/RegistrationUpdateInt.h"
#include "ui/dialogs/VETDirectoryEdit.h"
#include "wizard/ButtonItem.h"
#include "wizard/ButtonTreeView.h"
#include "wizard/LumivoxWizardExportFrame.h"
#include "wizard/LumivoxWizardProjectFrame.h"
#include "wizard/LumivoxWizardVisualizationFrame.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTranslator>

using namespace lumivox;
using namespace lumivox::test;

namespace {

using Project = TLumivoxWizardProjectFrame;
using Visualization = TLumivoxWizardVisualizationFrame;
using Export = TLumivoxWizardExportFrame;

QString DataFile(const char *name) { return QStringLiteral(LUMIVOX_TEST_DATA "/") + QString::fromLatin1(name); }

class WizardForm : public WizardFormFixture {};

} // namespace

TEST_F(WizardForm, CaptionNamesTheProductAndTheFileAndMarksChanges)
{
    open();
    EXPECT_EQ(form->windowTitle(), caption("Unbenannt.lvm"));
    // Fixes the width only; the height is compared with itself.
    EXPECT_EQ(form->size(), QSize(793, form->height()));
    EXPECT_EQ(form->PageButtons()->Items(0)->Caption(), QStringLiteral("Projekt"));
    EXPECT_EQ(form->PageButtons()->Items(1)->Caption(), QStringLiteral("Visuelle Darstellung"));
    EXPECT_EQ(form->PageButtons()->Items(2)->Caption(), QStringLiteral("Erstellen/Export"));
    EXPECT_EQ(form->PageCaptionLabel->text(), QStringLiteral("Projekt"));

    // The project page is the one shown right after opening.
    auto *p = qobject_cast<Project *>(form->CurrentPage());
    ASSERT_TRUE(p);
    EXPECT_FALSE(form->Project->GetModified()) << "filling a page changes nothing";
    // The typed letter lands behind the existing title, hence "UnbenanntX". The same keystroke
    // marks the project as modified, shown by the asterisk behind the file name.
    QTest::keyClicks(p->edTitle, "X");
    EXPECT_EQ(menu()->Title, QStringLiteral("UnbenanntX"));
    EXPECT_EQ(form->windowTitle(), caption("Unbenannt.lvm*"));
}

TEST_F(WizardForm, MenusCarryTheActionsWithTheirTextsAndShortcuts)
{
    open();
    // An empty shortcut in the table demands that the action has none.
    struct Case {
        QAction *action;
        const char *caption, *hint;
        QKeySequence shortcut;
    };
    const Case cases[] = {
        {form->NewAction, "Neu", "Ein neues Projekt anlegen", QKeySequence("Ctrl+N")},
        {form->OpenAction, "Öffnen", "Ein bestehendes Projekt öffnen", QKeySequence("Ctrl+O")},
        {form->SaveAction, "Speichern", "Das aktuelle Projekt speichern", QKeySequence("Ctrl+S")},
        {form->SaveAsAction, "Speichern unter", "Das aktuelle Projekt unter einem anderen Dateinamen speichern", {}},
        {form->ExitAction, "Beenden", "Das Programm beenden", QKeySequence("Alt+F4")},
        {form->AboutAction, "Info über", "Informationen über dieses Programm", {}},
        {form->HelpAction, "Hilfe", "Ruft die Hilfe zum Programm auf", QKeySequence("F1")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(c.action->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(c.action->statusTip(), QString::fromUtf8(c.hint));
        EXPECT_EQ(c.action->shortcut(), c.shortcut);
        // The hint line shows the hint of the item under the mouse.
        c.action->showStatusText(form->MainMenu);
        EXPECT_EQ(form->HintLabel->text(), QString::fromUtf8(c.hint));
    }
    // Separators are listed as "-", so the grouping of a menu is compared along with its texts.
    const auto titles = [](QMenu *m) {
        QStringList out;
        for (QAction *a : m->actions()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    };
    EXPECT_EQ(form->dxBarFile->title(), QStringLiteral("Datei"));
    EXPECT_EQ(titles(form->dxBarFile),
              QStringList({"Neu", "Öffnen", "-", "Speichern", "Speichern unter", "-", "Beenden"}));
    EXPECT_EQ(form->dxBarSubItem1->title(), QStringLiteral("Hilfe"));
    EXPECT_EQ(titles(form->dxBarSubItem1), QStringList({"Hilfe", "-", "Info über"}));
    EXPECT_TRUE(form->MainMenu->isVisible());
    EXPECT_EQ(form->SubImageList1->ImageNames().Count(), 6);
}

TEST_F(WizardForm, SaveAsCancelledMarksTheProjectModifiedAndSaveCancelledKeepsTheState)
{
    open();
    // A null file name stands for a cancelled dialog.
    files = {QString()};
    // The project has no name of its own yet, so Save asks for one just as Save As does.
    form->SaveAction->trigger();
    EXPECT_EQ(dialogs, QStringList{"SaveDialog|Lumivox-Projekt speichern"});
    EXPECT_FALSE(form->Project->GetModified());
    EXPECT_EQ(form->windowTitle(), caption("Unbenannt.lvm"));

    files = {QString()};
    form->SaveAsAction->trigger();
    // Cancelling Save As sets the flag although nothing was edited, unlike the cancelled Save
    // above. Code that relies on the flag has to expect this.
    EXPECT_TRUE(form->Project->GetModified());
    EXPECT_EQ(form->windowTitle(), caption("Unbenannt.lvm*"));

    // A successful Save As leaves it unmodified, under the chosen name and
    // with the default extension.
    files = {path("menu")};
    form->SaveAsAction->trigger();
    EXPECT_FALSE(form->Project->GetModified());
    // "menu" was chosen without an extension and comes back as "menu.lvm".
    EXPECT_EQ(form->Project->FileName, path("menu.lvm"));
    EXPECT_EQ(form->windowTitle(), caption("menu.lvm"));
    EXPECT_TRUE(QFileInfo(path("menu.lvm")).isFile());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(WizardForm, AFailedSaveShowsTheErrorAndKeepsTheProjectModified)
{
    open();
    writeFile(path("plain"), "a regular file where a folder is expected");
    auto *p = qobject_cast<Project *>(form->CurrentPage());
    QTest::keyClicks(p->edTitle, "!");

    // Save As into the "folder" that is a regular file.
    files = {path("plain/menu.lvm")};
    form->SaveAsAction->trigger();
    EXPECT_EQ(messages, QStringList{"Die Datei \"" + path("plain/menu.lvm") + "\" kann nicht gespeichert werden."});
    // The project keeps its old name after the failed Save As, so a later Save does not aim at the
    // path that failed.
    EXPECT_EQ(form->windowTitle(), caption("Unbenannt.lvm*"));

    // A plain Save of a named project whose folder went is no longer silent.
    QDir().mkpath(path("projects"));
    files = {path("projects/menu.lvm")};
    form->SaveAsAction->trigger();
    ASSERT_EQ(form->Project->FileName, path("projects/menu.lvm"));
    QTest::keyClicks(p->edTitle, "?");
    // The folder is replaced by a regular file, so the save would fail even if it tried to create
    // missing folders.
    ASSERT_TRUE(QDir(path("projects")).removeRecursively());
    writeFile(path("projects"), "now a regular file");
    // Drops the message of the failed Save As above, so the next comparison covers Save alone.
    messages.clear();
    form->SaveAction->trigger();
    EXPECT_EQ(messages, QStringList{"Die Datei \"" + path("projects/menu.lvm") + "\" kann nicht gespeichert werden."});
    EXPECT_TRUE(form->Project->GetModified());
    EXPECT_EQ(form->windowTitle(), caption("menu.lvm*"));
}

// Four inputs that are no project, among them a plain text file and a path that does not exist,
// must end the same way: an untitled, unmodified project and one message naming the file.
TEST_F(WizardForm, OpeningAFileThatIsNoProjectKeepsAnUntitledProjectAndSaysSo)
{
    open();
    writeFile(path("notes.txt"), "no container at all");
    for (const QString &file : {DataFile("containers/empty-settings-list.vqf"), DataFile("containers/one-chunk.vqf"),
                                path("notes.txt"), path("missing.lvm")}) {
        SCOPED_TRACE(file.toStdString());
        messages.clear();
        files = {file};
        form->OpenAction->trigger();
        EXPECT_EQ(form->windowTitle(), caption("Unbenannt.lvm"));
        EXPECT_EQ(form->Project->FileName, QStringLiteral("Unbenannt.lvm"));
        EXPECT_FALSE(form->Project->GetModified());
        // Must stop the test on a mismatch, since messages[0] is read next.
        ASSERT_EQ(messages.size(), 1);
        // Compares just the start of the message, leaving room for a reason behind it.
        EXPECT_TRUE(messages[0].startsWith("Die Datei \"" + file + "\" kann nicht geöffnet werden"));
    }
    // So a Save asks for a name instead of overwriting the foreign file.
    const QByteArray before = readFile(DataFile("containers/one-chunk.vqf"));
    dialogs.clear();
    files = {QString()};
    form->SaveAction->trigger();
    // One dialog appeared, so Save treated the project as unnamed.
    EXPECT_EQ(dialogs.size(), 1);
    EXPECT_EQ(readFile(DataFile("containers/one-chunk.vqf")), before);

    // A real project opens under its name.
    messages.clear();
    files = {DataFile("project/all-fields.lvm")};
    form->OpenAction->trigger();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(form->windowTitle(), caption("all-fields.lvm"));
}

TEST_F(WizardForm, BorderTypesMapToBorderAndResizing)
{
    open();
    auto *v = page<Visualization>(1);
    ASSERT_TRUE(v);
    struct Case {
        int index;
        bool border, resize;
    };
    // Index 2 stands for neither border nor resizing, 1 for a border alone and 0 for both.
    for (const Case c : {Case{2, false, false}, Case{1, true, false}, Case{0, true, true}}) {
        SCOPED_TRACE(c.index);
        v->cobBorderType->setFocus();
        QTest::keyClick(v->cobBorderType, c.index == 2 ? Qt::Key_End : c.index == 1 ? Qt::Key_Down : Qt::Key_Home);
        // A single Down depends on where the list stood: from the last entry it would not move.
        // Home and then Down reach index 1 from any position.
        if (c.index == 1) {
            QTest::keyClick(v->cobBorderType, Qt::Key_Home);
            QTest::keyClick(v->cobBorderType, Qt::Key_Down);
        }
        EXPECT_EQ(v->cobBorderType->currentIndex(), c.index);
        EXPECT_EQ(menu()->ShowBorder, c.border);
        EXPECT_EQ(menu()->CanResize, c.resize);
    }
    // The blank at the end belongs to the entry's text.
    EXPECT_EQ(v->cobBorderType->itemText(2), QStringLiteral("Keiner "));

    // What a project holds shows as the matching entry.
    struct Shown {
        bool border, resize;
        int index;
    };
    // Without a border the resize setting does not matter for display, so both combinations show
    // index 2.
    for (const Shown s : {Shown{false, true, 2}, Shown{false, false, 2}, Shown{true, false, 1}, Shown{true, true, 0}}) {
        menu()->ShowBorder = s.border;
        menu()->CanResize = s.resize;
        // The configuration was changed behind the page's back; this call brings the controls up
        // to date.
        form->UpdateCurrentPage();
        EXPECT_EQ(v->cobBorderType->currentIndex(), s.index);
    }
}

TEST_F(WizardForm, AProjectWithoutStyleShowsNoneAndTheToolbarSwitchesItsDependents)
{
    open();
    auto *v = page<Visualization>(1);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->cobStyle->currentIndex(), 2);
    menu()->Style = 0;
    form->UpdateCurrentPage();
    // Styles count from 1 while the list counts from 0, so Style 4 shows as index 3 and Style 0 as
    // -1, which is no selection.
    EXPECT_EQ(v->cobStyle->currentIndex(), -1);
    // Refreshing the page must not be taken for an edit by the user.
    EXPECT_FALSE(form->Project->GetModified());

    // Unchecking the toolbar disables the tree, the size and the style but keeps their values.
    menu()->Style = 4;
    menu()->LargeToolBar = true;
    form->UpdateCurrentPage();
    clickButton(v->cbShowToolbar);
    EXPECT_FALSE(menu()->ShowToolBar);
    EXPECT_FALSE(v->ButtonTreeView->isEnabled());
    EXPECT_FALSE(v->cbLargeToolbar->isEnabled());
    EXPECT_FALSE(v->cobStyle->isEnabled());
    EXPECT_TRUE(v->cbLargeToolbar->isChecked());
    EXPECT_EQ(v->cobStyle->currentIndex(), 3);
    EXPECT_EQ(menu()->Style, 4);
    // Switching the toolbar on again enables the dependents without needing to restore their
    // values, as these were not cleared.
    clickButton(v->cbShowToolbar);
    EXPECT_TRUE(v->ButtonTreeView->isEnabled());
    EXPECT_TRUE(v->cobStyle->isEnabled());
}

TEST_F(WizardForm, TheButtonTreeSwitchesToolbarButtonsOfTheProjectShownAlsoAfterNewAndOpen)
{
    open();
    auto *v = page<Visualization>(1);
    ASSERT_TRUE(v);
    TButtonTreeView *tree = v->ButtonTreeView;
    QStringList captions;
    // Walks the top-level rows, which are all the entries there are because entries take no
    // children.
    for (int row = 0; row < tree->model()->rowCount(); ++row) captions << tree->model()->index(row, 0).data().toString();
    EXPECT_EQ(captions, QStringList({"Zurück", "Vorwärts", "Start-Seite", "Info-Seite", "Drucken", "Beenden"}));

    // The caption decides which setting a check mark switches; "Drucken" belongs to ShowPrint.
    clickCheck(tree, buttonNode(tree, "Drucken"));
    EXPECT_FALSE(menu()->ShowPrint);
    EXPECT_TRUE(form->Project->GetModified());
    EXPECT_EQ(form->windowTitle(), caption("Unbenannt.lvm*"));

    // New: the entries belong to the new project (the old one is gone).
    answers = {IDNO};
    // The project is modified, so New asks first; the answer IDNO goes on without saving.
    // ShowPrint is true again because it now comes from the new project.
    form->NewAction->trigger();
    EXPECT_TRUE(menu()->ShowPrint);
    EXPECT_FALSE(form->Project->GetModified());
    EXPECT_EQ(buttonNode(tree, "Drucken").data(Qt::CheckStateRole).toInt(), Qt::Checked);
    // A click after New must reach the new project. An entry still tied to the old one would leave
    // ShowExit unchanged here.
    clickCheck(tree, buttonNode(tree, "Beenden"));
    EXPECT_FALSE(menu()->ShowExit);
    EXPECT_TRUE(form->Project->GetModified());

    // Open: the same for the opened project.
    answers = {IDNO};
    files = {DataFile("project/new-project.lvm")};
    form->OpenAction->trigger();
    ASSERT_EQ(form->windowTitle(), caption("new-project.lvm"));
    EXPECT_EQ(buttonNode(tree, "Beenden").data(Qt::CheckStateRole).toInt(), Qt::Checked);
    clickCheck(tree, buttonNode(tree, "Zurück"));
    EXPECT_FALSE(menu()->ShowBackward);
    EXPECT_TRUE(menu()->ShowOptions) << "no entry switches the options button";

    // Entries refuse children, dragging and the Delete key.
    const Ref<ITreeItem> item = tree->ItemOf(buttonNode(tree, "Drucken"));
    EXPECT_FALSE(tree->CanHaveChildren(buttonNode(tree, "Drucken"), item));
    EXPECT_FALSE(tree->AllowDragging());
    tree->setCurrentIndex(buttonNode(tree, "Drucken"));
    // The row count below shows that the key removed nothing.
    QTest::keyClick(tree, Qt::Key_Delete);
    EXPECT_EQ(tree->model()->rowCount(), 6);
}

TEST_F(WizardForm, AButtonEntryWithoutProjectOnlyKeepsItsState)
{
    // Written in lower case on purpose, to match the entry for ShowPrint without regard to case.
    const Ref<TButtonItem> item = make<TButtonItem>(QStringLiteral("drucken"));
    item->SetChecked(false);
    EXPECT_FALSE(item->GetChecked());
    TMenuProject *project = lumivox::create<TMenuProject>();
    item->SetMenuProject(project);
    // ShowPrint is true in a new project, so this writes the value it already has and must not
    // mark the project as modified.
    item->SetChecked(true);
    EXPECT_FALSE(project->GetModified()) << "the field had that value";
    item->SetChecked(false);
    EXPECT_FALSE(project->MenuConfig()->ShowPrint) << "captions match without regard to case";
    EXPECT_TRUE(project->GetModified());
    // Detached before the project is freed, so the entry does not keep pointing at a deleted
    // object.
    item->SetMenuProject(nullptr);
    project->free();
}

TEST_F(WizardForm, TheDestinationFolderIsStoredWithASlashAndWarnedAboutUntilItExists)
{
    open();
    auto *e = page<Export>(2);
    ASSERT_TRUE(e);
    // isVisibleTo asks whether the sign would show if the page did, so the result does not depend
    // on the window being on screen.
    EXPECT_TRUE(e->aImgWarningDestinationFolder->isVisibleTo(e));
    TModuleResource picture;
    EXPECT_TRUE(FindModuleResource(thisModuleHandle(), QStringLiteral("RCDATA"), QStringLiteral("WarningSign"), picture))
        << "the warning sign is a picture of the program";
    QTest::keyClicks(e->vetDestinationFolder, path("disc"));
    // The slash is added in the stored value, while the field keeps what was typed.
    EXPECT_EQ(main()->DestinationFolder, folder("disc"));
    EXPECT_TRUE(e->aImgWarningDestinationFolder->isVisibleTo(e));
    QDir().mkpath(path("disc"));
    // Typing the slash by hand makes the page check the folder again, which now exists, and the
    // stored path still ends in a single slash.
    QTest::keyClicks(e->vetDestinationFolder, "/");
    EXPECT_EQ(main()->DestinationFolder, folder("disc"));
    EXPECT_FALSE(e->aImgWarningDestinationFolder->isVisibleTo(e));
    e->vetDestinationFolder->clear();
    // An emptied field is stored as empty and not as a lone slash, which would mean the root
    // folder.
    EXPECT_EQ(main()->DestinationFolder, QString());

    // The player warning shows while the player is wanted and not installed.
    EXPECT_FALSE(e->aImgWarningCopyNorvikaPlayer->isVisibleTo(e));
    clickButton(e->cbCopyNorvikaPlayer);
    EXPECT_TRUE(main()->CopyPlayer);
    EXPECT_TRUE(e->aImgWarningCopyNorvikaPlayer->isVisibleTo(e));
}

TEST_F(WizardForm, ThePagesLinkToTheHelpAndTheUpdateServiceIsAskedAtTheFirstActivation)
{
    // Takes the place of the update service and writes down the calls it gets, so their order can
    // be compared. The rest of the interface is filled in with do-nothing answers.
    class TRecordingUpdate : public Implements<TInterfaceImp, IRegistrationUpdate> {
    public:
        QStringList calls;
        TNotifyEvent event;
        void RegisterMenuItems() override { calls << "menu items"; }
        // The two flags appear as 0 or 1, so "check 0 0" is a check that is neither forced nor
        // manual.
        void CheckForUpdates(bool forced, bool manual) override { calls << QStringLiteral("check %1 %2").arg(forced).arg(manual); }
        void ShowUpdateDialog() override {}
        bool GetUpdateAvailable() override { return false; }
        TNotifyEvent GetOnUpdateAvailable() override { return event; }
        void RunUpdateCheck(int param) override { calls << QStringLiteral("run %1").arg(param); }
        void SetOnUpdateAvailable(TNotifyEvent e) override { event = std::move(e); }
    };
    const Ref<TRecordingUpdate> update = make<TRecordingUpdate>();
    // Has to be set before open(), because the window asks the service when it is first activated.
    SetRegistrationUpdate(Ref<IRegistrationUpdate>(static_cast<IRegistrationUpdate *>(update.get())));
    open();
    EXPECT_EQ(update->calls, QStringList({"menu items", "check 0 0"}));
    ASSERT_TRUE(update->event);
    // Fires the handler that the window stored in the service. The button may appear a little
    // later, hence the wait below.
    update->event(nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->btnUpdate->isVisibleTo(form.get()); }));
    QTest::mouseClick(form->btnUpdate, Qt::LeftButton);
    EXPECT_EQ(update->calls.last(), QStringLiteral("run 1"));
    SetRegistrationUpdate({});

    // The link of the project page opens the help at the topic "menupages".
    const QString record = path("opened");
    writeFile(path("Lumivox_de.html"), "<html></html>");
    GetDirManager()->SetDir(QStringLiteral("HomeDir"), root_.path(), 0);
    // The shell takes "sh" as its own name, so the address handed to the opener becomes $1 and is
    // written to the record file. No browser is started.
    setDesktopOpener(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), "printf '%s' \"$1\" > '" + record + "'", "sh"});
    auto *p = qobject_cast<Project *>(form->CurrentPage());
    ASSERT_TRUE(p);
    emit p->HTMLabel1->linkActivated(QStringLiteral("menupages"));
    // Waits for content and not for the file itself, since the shell creates it before printf has
    // written anything.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(record).size() > 0; }, OtherSideDeadlineMs));
    EXPECT_TRUE(QString::fromUtf8(readFile(record)).endsWith(QStringLiteral("Lumivox_de.html#menupages")));
    setDesktopOpener(QString());
}

TEST_F(WizardForm, TextsFollowALanguageChange)
{
    // A translator that knows a few of the window's texts in English.
    class TEnglish : public QTranslator {
    public:
        QString translate(const char *context, const char *source, const char *, int) const override
        {
            // Joins context and source text, so a translation applies only to the class it was
            // meant for: "Neu" of the main window gives "TLumivoxWizardForm|Neu".
            const QString key = QString::fromLatin1(context) + QLatin1Char('|') + QString::fromUtf8(source);
            if (key == "TLumivoxWizardForm|Neu") return QStringLiteral("New");
            if (key == "TLumivoxWizardForm|Datei") return QStringLiteral("File");
            if (key == "TLumivoxWizardProjectFrame|Norvikas starten") return QStringLiteral("Start Norvikas");
            // A null string tells Qt that there is no translation, and the source text is used.
            return {};
        }
        // A translator without a loaded file counts as empty, and Qt sends no language change for
        // an empty one.
        bool isEmpty() const override { return false; }
    };
    open();
    auto *p = qobject_cast<Project *>(form->CurrentPage());
    ASSERT_TRUE(p);
    TEnglish english;
    QCoreApplication::installTranslator(&english);
    // The language change reaches the windows as a posted event, so their texts are updated only
    // once events are processed.
    QCoreApplication::processEvents();
    EXPECT_EQ(form->NewAction->text(), QStringLiteral("New"));
    EXPECT_EQ(form->dxBarFile->title(), QStringLiteral("File"));
    EXPECT_EQ(p->cbStartNorvikas->text(), QStringLiteral("Start Norvikas"));
    EXPECT_EQ(form->OpenAction->text(), QStringLiteral("Öffnen")) << "untranslated texts stay German";
    // Taking the translator out triggers the change once more, which brings the German texts back.
    QCoreApplication::removeTranslator(&english);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->NewAction->text(), QStringLiteral("Neu"));
}
