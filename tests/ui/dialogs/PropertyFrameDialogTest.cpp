/*
 * Tests editing one settings object in a modal TPropertyFrameDialog. The settings name the page
 * class, the fixture registers it, and Edit opens the dialog with that page on a copy of the
 * settings; only an accepted OK brings the copy back. Because Edit blocks until the dialog closes,
 * a timer callback plays the user and stores what it saw in the seen fields, which the tests check
 * afterwards. The last test drives a page on its own, without a dialog.
 */
#include "core/object/ClassRegistry.h"
#include "ui/dialogs/PropertyEditorFrame.h"
#include "ui/dialogs/PropertyFrameDialog.h"

#include "support/SettingsFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace lumivox;
using namespace lumivox::test;

namespace {

// A page for TTestSettings: one edit for the text; refuses an empty text.
class TTestSettingsFrame : public TPropertyEditorFrame {
    LV_EDITOR_FRAME(TTestSettingsFrame)
public:
    explicit TTestSettingsFrame(QWidget *owner) : TPropertyEditorFrame(owner)
    {
        // The layout test relies on this size: the dialog must fit itself around a page of 200 by
        // 80.
        resize(200, 80);
        Edit = new QLineEdit(this);
        Edit->setObjectName(QStringLiteral("Edit"));
        // Only user edits emit textEdited, so the setText in PropertiesToControls does not report
        // a change.
        QObject::connect(Edit, &QLineEdit::textEdited, this, [this](const QString &text) {
            static_cast<TTestSettings *>(Properties)->Text = text;
            Changed();
        });
    }
    static QString GetCaption() { return QStringLiteral("Testseite"); }
    void Init(std::int32_t value) override { InitValue = value; }
    void PropertiesToControls() override
    {
        ++Refreshes;
        Edit->setText(static_cast<TTestSettings *>(Properties)->Text);
    }
    bool CanClose() override { return !Edit->text().isEmpty(); }

    QLineEdit *Edit = nullptr;
    // Starts at -1 so that a page on which Init was never called can be told from one that was
    // given 17.
    std::int32_t InitValue = -1;
    int Refreshes = 0;
};

class TPagedSettings : public TTestSettings {
    LV_CLASS(TPagedSettings, TTestSettings)
public:
    void EditorFrameClassNames(QString &names) override
    {
        // The base class adds its names first and this page is appended, each name led by its own
        // separator.
        TTestSettings::EditorFrameClassNames(names);
        names += QStringLiteral("\r\nTTestSettingsFrame");
    }
};

class PropertyFrameDialog : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        RegisterClass(TTestSettingsFrame::staticFrameClass());
        settings_.reset(create<TPagedSettings>());
        settings_->Text = QStringLiteral("original");
    }
    void TearDown() override
    {
        settings_.reset();
        UnRegisterClass(TTestSettingsFrame::staticFrameClass());
        SettingsFixture::TearDown();
    }

    // Runs Edit while a script plays the user: types text, then presses button.
    bool editWith(const QString &typed, const char *button, const QString &caption = {})
    {
        // Queued before Edit is called, because Edit returns only after the dialog is closed. The
        // callback runs inside the dialog's own event loop, where the dialog is the active modal
        // widget.
        QTimer::singleShot(0, [this, typed, button] {
            auto *dialog = qobject_cast<TPropertyFrameDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seenTitle = dialog->windowTitle();
            auto *page = static_cast<TTestSettingsFrame *>(dialog->Frame());
            ASSERT_NE(page, nullptr);
            seenInit = page->InitValue;
            seenText = page->Edit->text();
            seenPageGeometry = page->geometry();
            seenMainPanel = dialog->MainPanel->size();
            seenOk = dialog->OkBtn->geometry();
            seenCancel = dialog->CancelBtn->geometry();
            seenPanelWidth = dialog->Panel2->width();
            // Clears silently, then types. With an empty typed text the edit stays blank, which is
            // what makes CanClose refuse.
            page->Edit->setText(QString());
            page->Edit->insert(typed); // emits textEdited as a user's typing does
            dialog->findChild<QPushButton *>(QString::fromLatin1(button))->click();
            // A refused OK leaves the dialog open: give up with Cancel.
            if (dialog->isVisible()) {
                stillOpen = true;
                dialog->CancelBtn->click();
            }
        });
        // The 17 is handed through to the page's Init, where the script reads it back as seenInit.
        return settings_->Edit(caption, 17, false, 0);
    }

    OwnedPtr<TPagedSettings> settings_;
    QString seenTitle, seenText;
    std::int32_t seenInit = 0;
    QRect seenPageGeometry, seenOk, seenCancel;
    QSize seenMainPanel;
    int seenPanelWidth = 0;
    bool stillOpen = false;
};

} // namespace

TEST_F(PropertyFrameDialog, CancelLeavesTheObjectAsItWas)
{
    EXPECT_FALSE(editWith(QStringLiteral("typed"), "CancelBtn"));
    EXPECT_EQ(settings_->Text, QStringLiteral("original"));
    EXPECT_EQ(seenText, QStringLiteral("original")) << "the page shows a copy of the settings";
    EXPECT_EQ(seenInit, 17);
    // No caption was given, so the dialog falls back to its default title.
    EXPECT_EQ(seenTitle, QStringLiteral("Einstellungen"));
}

TEST_F(PropertyFrameDialog, OkAssignsTheEditedCopyAndThePageFillsTheDialog)
{
    EXPECT_TRUE(editWith(QStringLiteral("typed"), "OkBtn", QStringLiteral("Titel")));
    EXPECT_EQ(settings_->Text, QStringLiteral("typed"));
    EXPECT_EQ(seenTitle, QStringLiteral("Titel"));
    // The panel leaves one pixel on each side of the page: 200 + 2 = 202 wide and 80 + 2 = 82
    // high.
    EXPECT_EQ(seenPageGeometry, QRect(1, 1, 200, 80));
    EXPECT_EQ(seenMainPanel, QSize(202, 82));
    const int half = seenPanelWidth / 2;
    // The buttons sit on either side of the panel's middle with 10 pixels between them. In a panel
    // 300 wide half is 150, so OK runs from 46 up to 145 and Cancel starts at 155.
    EXPECT_EQ(seenOk.left(), half - 99 - 5);
    EXPECT_EQ(seenCancel.left(), half + 5);
    EXPECT_EQ(seenOk.width(), 99);
}

TEST_F(PropertyFrameDialog, APageThatCannotCloseKeepsTheDialogOpen)
{
    // False comes from the Cancel that the script presses after the refused OK.
    EXPECT_FALSE(editWith(QString(), "OkBtn"));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(settings_->Text, QStringLiteral("original"));
}

TEST_F(PropertyFrameDialog, PostedRefreshesCoalesce)
{
    // Has no parent to delete it, hence the delete at the end.
    auto *page = new TTestSettingsFrame(nullptr);
    page->SetProperties(settings_.get());
    EXPECT_EQ(page->Refreshes, 1);
    QString caption;
    settings_->EditorCaption(caption);
    EXPECT_EQ(caption, QStringLiteral("Testseite"));
    page->PostRefresh();
    page->PostRefresh();
    QCoreApplication::processEvents();
    // SetProperties made the first refresh; the two posted ones together add only one, so the
    // count is 2 and not 3.
    EXPECT_EQ(page->Refreshes, 2);
    int changes = 0;
    page->OnChange = [&changes](TPropertyEditorFrame *) { ++changes; };
    page->Edit->insert(QStringLiteral("x"));
    EXPECT_EQ(changes, 1);
    delete page;
}
