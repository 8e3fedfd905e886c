/*
 * Tests the settings page for the temporary folder together with the TTempProperties object behind
 * it. The page writes each change straight into the settings, and CanClose checks the folder and
 * complains through a message box. The fixture's hook collects those messages, so a refusal can be
 * compared word for word and nothing waits for a user. Folders are made below systemTemp(), and
 * the relative path test also changes the current directory for its duration.
 */
#include "core/base/FileTools.h"
#include "core/settings/TempProperties.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/dialogs/TempPropertyEditorFrame.h"
#include "ui/dialogs/VETDirectoryEdit.h"

#include "support/SettingsFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>

using namespace lumivox;
using namespace lumivox::test;

namespace {

class TempPropertyEditorFrame : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        temp_.reset(create<TTempProperties>());
        page_ = std::make_unique<TTempPropertyEditorFrame>();
        page_->SetProperties(temp_.get());
        SetMessageBoxHook([this](const MessageBoxRequest &r) {
            boxes << r.text;
            return int(IDOK);
        });
    }
    void TearDown() override
    {
        // The hook captures this, so it has to be removed before the fixture is gone.
        SetMessageBoxHook({});
        // The page holds a raw pointer to the settings and therefore goes first.
        page_.reset();
        temp_.reset();
        SettingsFixture::TearDown();
    }
    OwnedPtr<TTempProperties> temp_;
    std::unique_ptr<TTempPropertyEditorFrame> page_;
    QStringList boxes;
};

const QString invalidFolderMessage =
    QStringLiteral("Geben Sie bitte ein gültiges Temp-Verzeichnis an oder verwenden Sie das Windows-Temp-Verzeichnis.");

} // namespace

TEST_F(TempPropertyEditorFrame, EditsItsSettings)
{
    EXPECT_EQ(TTempPropertyEditorFrame::GetCaption(), QStringLiteral("Temporäres Verzeichnis"));
    EXPECT_EQ(page_->HelpContext, 13900);
    EXPECT_EQ(page_->TempDirEdit->DialogText, QStringLiteral("Temporäres Verzeichnis wählen"));
    // New settings use the Windows folder: the folder edit is disabled and its empty text does not
    // stop the page from closing.
    EXPECT_TRUE(page_->WinTempCheck->isChecked());
    EXPECT_FALSE(page_->TempDirEdit->isEnabled());
    EXPECT_TRUE(page_->CanClose());

    int changes = 0;
    page_->OnChange = [&changes](TPropertyEditorFrame *) { ++changes; };
    page_->WinTempCheck->click();
    EXPECT_FALSE(temp_->UseWindowsTemp());
    EXPECT_TRUE(page_->TempDirEdit->isEnabled());
    EXPECT_TRUE(page_->Label2->isEnabled());

    const QString folder = systemTemp() + QStringLiteral("/mine");
    // On this edit setText alone reaches the settings, so no typing has to be simulated.
    page_->TempDirEdit->setText(folder);
    EXPECT_EQ(temp_->TempDir(), folder);
    // One change for the check box and one for the folder.
    EXPECT_EQ(changes, 2);
    // The stored folder stays as entered; the root made from it gets the closing slash.
    EXPECT_EQ(temp_->TempRoot(), folder + QLatin1Char('/'));

    // Filling the controls again from another object runs no handler.
    OwnedPtr<TTempProperties> other(create<TTempProperties>());
    page_->SetProperties(other.get());
    EXPECT_TRUE(page_->WinTempCheck->isChecked());
    EXPECT_TRUE(page_->TempDirEdit->text().isEmpty());
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(other->TempDir().isEmpty());
    // other is destroyed at the end of this test, but the page lives until TearDown, so it is
    // pointed back at the fixture's object.
    page_->SetProperties(temp_.get());
}

TEST_F(TempPropertyEditorFrame, RefusesToCloseWithoutAUsableFolder)
{
    page_->WinTempCheck->click();
    struct Case {
        QString folder;
        bool canClose;
    };
    // A regular file in the place of a parent folder makes it impossible to create anything below
    // it.
    QFile file(systemTemp() + QStringLiteral("/file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const Case cases[] = {
        {QString(), false},
        {systemTemp() + QStringLiteral("/file/sub"), false}, // below a regular file
        {systemTemp() + QStringLiteral("/new/deeper"), true},  // created on the way
        {systemTemp(), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        boxes.clear();
        page_->TempDirEdit->setText(c.folder);
        EXPECT_EQ(page_->CanClose(), c.canClose);
        // Each refusal shows exactly one box, and an accepted folder shows none.
        EXPECT_EQ(boxes, c.canClose ? QStringList() : QStringList{invalidFolderMessage});
    }
    // CanClose itself made the folder, including the missing level "new" above it.
    EXPECT_TRUE(QDir(systemTemp() + QStringLiteral("/new/deeper")).exists());
}

// "meinTemp" typed on the page: refused with its own message before
// anything is made in the folder the program started from; the settings
// never use a relative folder as their root.
TEST_F(TempPropertyEditorFrame, RefusesARelativeFolderAndMakesNothing)
{
    const QString started = systemTemp() + QStringLiteral("/started");
    ASSERT_TRUE(QDir().mkpath(started));
    const QString before = QDir::currentPath();
    // A relative path would be resolved against this empty folder, so anything made by mistake
    // shows up here. The current directory belongs to the whole process and is put back at the
    // end.
    ASSERT_TRUE(QDir::setCurrent(started));
    page_->WinTempCheck->click();
    // The cases are a bare name, a path starting with a dot, a tilde, which Qt does not expand,
    // and a leading colon. Qt treats the colon as its resource prefix and counts such paths as
    // absolute, so a plain test for relative paths would let the last one through.
    for (const QString &folder : {QStringLiteral("meinTemp"), QStringLiteral("./meinTemp/sub"), QStringLiteral("~/tmp"),
                                 QStringLiteral(":meinTemp/sub")}) {
        SCOPED_TRACE(folder.toStdString());
        boxes.clear();
        page_->TempDirEdit->setText(folder);
        EXPECT_FALSE(page_->CanClose());
        EXPECT_EQ(boxes, QStringList{QStringLiteral("Das temporäre Verzeichnis \"%1\" ist kein vollständiger Pfad. "
                                                    "Geben Sie bitte einen Pfad an, der mit \"/\" beginnt.")
                                         .arg(folder)});
        // The refused text is still in the edit, but the root falls back to the user's temporary
        // folder, and subfolders such as "x/" are placed below that.
        EXPECT_EQ(temp_->TempRoot(), GetUserTempPath());
        EXPECT_EQ(temp_->GetTempDir(QStringLiteral("x"), true), GetUserTempPath() + QStringLiteral("x/"));
    }
    EXPECT_TRUE(QDir(started).isEmpty()) << QDir(started).entryList().join(' ').toStdString();
    QDir::setCurrent(before);
}
