#include "WizardFormFixture.h"

#include "support/FileHelpers.h"
#include "support/NamedPipe.h"
#include "support/OtherUser.h"
#include "wizard/LumivoxWizardProjectFrame.h"

#include <QLineEdit>
#include <sys/stat.h>
#include <unistd.h>

using namespace lumivox;
using namespace lumivox::test;

namespace {

mode_t modeOf(const QString &file)
{
    struct stat st {};
    return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class ProjectFileSafety : public WizardFormFixture {};

// chmod 444 on a project: neither Ctrl+S nor Save As to its name replaces
// it, also for root (the mode bits decide, as for the file tools).
TEST_F(ProjectFileSafety, AWriteProtectedProjectIsNeitherSavedNorSavedAsOver)
{
    open();
    const QString file = path("meine.lvm");
    files = {file};
    form->SaveAsAction->trigger();
    ASSERT_EQ(form->Project->FileName, file);
    const QByteArray before = readFile(file);
    ASSERT_FALSE(before.isEmpty());
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0444), 0);

    auto *page = qobject_cast<TLumivoxWizardProjectFrame *>(form->CurrentPage());
    ASSERT_TRUE(page);
    QTest::keyClicks(page->edTitle, "neu");
    ASSERT_TRUE(form->Project->GetModified());
    const QString refused = QStringLiteral("Die Datei \"%1\" kann nicht gespeichert werden.").arg(file);

    struct Step {
        const char *name;
        QAction *action;
    };
    for (const Step &step : {Step{"Ctrl+S", form->SaveAction}, Step{"Save As", form->SaveAsAction}}) {
        SCOPED_TRACE(step.name);
        messages.clear();
        files = {file};
        step.action->trigger();
        EXPECT_EQ(messages, QStringList{refused});
        EXPECT_EQ(readFile(file), before);
        EXPECT_EQ(modeOf(file), mode_t(0444));
        EXPECT_TRUE(form->Project->GetModified());
        EXPECT_EQ(form->windowTitle(), caption("meine.lvm*"));
        EXPECT_EQ(QDir(root_.path()).entryList({"*.lvm*", ".*lvm*"}, QDir::Files | QDir::Hidden),
                  QStringList{"meine.lvm"});
    }

    // Writable again, the same save goes through.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0);
    messages.clear();
    form->SaveAction->trigger();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(form->Project->GetModified());
    EXPECT_NE(readFile(file), before);
}

// A project that belongs to root, in a folder of the user: the user could
// rename a new file over it, but may not write it, so neither Ctrl+S nor
// Save As replaces it. The user's window runs in a process of its own,
// started as that user.
TEST_F(ProjectFileSafety, AProjectOfAnotherOwnerIsNeitherSavedNorSavedAsOver)
{
    const QByteArray role = otherUserRole();
    if (!role.isEmpty()) {
        // The user's side: open the project, change it, try both saves.
        const QString file = QFile::decodeName(role);
        const QByteArray before = readFile(file);
        ASSERT_FALSE(before.isEmpty());
        open();
        files = {file};
        form->OpenAction->trigger();
        ASSERT_EQ(form->Project->FileName, file);
        auto *page = qobject_cast<TLumivoxWizardProjectFrame *>(form->CurrentPage());
        ASSERT_TRUE(page);
        QTest::keyClicks(page->edTitle, "neu");
        ASSERT_TRUE(form->Project->GetModified());
        const QString refused = QStringLiteral("Die Datei \"%1\" kann nicht gespeichert werden.").arg(file);
        struct Step {
            const char *name;
            QAction *action;
        };
        for (const Step &step : {Step{"Ctrl+S", form->SaveAction}, Step{"Save As", form->SaveAsAction}}) {
            SCOPED_TRACE(step.name);
            messages.clear();
            files = {file};
            step.action->trigger();
            EXPECT_EQ(messages, QStringList{refused});
            EXPECT_EQ(readFile(file), before);
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
            EXPECT_EQ(st.st_uid, 0u);
            EXPECT_TRUE(form->Project->GetModified());
            EXPECT_EQ(form->windowTitle(), caption("rootowned.lvm*"));
            EXPECT_EQ(QDir(QFileInfo(file).path()).entryList(QDir::Files | QDir::Hidden), QStringList{"rootowned.lvm"});
        }
        return;
    }
    if (const QString why = otherUserUnavailable(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    constexpr uid_t Nobody = 65534;
    const QString shared = path("shared");
    const QString file = shared + "/rootowned.lvm";
    ASSERT_TRUE(QDir().mkpath(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(root_.path()).constData(), 0755), 0);
    ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), Nobody, Nobody), 0);
    open();
    files = {file};
    form->SaveAsAction->trigger();
    ASSERT_EQ(form->Project->FileName, file);
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0);
    const QByteArray before = readFile(file);

    runCurrentTestAs({Nobody, Nobody, {}}, QFile::encodeName(file), path("user"));
    EXPECT_EQ(readFile(file), before);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(modeOf(file), mode_t(0644));
    EXPECT_EQ(QDir(shared).entryList(QDir::Files | QDir::Hidden), QStringList{"rootowned.lvm"});
}

// A named pipe chosen in the open dialog is no project: the window says so
// at once instead of waiting for something to write into the pipe.
TEST_F(ProjectFileSafety, OpeningANamedPipeSaysSoInsteadOfWaiting)
{
    open();
    const QString file = path("pipe.lvm");
    NamedPipe pipe(file);
    ASSERT_TRUE(pipe.made());
    files = {file};
    form->OpenAction->trigger();
    EXPECT_FALSE(pipe.freedAReader()) << "the window waited in the pipe until the watchdog wrote to it";
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("Die Datei \"" + file + "\" kann nicht geöffnet werden")) << messages[0].toStdString();
    EXPECT_EQ(form->windowTitle(), caption("Unbenannt.lvm"));
}

// The first project dialog opens in the user's documents folder (here the
// XDG one, "Dokumente"), made when first needed; where that cannot be made,
// in the home folder.
class FirstProjectDialog : public WizardFormFixture {
protected:
    void SetUp() override
    {
        // The fixture points XDG_CONFIG_HOME here and HOME to path("home").
        QDir().mkpath(userFolder());
        writeFile(userFolder() + "/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
        WizardFormFixture::SetUp();
    }
    // The folder in which the next save dialog opens (the dialog is cancelled).
    QString saveDialogFolder()
    {
        QString folder;
        SetFileDialogHook([&](QFileDialog &d) {
            folder = d.directory().absolutePath();
            return int(QDialog::Rejected);
        });
        form->SaveAction->trigger();
        return folder;
    }
};

TEST_F(FirstProjectDialog, OpensInTheDocumentsFolderMadeWhenFirstNeeded)
{
    open();
    EXPECT_FALSE(QFileInfo::exists(path("home/Dokumente"))) << "not made before it is needed";
    EXPECT_EQ(saveDialogFolder(), path("home/Dokumente"));
    EXPECT_TRUE(QFileInfo(path("home/Dokumente")).isDir());

    // Something else under that name: the home folder.
    form.reset();
    ASSERT_TRUE(QDir(path("home/Dokumente")).removeRecursively());
    writeFile(path("home/Dokumente"), "a file where the folder would be");
    open();
    EXPECT_EQ(saveDialogFolder(), path("home"));
}

} // namespace
