/*
 * Drives the folder chooser widgets over a real temporary folder tree and checks the text, tree
 * selection, OK button and folders that result. Message boxes and file dialogs are answered by
 * hooks, and the modal chooser windows are operated from zero-delay timers queued before the
 * blocking call, so nothing waits for a user. The later tests go through the folder manager: a key
 * built from object names picks the history that presets a dialog and records what was chosen. The
 * hooks and the manager's registration live outside the fixtures, so each TearDown takes them
 * back.
 */
#include "core/object/InterfaceFactoryInt.h"
#include "core/services/FolderManagerImp.h"
#include "ui/controls/GUITools.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/UiStrings.h"
#include "ui/dialogs/VETDirectoryBox.h"
#include "ui/dialogs/VETDirectoryEdit.h"
#include "ui/dialogs/VETDirectoryFrame.h"
#include "ui/dialogs/WrappedFileDialog.h"

#include "support/SettingsFixture.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

using namespace lumivox;
using namespace lumivox::test;

namespace {

using Opt = TVETDirectoryDialogOption;

// A folder tree for the chooser: <tmp>/a/b exists, <tmp>/file is a regular file.
class VETDirectory : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on a half-built
    // tree. Leaving the scope closes the file and puts its byte on disk.
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("a/b")));
        QFile file(path(QStringLiteral("file")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    // The hook from answerBoxes captures this, so it must be replaced before the fixture object is
    // destroyed.
    void TearDown() override { SetMessageBoxHook({}); }
    // Joins without normalising: "a/b/" keeps its last slash, and the comparisons below depend on
    // that difference.
    QString path(const QString &relative) const { return dir_.path() + QLatin1Char('/') + relative; }

    // Answers message boxes with answer and records their texts.
    void answerBoxes(int answer)
    {
        // The answer is captured by value, so a second call replaces it. The recorded texts are
        // kept across calls; a test that counts again has to clear boxes itself.
        SetMessageBoxHook([this, answer](const MessageBoxRequest &r) {
            boxes << r.text;
            return answer;
        });
    }

    // Removes the whole tree on destruction, including folders a test had created. GoogleTest
    // builds a new fixture for each test, so none sees another's folders.
    QTemporaryDir dir_;
    QStringList boxes;
};

} // namespace

TEST_F(VETDirectory, NavigateToAMissingTailStandsOnTheDeepestExistingFolderAndKeepsTheText)
{
    // Three forms of one path are told apart: TreeFolder() is the selected existing folder with a
    // trailing slash, Directory is the text as typed, and GetDirectory() is that text with a slash
    // added. For a/b/c/d the tree stops at a/b/, because c is missing.
    TVETDirectoryFrame frame;
    const QString typed = path(QStringLiteral("a/b/c/d"));
    frame.Navigate(typed);
    EXPECT_EQ(frame.TreeFolder(), path(QStringLiteral("a/b/")));
    EXPECT_EQ(frame.Directory, typed);
    EXPECT_EQ(frame.DirectoryEdit->text(), typed);
    EXPECT_EQ(frame.GetDirectory(), typed + QLatin1Char('/'));

    // Typing moves the tree the same way; an existing folder is selected itself.
    frame.DirectoryEdit->setText(path(QStringLiteral("a")));
    EXPECT_EQ(frame.TreeFolder(), path(QStringLiteral("a/")));
    EXPECT_EQ(frame.Directory, path(QStringLiteral("a")));
    // A relative text has no existing ancestor: the tree shows nothing selected.
    frame.Navigate(QStringLiteral("relative/name"));
    EXPECT_TRUE(frame.VET->selectionModel()->selectedIndexes().isEmpty());
    EXPECT_EQ(frame.Directory, QStringLiteral("relative/name"));
}

TEST_F(VETDirectory, ClickingAFolderInTheTreeTypesIt)
{
    TVETDirectoryFrame frame;
    frame.Navigate(path(QStringLiteral("a")));
    // The view returns its model as the abstract base class; looking up an index by path needs the
    // file system model.
    auto *model = qobject_cast<QFileSystemModel *>(frame.VET->model());
    ASSERT_NE(model, nullptr);
    // Setting the current index stands in for the click. The frame has to pass the folder on to
    // both the edit and Directory, here without a trailing slash.
    frame.VET->setCurrentIndex(model->index(path(QStringLiteral("a/b"))));
    EXPECT_EQ(frame.Directory, path(QStringLiteral("a/b")));
    EXPECT_EQ(frame.DirectoryEdit->text(), path(QStringLiteral("a/b")));
    EXPECT_TRUE(frame.OKBtn->isEnabled());
}

TEST_F(VETDirectory, OkButtonFollowsTheOptionsAndTheText)
{
    struct Case {
        TVETDirectoryDialogOptions options;
        QString text;
        bool enabled;
    };
    const QString existing = path(QStringLiteral("a/b"));
    const QString missing = path(QStringLiteral("a/new"));
    const QString shellItem = QStringLiteral("::{20D04FE0-3AEA-1069-A2D8-08002B30309D}");
    // An empty text and the "::{...}" text are refused with or without doPathMustExist. A missing
    // folder is refused only with that option, and a regular file does not count as an existing
    // folder.
    const Case cases[] = {
        {{}, QString(), false},
        {{}, existing, true},
        {{}, missing, true},
        {{}, shellItem, false},
        {Opt::doPathMustExist, QString(), false},
        {Opt::doPathMustExist, existing, true},
        {Opt::doPathMustExist, missing, false},
        {Opt::doPathMustExist, shellItem, false},
        {Opt::doPathMustExist, path(QStringLiteral("file")), false},
        {Opt::doUNCFormat, existing, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " options " + std::to_string(int(c.options)));
        // A new frame for each case keeps the options and text of the previous one out of the
        // result.
        TVETDirectoryFrame frame;
        frame.SetOptions(c.options);
        frame.SetDirectory(c.text);
        EXPECT_EQ(frame.OKBtn->isEnabled(), c.enabled);
        EXPECT_EQ(frame.Directory, c.text) << "doUNCFormat changes nothing here";
    }

    // A text that reached the edit without a change event is picked up by the poll.
    TVETDirectoryFrame frame;
    frame.SetOptions(Opt::doPathMustExist);
    frame.SetDirectory(missing);
    EXPECT_FALSE(frame.OKBtn->isEnabled());
    {
        // Blocks textChanged, so the edit shows a/b while the frame has not been told. The blocker
        // ends with this scope, and signals work again before the poll runs.
        const QSignalBlocker silent(frame.DirectoryEdit);
        frame.DirectoryEdit->setText(existing);
    }
    // Called directly, so the check needs neither an event loop nor the timer's interval.
    frame.PollTimerTimer();
    EXPECT_EQ(frame.Directory, existing);
    EXPECT_TRUE(frame.OKBtn->isEnabled());
}

TEST_F(VETDirectory, ValidateFollowsTheOptions)
{
    struct Case {
        TVETDirectoryDialogOptions options;
        QString text;
        bool valid;
    };
    // Without doPathMustExist a missing folder is valid as it stands; only an empty text fails.
    const Case cases[] = {
        {{}, QString(), false},
        {{}, path(QStringLiteral("missing")), true},
        {Opt::doPathMustExist, path(QStringLiteral("missing")), false},
        {Opt::doPathMustExist, path(QStringLiteral("a")), true},
        {Opt::doPromt, path(QStringLiteral("missing")), true}, // nothing to create without doPerformCreate
    };
    // Any box would be recorded and answered with cancel, so the empty list after the loop shows
    // that no case asked.
    answerBoxes(IDCANCEL);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        TVETDirectoryFrame frame;
        frame.SetOptions(c.options);
        frame.SetDirectory(c.text);
        EXPECT_EQ(frame.Validate(), c.valid);
    }
    EXPECT_TRUE(boxes.isEmpty());
    // Two of the cases accept the missing folder, so a true result alone does not mean that the
    // folder exists.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("missing"))));
}

TEST_F(VETDirectory, ValidateCreatesMissingParentsOnlyAfterTheUserAgrees)
{
    const QString target = path(QStringLiteral("x/y/z"));
    TVETDirectoryFrame frame;
    frame.SetOptions(Opt::doPerformCreate | Opt::doPromt);
    int oks = 0;
    // Counts accepted presses: the callback must stay silent after a refusal and run once after an
    // agreement.
    frame.SetOnOK([&oks](TVETDirectoryFrame *) { ++oks; });
    frame.SetDirectory(target);

    answerBoxes(IDCANCEL);
    // click() runs the connected slots before it returns, so the outcome can be checked on the
    // next line.
    frame.OKBtn->click();
    EXPECT_FALSE(frame.Accepted);
    EXPECT_EQ(oks, 0);
    // Looks at x, the top of the missing chain: not even the first parent may be made before the
    // user agrees.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("x"))));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], QStringLiteral("Das Verzeichnis \"%1\" ist nicht vorhanden. Soll es erstellt werden?").arg(target));

    // The text of the refused attempt is still in the list; without clearing, the count below
    // would be 2.
    boxes.clear();
    answerBoxes(IDOK);
    frame.OKBtn->click();
    EXPECT_TRUE(frame.Accepted);
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(boxes.size(), 1) << "asked once per OK press";
    // One agreement covers all three missing levels, x, y and z.
    EXPECT_TRUE(QFileInfo(target).isDir());

    // Without doPromt the folder is created at once.
    TVETDirectoryFrame silent;
    silent.SetOptions(Opt::doPerformCreate);
    silent.SetDirectory(path(QStringLiteral("q/r")));
    boxes.clear();
    EXPECT_TRUE(silent.Validate());
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("q/r"))).isDir());
}

TEST_F(VETDirectory, AFolderThatCannotBeCreatedIsReportedAndNotAccepted)
{
    // Below a regular file no folder can be made, not even by root.
    const QString target = path(QStringLiteral("file/sub"));
    TVETDirectoryFrame frame;
    frame.SetOptions(Opt::doPerformCreate | Opt::doPromt);
    frame.SetDirectory(target);
    answerBoxes(IDOK);
    frame.OKBtnClick();
    EXPECT_FALSE(frame.Accepted);
    // The first box is the question, answered with IDOK, and the second reports the failure. The
    // size is asserted first because boxes[1] is read next.
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[1], QStringLiteral("Das Verzeichnis \"%1\" kann nicht erstellt werden.").arg(target));
}

TEST_F(VETDirectory, TheBoxOpensOnItsFolderAndAnswersTheFolderShownLast)
{
    QWidget form;
    form.setObjectName(QStringLiteral("MainForm"));
    TVETDirectoryBox box(&form);
    box.setObjectName(QStringLiteral("DirBox"));
    box.Directory = path(QStringLiteral("a"));
    QString title, shownFirst;
    QSize minimum;
    // Queued before Execute and run by its event loop, when the window and frame exist. The locals
    // captured by reference stay alive because Execute returns before the test body ends.
    QTimer::singleShot(0, [&] {
        ASSERT_NE(box.Frame(), nullptr);
        title = box.Window()->windowTitle();
        minimum = box.Window()->minimumSize();
        shownFirst = box.Frame()->Directory;
        TVETDirectoryFrame *frame = box.Frame();
        // The buttons stand 20 pixels to either side of the panel's middle. With a width of 330,
        // half is 165, so OK starts at 165 - 105 - 20 = 40 and ends at 145, and Cancel starts at
        // 185.
        const int half = frame->Panel3->width() / 2;
        EXPECT_EQ(frame->OKBtn->geometry(), QRect(half - 105 - 20, 8, 105, 25));
        EXPECT_EQ(frame->CancelBtn->x(), half + 20);
        box.Frame()->DirectoryEdit->setText(path(QStringLiteral("a/b")));
        box.Frame()->OKBtn->click();
    });
    EXPECT_TRUE(box.Execute());
    EXPECT_EQ(title, QStringLiteral("Verzeichnis auswählen"));
    EXPECT_EQ(minimum, QSize(330, 350));
    EXPECT_EQ(shownFirst, path(QStringLiteral("a")));
    // The text was typed without a trailing slash; the answer carries one.
    EXPECT_EQ(box.Directory, path(QStringLiteral("a/b/")));
    EXPECT_EQ(box.Frame(), nullptr) << "the window exists only while Execute runs";

    // Cancelled: false, and Directory still holds the folder shown last.
    QTimer::singleShot(0, [&] {
        box.Frame()->DirectoryEdit->setText(path(QStringLiteral("a")));
        box.Frame()->CancelBtn->click();
    });
    EXPECT_FALSE(box.Execute());
    // Cancelling changes only the return value: Directory still moves from a/b/ to a/. A caller
    // that wants to keep its old folder must look at the result before using Directory.
    EXPECT_EQ(box.Directory, path(QStringLiteral("a/")));
}

TEST_F(VETDirectory, TheEditsButtonRunsTheChooserWithTheEditsTitleAndOptions)
{
    QWidget form;
    form.setObjectName(QStringLiteral("MainForm"));
    // Created with form as its parent, which deletes it; the test must not.
    auto *edit = new TVETDirectoryEdit(&form);
    edit->Options = Opt::doPathMustExist;
    edit->SetDirectory(path(QStringLiteral("a")));
    int changes = 0;
    // Connected after SetDirectory, so the starting text is not counted and the one change
    // expected below is the chooser's answer.
    QObject::connect(edit, &QLineEdit::textChanged, [&changes] { ++changes; });
    QString title;
    bool okEnabledOnMissing = true;
    QTimer::singleShot(0, [&] {
        auto *window = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        title = window->windowTitle();
        auto *frame = window->findChild<TVETDirectoryFrame *>();
        frame->DirectoryEdit->setText(path(QStringLiteral("a/none")));
        // Read while the chooser is open. A disabled OK on a/none shows that the edit's
        // doPathMustExist reached the frame.
        okEnabledOnMissing = frame->OKBtn->isEnabled();
        frame->DirectoryEdit->setText(path(QStringLiteral("a/b")));
        frame->OKBtn->click();
    });
    // Blocks until the timer above has pressed OK, so the edit already holds the answer on the
    // next line.
    edit->Button()->trigger();
    EXPECT_EQ(title, QStringLiteral("Verzeichnis auswählen ..."));
    EXPECT_EQ(edit->DialogText, QStringLiteral("Verzeichnis auswählen ..."));
    EXPECT_FALSE(okEnabledOnMissing);
    EXPECT_EQ(edit->Directory(), path(QStringLiteral("a/b/")));
    EXPECT_EQ(edit->text(), edit->Directory());
    EXPECT_EQ(changes, 1);

    // Preset fills the edit silently.
    edit->Preset(QString(), path(QStringLiteral("a")));
    EXPECT_EQ(edit->Directory(), path(QStringLiteral("a")));
    EXPECT_EQ(changes, 1);
}

// The folder history of the folder edit, the box and the file dialogs.
class FolderHistory : public SettingsFixture {
protected:
    // The base fixture is set up first and torn down last, so the folder manager exists only
    // within its lifetime.
    void SetUp() override
    {
        SettingsFixture::SetUp();
        folders_ = make<TFolderManager>();
        // The factory hands the manager out by interface, while folders_ keeps the concrete type
        // so that tests can read its lists.
        GetInterfaceFactory()->RegisterSingleton(
            IFolderManager::iid, Ref<IInterface>(static_cast<IFolderManager *>(folders_.get())), thisModuleHandle());
        // These object names become parts of the keys, as in MainForm.ExportPage.vetDestination.
        form_.setObjectName(QStringLiteral("MainForm"));
        page_ = new QWidget(&form_);
        page_->setObjectName(QStringLiteral("ExportPage"));
        MarkAsOwner(page_);
    }
    void TearDown() override
    {
        // The file dialog hooks capture locals of a test by reference, so none may remain set once
        // the test is over.
        SetFileDialogHook({});
        GetInterfaceFactory()->Unregister(IFolderManager::iid);
        folders_.reset();
        SettingsFixture::TearDown();
    }
    // Expects an entry for key to exist, since the result of FindItem is used directly.
    QStringList lastOf(const QString &key)
    {
        return listOf(folders_->FindItem(key)->Last);
    }
    QStringList recentOf(const QString &key)
    {
        return listOf(folders_->FindItem(key)->Recent);
    }

    // Copies into a QStringList so that one comparison covers order, length and texts.
    static QStringList listOf(const TStringList &list)
    {
        QStringList out;
        for (int i = 0; i < list.Count(); ++i) out << list.Get(i);
        return out;
    }

    Ref<TFolderManager> folders_;
    QWidget form_;
    // Belongs to form_, which deletes it.
    QWidget *page_ = nullptr;
};

TEST_F(FolderHistory, TheEditIsKeyedByItsComponentPathAndRecordsTheChosenFolder)
{
    auto *edit = new TVETDirectoryEdit(page_);
    edit->setObjectName(QStringLiteral("vetDestination"));
    QString key;
    edit->GetKey(key);
    EXPECT_EQ(key, QStringLiteral("MainForm.ExportPage.vetDestination"));

    // A key never seen opens in the default folder, without trailing "/".
    folders_->PresetDialog(edit, QStringLiteral("/srv/disc/"), QString());
    EXPECT_EQ(edit->Directory(), QStringLiteral("/srv/disc"));
    edit->SetDirectory(QStringLiteral("/srv/chosen/"));
    folders_->AttachDialog(edit, QString());
    EXPECT_EQ(lastOf(key), QStringList{"/srv/chosen/"});
    // The next time it opens where the user chose last.
    edit->SetDirectory(QString());
    folders_->PresetDialog(edit, QStringLiteral("/srv/disc/"), QString());
    // The history stores /srv/chosen/ and the edit shows it without the slash; the default
    // /srv/disc/ no longer matters once the key has a history.
    EXPECT_EQ(edit->Directory(), QStringLiteral("/srv/chosen"));

    TVETDirectoryBox box(page_);
    box.setObjectName(QStringLiteral("DirBox"));
    box.GetKey(key);
    EXPECT_EQ(key, QStringLiteral("MainForm.ExportPage.DirBox"));
    // The box sits on the same page but has its own key, so the edit's history does not apply and
    // the default is used.
    folders_->PresetDialog(&box, QStringLiteral("/opt/"), QString());
    EXPECT_EQ(box.Directory, QStringLiteral("/opt"));
}

TEST_F(FolderHistory, AFileChosenInAWrappedDialogLandsInTheLastAndRecentLists)
{
    QTemporaryDir dir;
    const QString chosen = dir.path() + QStringLiteral("/project.lvm");
    // Opening for writing creates the empty file, which the ExistingFile mode needs in order to
    // accept it.
    QFile(chosen).open(QIODevice::WriteOnly);
    QFileDialog dialog(&form_);
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    const Ref<IFolderManagerDialog> wrapped = WrapFileDialog(&dialog);
    QString key;
    wrapped->GetKey(key);
    EXPECT_EQ(key, QStringLiteral("MainForm.OpenDialog"));

    QString openedIn;
    SetFileDialogHook([&](QFileDialog &d) {
        EXPECT_TRUE(d.testOption(QFileDialog::DontUseNativeDialog));
        // Read before selectFile, which can itself move the dialog to another folder.
        openedIn = d.directory().absolutePath();
        d.selectFile(chosen);
        return int(QDialog::Accepted);
    });
    // The lambda's result decides about recording: on true, Last receives the folder with a
    // trailing slash and Recent the full file name.
    EXPECT_TRUE(ExecuteWithFolderHistory(wrapped.get(), dir.path(),
                                         [&] { return ExecFileDialog(dialog) == QDialog::Accepted; }));
    EXPECT_EQ(openedIn, dir.path());
    EXPECT_EQ(lastOf(key), QStringList{dir.path() + QLatin1Char('/')});
    EXPECT_EQ(recentOf(key), QStringList{chosen});

    // The next time it opens in the folder chosen last, with that folder in its history.
    SetFileDialogHook([&](QFileDialog &d) {
        openedIn = d.directory().absolutePath();
        EXPECT_EQ(d.history(), QStringList{dir.path()});
        return int(QDialog::Rejected);
    });
    // The default is "/" on purpose: opening in dir can then only come from the history.
    EXPECT_FALSE(ExecuteWithFolderHistory(wrapped.get(), QStringLiteral("/"),
                                          [&] { return ExecFileDialog(dialog) == QDialog::Accepted; }));
    EXPECT_EQ(openedIn, dir.path());

    // A rejected dialog records nothing.
    SetFileDialogHook([](QFileDialog &) { return int(QDialog::Rejected); });
    // Removes the file recorded by the first run, so that an entry found afterwards could only
    // come from the rejected dialog.
    folders_->FindItem(key)->Recent.Clear();
    EXPECT_FALSE(ExecuteWithFolderHistory(wrapped.get(), dir.path(),
                                          [&] { return ExecFileDialog(dialog) == QDialog::Accepted; }));
    EXPECT_TRUE(recentOf(key).isEmpty());
}
