// The program's file and folder dialogs on folders whose files must not
// be read (a pipe, a file without a telling name such as /proc/kmsg), and
// the folder history after a failed save.
#include "WizardFormFixture.h"
#include "support/WaitUntil.h"

#include "core/object/InterfaceFactoryInt.h"
#include "core/services/FolderManagerInt.h"
#include "platform/FileNameBytes.h"
#include "ui/controls/FileNameEdit.h"
#include "ui/dialogs/VETDirectoryEdit.h"
#include "wizard/LumivoxWizardExportFrame.h"
#include "wizard/LumivoxWizardProjectFrame.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace lumivox;
using namespace lumivox::test;

namespace {

// A folder with a pipe nobody writes to (reading it waits for ever), a
// file whose name tells nothing of its kind (reading such a file is what
// hangs on /proc/kmsg) and a telling one; an inotify watch reports every
// file of it that anyone opens. Should something open the pipe, a
// watchdog writes to it so that the test ends and says so.
class UnreadableFolder {
public:
    explicit UnreadableFolder(const QString &path) : path_(path)
    {
        QDir().mkpath(path_ + QStringLiteral("/Unterordner"));
        QFile plain(path_ + QStringLiteral("/kmsg"));
        if (plain.open(QIODevice::WriteOnly)) plain.write("<6>[    0.000000] Linux version\n");
        plain.close();
        QFile text(path_ + QStringLiteral("/notes.txt"));
        if (text.open(QIODevice::WriteOnly)) text.write("x");
        text.close();
        pipe_ = path_ + QStringLiteral("/pipe");
        ok_ = mkfifo(QFile::encodeName(pipe_).constData(), 0600) == 0;
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ok_ = ok_ && fd_ >= 0 && inotify_add_watch(fd_, QFile::encodeName(path_).constData(), IN_OPEN | IN_ACCESS) >= 0;
        // Opening the pipe for writing without waiting succeeds only while
        // someone has it open for reading (or waits to).
        watchdog_ = std::thread([this] {
            for (; !done_; std::this_thread::sleep_for(std::chrono::milliseconds(20))) {
                const int w = open(QFile::encodeName(pipe_).constData(), O_WRONLY | O_NONBLOCK);
                if (w < 0) continue;
                unblocked_ = true;
                (void)!write(w, "x", 1);
                close(w);
            }
        });
    }
    ~UnreadableFolder()
    {
        done_ = true;
        watchdog_.join();
        if (fd_ >= 0) close(fd_);
    }
    bool ok() const { return ok_; }
    QString path() const { return path_; }
    bool unblocked() const { return unblocked_; }

    // The files opened since the watch began (folders left out).
    QStringList openedFiles()
    {
        QStringList names;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto *e = reinterpret_cast<const inotify_event *>(buffer + at);
                if (e->len > 0 && !(e->mask & IN_ISDIR)) {
                    const QString name = QFile::decodeName(e->name);
                    if (!names.contains(name)) names << name;
                }
                at += ssize_t(sizeof(inotify_event)) + e->len;
            }
        }
        return names;
    }

private:
    QString path_, pipe_;
    bool ok_ = false;
    int fd_ = -1;
    std::atomic<bool> done_{false}, unblocked_{false};
    std::thread watchdog_;
};

// Waits until the model has listed the folder's entries and, for a model
// that shows files, their types; then lets the gatherer run a little more.
bool waitForListing(QFileSystemModel *model, const QString &folder, bool files)
{
    const bool listed = QTest::qWaitFor(
        [&] {
            const QModelIndex parent = model->index(folder);
            if (!parent.isValid() || model->canFetchMore(parent)) return false;
            if (!files) return model->rowCount(parent) >= 1;
            const QModelIndex kmsg = model->index(folder + QStringLiteral("/kmsg"), 2);
            return kmsg.isValid() && !kmsg.data().toString().isEmpty();
        },
        OtherSideDeadlineMs);
    // A timer that keeps ticking: the GUI thread is not stuck.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);
    QTest::qWait(500); // time for a gatherer that reads files to do so
    return listed && QTest::qWaitFor([&] { return ticks >= 3; }, OtherSideDeadlineMs);
}

class FileDialogsTest : public WizardFormFixture {};

} // namespace

TEST_F(FileDialogsTest, NoDialogReadsTheFilesOfTheFolderItShows)
{
    open();
    // A file dialog: the user types the folder into the name field and presses Enter.
    auto typeFolderAndLook = [](QFileDialog &d, const QString &folder) {
        d.show();
        auto *name = d.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        EXPECT_NE(name, nullptr);
        if (name) {
            name->setFocus();
            name->setText(folder);
            QTest::keyClick(name, Qt::Key_Return);
        }
        auto *model = d.findChild<QFileSystemModel *>();
        EXPECT_TRUE(model && waitForListing(model, folder, true));
        if (model) {
            // The "Typ" column of the untyped file names it by its name alone.
            EXPECT_FALSE(model->index(folder + QStringLiteral("/kmsg"), 2).data().toString().isEmpty());
        }
        d.hide();
        return int(QDialog::Rejected);
    };

    struct Case {
        const char *name;
        std::function<void(const QString &folder)> run;
    };
    const Case cases[] = {
        {"the project's open dialog (Ctrl+O)",
         [&](const QString &folder) {
             SetFileDialogHook([&](QFileDialog &d) { return typeFolderAndLook(d, folder); });
             form->OpenAction->trigger();
         }},
        {"the project's save dialog",
         [&](const QString &folder) {
             SetFileDialogHook([&](QFileDialog &d) { return typeFolderAndLook(d, folder); });
             form->SaveAsAction->trigger();
         }},
        {"the icon's dialog",
         [&](const QString &folder) {
             auto *p = page<TLumivoxWizardProjectFrame>(0);
             SetFileDialogHook([&](QFileDialog &d) { return typeFolderAndLook(d, folder); });
             p->jvfIcon->ButtonClick();
         }},
        {"the destination's folder chooser",
         [&](const QString &folder) {
             auto *p = page<TLumivoxWizardExportFrame>(2);
             p->vetDestinationFolder->SetDirectorySilently(folder + QLatin1Char('/'));
             bool looked = false;
             QTimer::singleShot(0, [&] {
                 auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                 auto *model = box ? box->findChild<QFileSystemModel *>() : nullptr;
                 looked = model && waitForListing(model, folder, false);
                 if (box) box->reject();
             });
             p->vetDestinationFolder->ButtonClick();
             EXPECT_TRUE(looked);
         }},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UnreadableFolder folder(path(QStringLiteral("unreadable%1").arg(++n)));
        ASSERT_TRUE(folder.ok());
        c.run(folder.path());
        EXPECT_EQ(folder.openedFiles(), QStringList());
        EXPECT_FALSE(folder.unblocked()) << "a dialog waited on the pipe";
    }
}

TEST_F(FileDialogsTest, AFolderWhereASaveFailedIsNotRemembered)
{
    open();
    const Ref<IFolderManager> history = tryGetInterface<IFolderManager>();
    ASSERT_TRUE(history);
    QDir().mkpath(path(QStringLiteral("gut")));
    // An existing folder in which no one, root neither, can make a file.
    const QString failing = QStringLiteral("/proc/lumivox-zweites.lvm");
    ASSERT_FALSE(QFile(failing).open(QIODevice::WriteOnly));

    files = {path(QStringLiteral("gut/erstes.lvm")), failing};
    form->SaveAsAction->trigger();
    ASSERT_TRUE(QFileInfo::exists(path(QStringLiteral("gut/erstes.lvm"))));
    form->SaveAsAction->trigger();
    ASSERT_EQ(messages.size(), 1) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(messages[0].contains(failing));

    EXPECT_FALSE(history->GetStateText().contains(QStringLiteral("/proc")));
    // The next save dialog opens where the last save went.
    QString opened;
    SetFileDialogHook([&](QFileDialog &d) {
        opened = d.directory().absolutePath();
        return int(QDialog::Rejected);
    });
    form->SaveAsAction->trigger();
    EXPECT_EQ(opened, path(QStringLiteral("gut")));
}

// Save As of a project opened from one folder, while the last save went to
// another: the dialog starts beside the project under its name, so Enter
// replaces the file the user sees named. A new project starts where the
// last save went.
TEST_F(FileDialogsTest, SaveAsStartsBesideTheProjectUnderItsName)
{
    open();
    QDir().mkpath(path(QStringLiteral("A")));
    QDir().mkpath(path(QStringLiteral("B")));
    files = {path(QStringLiteral("A/a.lvm")), path(QStringLiteral("B/b.lvm"))};
    form->SaveAsAction->trigger();
    form->SaveAsAction->trigger();
    ASSERT_TRUE(QFileInfo::exists(path(QStringLiteral("A/a.lvm"))));
    ASSERT_TRUE(QFileInfo::exists(path(QStringLiteral("B/b.lvm"))));
    files = {path(QStringLiteral("A/a.lvm"))};
    form->OpenAction->trigger();
    ASSERT_EQ(form->Project->FileName, path(QStringLiteral("A/a.lvm")));
    menu()->Title = QStringLiteral("geändert");
    menu()->Changed();

    // The user looks and presses Enter.
    QString folder, name;
    SetFileDialogHook([&](QFileDialog &d) {
        folder = d.directory().absolutePath();
        auto *edit = d.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        name = edit ? edit->text() : QString();
        return int(QDialog::Accepted);
    });
    form->SaveAsAction->trigger();
    EXPECT_EQ(folder, path(QStringLiteral("A")));
    EXPECT_EQ(name, QStringLiteral("a.lvm"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("B/a.lvm")))) << "no second copy";
    EXPECT_EQ(form->Project->FileName, path(QStringLiteral("A/a.lvm")));
    TMenuProject *saved = lumivox::create<TMenuProject>();
    EXPECT_TRUE(saved->LoadFromFile(path(QStringLiteral("A/a.lvm"))));
    EXPECT_EQ(saved->MenuConfig()->Title, QStringLiteral("geändert"));
    saved->free();

    // A new project: the last folder used, under the untitled name.
    answers = {IDNO};
    form->NewAction->trigger();
    SetFileDialogHook([&](QFileDialog &d) {
        folder = d.directory().absolutePath();
        auto *edit = d.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        name = edit ? edit->text() : QString();
        return int(QDialog::Rejected);
    });
    form->SaveAsAction->trigger();
    EXPECT_EQ(folder, path(QStringLiteral("A")));
    EXPECT_EQ(name, QStringLiteral("Unbenannt.lvm"));
}

// A project whose file name is not UTF-8 (Qt's own listing leaves such a
// name out): the open dialog lists it, a double-click opens it, and Save
// and Save As write the file of that very name.
TEST_F(FileDialogsTest, AProjectWhoseNameIsNotUtf8IsListedOpenedAndSavedUnderItsBytes)
{
    const QByteArray folder = QFile::encodeName(path(QStringLiteral("bytes")));
    const QByteArray name = folder + "/proj\xff.lvm";
    // Qt's removal of the temporary folder does not see the file.
    const struct Remove {
        QByteArray file;
        ~Remove() { ::unlink(file.constData()); }
    } remove{name};
    QDir().mkpath(path(QStringLiteral("bytes")));
    {
        TMenuProject *made = lumivox::create<TMenuProject>();
        made->MenuConfig()->Title = QStringLiteral("Bytes");
        ASSERT_TRUE(made->SaveToFile(path(QStringLiteral("bytes/made.lvm"))));
        made->free();
    }
    ASSERT_EQ(::rename(folder + "/made.lvm", name), 0);
    const auto entries = [&] {
        QList<QByteArray> names;
        if (DIR *d = opendir(folder.constData())) {
            while (const dirent *e = readdir(d))
                if (e->d_name[0] != '.') names << QByteArray(e->d_name);
            closedir(d);
        }
        return names;
    };

    open();
    // The user looks into the folder and double-clicks the entry.
    QStringList listed;
    SetFileDialogHook([&](QFileDialog &d) {
        d.setDirectory(QFile::decodeName(folder));
        d.show();
        auto *list = d.findChild<QAbstractItemView *>(QStringLiteral("listView"));
        EXPECT_TRUE(list);
        if (!list) return int(QDialog::Rejected);
        QModelIndex entry;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            listed.clear();
            for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
                const QModelIndex index = list->model()->index(row, 0, list->rootIndex());
                listed << index.data().toString();
                if (index.data().toString() == QStringLiteral("proj\uFFFD.lvm")) entry = index;
            }
            return entry.isValid();
        }, OtherSideDeadlineMs));
        if (entry.isValid()) QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(entry).center());
        d.hide();
        return d.result();
    });
    form->OpenAction->trigger();
    EXPECT_EQ(listed, QStringList{QStringLiteral("proj\uFFFD.lvm")});
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(fileNameToBytes(form->Project->FileName), name);
    EXPECT_EQ(menu()->Title, QStringLiteral("Bytes"));

    // Save keeps the name.
    menu()->Title = QStringLiteral("gespeichert");
    menu()->Changed();
    form->SaveAction->trigger();
    EXPECT_FALSE(form->Project->GetModified());
    EXPECT_EQ(entries(), QList<QByteArray>{"proj\xff.lvm"});
    TMenuProject *saved = lumivox::create<TMenuProject>();
    EXPECT_TRUE(saved->LoadFromFile(fileNameFromBytes(name)));
    EXPECT_EQ(saved->MenuConfig()->Title, QStringLiteral("gespeichert"));

    // Save As offers that name, and Enter replaces that file once the user agrees.
    menu()->Title = QStringLiteral("ersetzt");
    menu()->Changed();
    SetFileDialogHook([&](QFileDialog &d) {
        d.show();
        auto *edit = d.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        EXPECT_TRUE(edit);
        if (edit) QTest::keyClick(edit, Qt::Key_Return);
        d.hide();
        return d.result();
    });
    answers = {IDYES};
    messages.clear();
    form->SaveAsAction->trigger();
    EXPECT_EQ(messages.size(), 1) << "the question before a file is replaced";
    EXPECT_FALSE(form->Project->GetModified());
    EXPECT_EQ(fileNameToBytes(form->Project->FileName), name);
    EXPECT_EQ(entries(), QList<QByteArray>{"proj\xff.lvm"});
    EXPECT_TRUE(saved->LoadFromFile(fileNameFromBytes(name)));
    EXPECT_EQ(saved->MenuConfig()->Title, QStringLiteral("ersetzt"));
    saved->free();
}
