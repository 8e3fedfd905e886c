/*
 * Tests the program options dialog from its page tree up to the stored settings. Small settings
 * classes name their editor pages, the fixtures register those page classes, and
 * TPropertiesListFrame turns a list of settings into category and page nodes whose selection
 * brings up a page. The ProgramOptions tests then follow an edit from the page through the
 * dialog's working copy to the live object and the registry hive. The last fixture measures the
 * real pages at small sizes in both languages. Page classes must be registered before a frame is
 * filled, and frames must go before the lists they show.
 */
#include "core/language/LanguageAccess.h"
#include "core/object/AfterInitialization.h"
#include "core/object/ClassRegistry.h"
#include "core/object/InterfaceFactoryInt.h"
#include "core/settings/ProgramProperties.h"
#include "core/settings/TempProperties.h"
#include "platform/Localizer.h"
#include "ui/dialogs/LanguagePropertyEditorFrame.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/shell/ApplicationHelpInt.h"
#include "ui/dialogs/ProgramOptions.h"
#include "ui/dialogs/PropertiesListFrame.h"
#include "ui/dialogs/PropertyEditorFrame.h"
#include "ui/UiUnits.h"

#include "support/SettingsFixture.h"
#include "support/WidgetGeometry.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace lumivox;
using namespace lumivox::test;

namespace {

// Two pages for TTestSettings: the first edits the text and may refuse to
// close, the second only shows it.
class TTextPage : public TPropertyEditorFrame {
    LV_EDITOR_FRAME(TTextPage)
public:
    explicit TTextPage(QWidget *owner) : TPropertyEditorFrame(owner)
    {
        // A value other than zero lets the tests tell this page's help from the dialog's own; 77
        // is what the help service is expected to receive.
        HelpContext = 77;
        Edit = new QLineEdit(this);
        // textEdited is not emitted by setText, so filling the control in PropertiesToControls
        // neither writes back to the settings nor counts as a change.
        QObject::connect(Edit, &QLineEdit::textEdited, this, [this](const QString &text) {
            static_cast<TTestSettings *>(Properties)->Text = text;
            Changed();
        });
    }
    static QString GetCaption() { return QStringLiteral("Text"); }
    void PropertiesToControls() override { Edit->setText(static_cast<TTestSettings *>(Properties)->Text); }
    bool CanClose() override
    {
        ++closeQuestions;
        return allowClose;
    }
    QLineEdit *Edit = nullptr;
    // Static because the frame creates the pages itself: a test can set the answer before or after
    // a page exists, without holding a pointer to it.
    static inline bool allowClose = true;
    static inline int closeQuestions = 0;
};

class TValuePage : public TPropertyEditorFrame {
    LV_EDITOR_FRAME(TValuePage)
public:
    using TPropertyEditorFrame::TPropertyEditorFrame;
    static QString GetCaption() { return QStringLiteral("Wert"); }
};

class TTwoPages : public TTestSettings {
    LV_CLASS(TTwoPages, TTestSettings)
public:
    // Page names are separated by CR LF, and the list starts with a separator. The order of the
    // names is the order of the page nodes, here "Text" before "Wert".
    void EditorFrameClassNames(QString &names) override { names = QStringLiteral("\r\nTTextPage\r\nTValuePage"); }
};

class TOnePage : public TTestSettings {
    LV_CLASS(TOnePage, TTestSettings)
public:
    void EditorFrameClassNames(QString &names) override { names = QStringLiteral("\r\nTValuePage"); }
};

// Names pages that no unit registers.
class TMissingPages : public TTestSettings {
    LV_CLASS(TMissingPages, TTestSettings)
public:
    void EditorFrameClassNames(QString &names) override
    {
        names = QStringLiteral("\r\nTMovementPathPropertyEditorFrame");
    }
};

class THelp : public Implements<TInterfaceImp, IHelpFile> {
public:
    void ShowHelpContext(QWidget *, int contextId, const QString &fileName) override
    {
        contexts << contextId;
        // Both callers in these tests, the page and the dialog, must leave the file name empty.
        EXPECT_TRUE(fileName.isEmpty());
    }
    void ShowHelpTopic(QWidget *, const QString &, const QString &) override {}
    QList<int> contexts;
};

class OptionsFixture : public SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        uiUnits_.append(uiUnits());
        uiUnits_.initialize();
        GetAfterInitialization()->RunList(true);
        // The pages are found by class name, so they have to be registered before a test builds a
        // frame. TearDown takes the steps back in reverse: page classes, then units, then the base
        // fixture.
        RegisterClass(TTextPage::staticFrameClass());
        RegisterClass(TValuePage::staticFrameClass());
        // The statics outlive a test. Without this reset a test that ended with allowClose false
        // would block page changes in the next one.
        TTextPage::allowClose = true;
        TTextPage::closeQuestions = 0;
    }
    void TearDown() override
    {
        UnRegisterClass(TValuePage::staticFrameClass());
        UnRegisterClass(TTextPage::staticFrameClass());
        uiUnits_.finalize();
        SettingsFixture::TearDown();
    }
    // Finds a category by its text and returns its own node, or the child at index page if that is
    // zero or more. The result is null if the category is missing or has no such child.
    static QTreeWidgetItem *node(QTreeWidget *tree, const QString &category, int page = -1)
    {
        for (int n = 0; n < tree->topLevelItemCount(); ++n) {
            QTreeWidgetItem *c = tree->topLevelItem(n);
            if (c->text(0) == category) return page < 0 ? c : c->child(page);
        }
        return nullptr;
    }
    // Flattens the tree to one string per category, so that order and grouping are compared in one
    // go: "Zwei" with the pages "Text" and "Wert" becomes "Zwei: Text Wert".
    static QStringList outline(QTreeWidget *tree)
    {
        QStringList out;
        for (int n = 0; n < tree->topLevelItemCount(); ++n) {
            QTreeWidgetItem *c = tree->topLevelItem(n);
            QString line = c->text(0) + QLatin1Char(':');
            for (int p = 0; p < c->childCount(); ++p) line += QLatin1Char(' ') + c->child(p)->text(0);
            out << line;
        }
        return out;
    }

    UnitList uiUnits_;
};

class PropertiesListFrame : public OptionsFixture {
protected:
    void SetUp() override
    {
        OptionsFixture::SetUp();
        list_.reset(create<TPropertiesList>());
        list_->AddClass(nullptr, TTwoPages::staticClass(), true, QStringLiteral("Zwei"));
        list_->AddClass(nullptr, TOnePage::staticClass(), true, QStringLiteral("Eins"));
        // Shares the category "Zwei" with TTwoPages but adds no page node to it, so the expected
        // outline still has two pages there.
        list_->AddClass(nullptr, TTestSettings::staticClass(), true, QStringLiteral("Zwei"));
        list_->AddClass(nullptr, TMissingPages::staticClass(), true, QStringLiteral("Drei"));
        frame_ = std::make_unique<TPropertiesListFrame>();
        frame_->SetList(list_.get());
    }
    void TearDown() override
    {
        // The frame works on the raw list pointer given to SetList, so it must be destroyed before
        // the list.
        frame_.reset();
        list_.reset();
        OptionsFixture::TearDown();
    }
    OwnedPtr<TPropertiesList> list_;
    std::unique_ptr<TPropertiesListFrame> frame_;
};

} // namespace

TEST_F(PropertiesListFrame, CategoriesInFirstSeenOrderWithOnePageNodePerEditorPage)
{
    // "Drei" names only a page that does not exist: no node, nothing raised.
    EXPECT_EQ(outline(frame_->Tree), (QStringList{"Zwei: Text Wert", "Eins: Wert"}));
    EXPECT_TRUE(node(frame_->Tree, QStringLiteral("Zwei"))->isExpanded());
    EXPECT_EQ(frame_->Page(), nullptr);

    // A second class in a category joins its node, pages in list order.
    list_->RemoveClass(TOnePage::staticClass());
    list_->AddClass(nullptr, TOnePage::staticClass(), true, QStringLiteral("Zwei"));
    // After the move "Eins" has no class left and its node is gone, while the page of TOnePage now
    // follows the two of TTwoPages.
    frame_->Fill();
    EXPECT_EQ(outline(frame_->Tree), (QStringList{"Zwei: Text Wert Wert"}));
}

TEST_F(PropertiesListFrame, APageNodeShowsItsPageACategoryNodeOnlyItsName)
{
    // Making a node current is enough to create and show its page; no click has to be simulated.
    frame_->Tree->setCurrentItem(node(frame_->Tree, QStringLiteral("Zwei"), 0));
    auto *page = dynamic_cast<TTextPage *>(frame_->Page());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->parentWidget(), frame_->OptionsFramePanel);
    // The page edits the very object held in the list, not a copy. Protecting the live settings is
    // left to the dialog around the frame.
    EXPECT_EQ(page->Properties, list_->FindByClass(TTwoPages::staticClass()));
    EXPECT_EQ(frame_->OptionsFrameCaption->text(), QStringLiteral("Text"));
    EXPECT_EQ(frame_->GetHelpContext(), 77);
    EXPECT_TRUE(frame_->HasHelp());

    frame_->Tree->setCurrentItem(node(frame_->Tree, QStringLiteral("Eins")));
    EXPECT_EQ(frame_->Page(), nullptr);
    EXPECT_EQ(frame_->OptionsFrameCaption->text(), QStringLiteral("Eins")) << "no blank headline";
    EXPECT_FALSE(frame_->HasHelp());
    // With no page shown there is nobody to refuse.
    EXPECT_TRUE(frame_->CanClosePage());
}

TEST_F(PropertiesListFrame, APageThatCannotCloseKeepsItsNode)
{
    QTreeWidgetItem *text = node(frame_->Tree, QStringLiteral("Zwei"), 0);
    frame_->Tree->setCurrentItem(text);
    TPropertyEditorFrame *page = frame_->Page();
    TTextPage::allowClose = false;
    frame_->Tree->setCurrentItem(node(frame_->Tree, QStringLiteral("Eins"), 0));
    EXPECT_EQ(frame_->Tree->currentItem(), text);
    EXPECT_EQ(frame_->Page(), page) << "the page stays as it is";
    // The page is asked once for the attempted move. Putting the current item back must not ask
    // again, or the count would be 2.
    EXPECT_EQ(TTextPage::closeQuestions, 1);

    TTextPage::allowClose = true;
    frame_->Tree->setCurrentItem(node(frame_->Tree, QStringLiteral("Eins"), 0));
    EXPECT_EQ(frame_->OptionsFrameCaption->text(), QStringLiteral("Wert"));
}

TEST_F(PropertiesListFrame, PostedSelectionAndPageHelp)
{
    frame_->PostSelectPage(&TValuePage::staticFrameClass());
    frame_->PostSelectPage(&TTextPage::staticFrameClass());
    // Both requests are still queued here; the page appears only when posted events are delivered.
    EXPECT_EQ(frame_->Page(), nullptr);
    QCoreApplication::sendPostedEvents();
    ASSERT_NE(dynamic_cast<TTextPage *>(frame_->Page()), nullptr) << "the last request wins";

    EXPECT_FALSE(frame_->ShowPageHelp()) << "no help service";
    const Ref<THelp> help = make<THelp>();
    GetInterfaceFactory()->RegisterSingleton(IHelpFile::iid, Ref<IInterface>(static_cast<IHelpFile *>(help.get())),
                                             thisModuleHandle());
    EXPECT_TRUE(frame_->ShowPageHelp());
    TProgramOptionsForm form;
    // The button asks for the dialog's help, not a page's: 77 comes from the call on the text page
    // above, 12000 from this click.
    form.BitBtn3->click();
    GetInterfaceFactory()->Unregister(IHelpFile::iid);
    EXPECT_EQ(help->contexts, (QList<int>{77, 12000}));
}

class ProgramOptions : public OptionsFixture {
protected:
    void SetUp() override
    {
        OptionsFixture::SetUp();
        // Registers the test settings in the program-wide list, from which the dialog takes its
        // content. live_ is the object in that list, so the tests can see whether an edit got
        // through to it.
        live_ = static_cast<TTwoPages *>(GetProgramProperties()->AddClass(
            &TTwoPages::staticClass(), TTwoPages::staticClass(), true, QStringLiteral("Test")));
        ASSERT_NE(live_, nullptr);
        live_->Text = QStringLiteral("original");
    }
    void TearDown() override
    {
        // The list outlives this fixture's test body, so the class has to be taken out again
        // before the page classes are unregistered.
        GetProgramProperties()->RemoveClass(TTwoPages::staticClass());
        OptionsFixture::TearDown();
    }
    // Types text on the text page of the dialog's working copy.
    static void typeOnTextPage(TProgramOptionsForm &form, const QString &text)
    {
        form.Frame->Tree->setCurrentItem(node(form.Frame->Tree, QStringLiteral("Test"), 0));
        auto *page = dynamic_cast<TTextPage *>(form.Frame->Page());
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_NE(page, nullptr);
        page->Edit->clear();
        // insert emits textEdited, which setText would not do, so the text reaches the page's
        // Properties.
        page->Edit->insert(text);
    }
    // The stored value of TTwoPages in the user's hive, read by a new list.
    static QString storedText()
    {
        OwnedPtr<TPropertiesList> list(create<TPropertiesList>());
        auto *obj = static_cast<TTwoPages *>(list->AddClass(nullptr, TTwoPages::staticClass(), true, QString()));
        // A fresh list shows what was really written, not what is in memory. The marker text keeps
        // "never saved" apart from "saved as an empty text".
        if (!list->LoadFromRegistry(GetProgPropertiesKey(), 0, HKEY_CURRENT_USER, 0)) return QStringLiteral("<no key>");
        return obj->Text;
    }

    TTwoPages *live_ = nullptr;
};

TEST_F(ProgramOptions, ShowsEveryRegisteredSettingAndSkipsPagesThatDoNotExist)
{
    // Makes sure the setting is in the list at all; otherwise its absence from the tree below
    // would prove nothing.
    ASSERT_NE(GetProgramProperties()->FindItemByClassName(QStringLiteral("TDontShowAgainDialogProperties")), nullptr);
    TProgramOptionsForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Programm-Einstellungen"));
    // The temporary folder has its page; the don't-show-again settings name
    // a page no unit registers and are left out without an error.
    EXPECT_EQ(outline(form.Frame->Tree), (QStringList{"Grundeinstellungen: Temporäres Verzeichnis", "Test: Text Wert"}));
    ASSERT_NE(form.WorkingCopy(), nullptr);
    EXPECT_NE(form.WorkingCopy()->FindByClass(TTwoPages::staticClass()), live_) << "pages edit a copy";
}

TEST_F(ProgramOptions, CancelLeavesTheLiveSettingsAndTheHiveUntouched)
{
    {
        // The form is destroyed before the checks, so a write made as late as its destructor would
        // be noticed too.
        TProgramOptionsForm form;
        typeOnTextPage(form, QStringLiteral("edited"));
        form.BitBtn2->click();
        EXPECT_EQ(form.result(), QDialog::Rejected);
    }
    EXPECT_EQ(live_->Text, QStringLiteral("original"));
    // Cancel must not even create the key.
    EXPECT_EQ(storedText(), QStringLiteral("<no key>"));
}

TEST_F(ProgramOptions, OkCopiesBackAndWritesTheUsersHive)
{
    {
        TProgramOptionsForm form;
        typeOnTextPage(form, QStringLiteral("edited"));
        TTextPage::allowClose = false;
        form.BitBtn1->click();
        // A dialog that has not finished has the result 0, which is also QDialog::Rejected. The
        // test can therefore only demand that it is not Accepted.
        EXPECT_NE(form.result(), QDialog::Accepted) << "the page refused: the dialog stays open";
        EXPECT_EQ(live_->Text, QStringLiteral("original"));
        TTextPage::allowClose = true;
        // The text is not typed again: the edit has to survive the refused attempt.
        form.BitBtn1->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    EXPECT_EQ(live_->Text, QStringLiteral("edited"));
    EXPECT_EQ(storedText(), QStringLiteral("edited"));
}

namespace {

// The options dialog as the authoring program shows it: the temporary
// folder page and, with the program's German and English translations
// installed, the language page.
class OptionsDialogSize : public OptionsFixture {
protected:
    void SetUp() override
    {
        OptionsFixture::SetUp();
        platform::Localizer &kit = platform::Localizer::instance();
        // The localizer is one shared instance, so settings left by an earlier test are dropped
        // before the folder is set.
        kit.Reset();
        kit.SetProgramName(QStringLiteral("LumivoxWizard"));
        kit.SetLanguageFolder(QStringLiteral(LUMIVOX_LANGUAGE_DIR));
        // The English round can only run if both translations were found, so the setup stops here
        // if one is missing.
        ASSERT_EQ(kit.InstalledLanguages().size(), 2u);
        SetLanguageAccess(make<TLanguageAccess>(QStringLiteral(LUMIVOX_LANGUAGE_DIR), QString()));
        // The language switch tells the user to restart.
        SetMessageBoxHook([](const MessageBoxRequest &) { return int(IDOK); });
    }
    void TearDown() override
    {
        SetMessageBoxHook({});
        platform::Localizer::instance().Reset();
        // Delivers events that are still posted while the language access and the units exist;
        // both go away in the next steps.
        QCoreApplication::processEvents();
        SetLanguageAccess({});
        OptionsFixture::TearDown();
    }
};

// Every page of the dialog shown in turn: what a user cannot read of it.
QStringList pageFaults(TProgramOptionsForm &form)
{
    QStringList faults;
    QTreeWidget *tree = form.Frame->Tree;
    for (int c = 0; c < tree->topLevelItemCount(); ++c) {
        for (int p = 0; p < tree->topLevelItem(c)->childCount(); ++p) {
            QTreeWidgetItem *page = tree->topLevelItem(c)->child(p);
            tree->setCurrentItem(page);
            // Lets the new page be laid out and shown before anything is measured.
            QCoreApplication::processEvents();
            const QString where = page->text(0) + QStringLiteral(": ");
            for (const QString &fault : GeometryFaults(&form)) faults << where + fault;
            // A wrapped text is whole only as high as its lines need.
            for (const QLabel *label : form.findChildren<QLabel *>()) {
                // Hidden labels have no size that matters to the user, and only wrapped text needs
                // more height as it gets narrower.
                if (!label->isVisible() || !label->wordWrap()) continue;
                // heightForWidth is asked for the width the label has now. If its text breaks into
                // two lines that need 32 pixels and the label is 16 high, the second line is cut
                // off and a fault is reported.
                if (label->height() < label->heightForWidth(label->width()))
                    faults << where + widgetName(label) + QStringLiteral(" is %1 high, its lines need %2")
                                          .arg(label->height())
                                          .arg(label->heightForWidth(label->width()));
            }
        }
    }
    return faults;
}

} // namespace

TEST_F(OptionsDialogSize, ShrunkToItsMinimumEveryPageIsWholeGermanAndEnglish)
{
    TProgramOptionsForm form;
    form.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(outline(form.Frame->Tree), (QStringList{"Grundeinstellungen: Temporäres Verzeichnis Sprache"}));

    // Both rounds use the same form, German first, so the English one also checks that an open
    // dialog takes on the new language.
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "German");
        if (english) {
            // Switched on the language page, as a user does.
            form.Frame->Tree->setCurrentItem(node(form.Frame->Tree, QStringLiteral("Grundeinstellungen"), 1));
            auto *language = dynamic_cast<TLanguagePropertyEditorFrame *>(form.Frame->Page());
            ASSERT_NE(language, nullptr);
            // Looked up by the entry's data, so the order of the languages does not matter. If
            // there is no such entry findData returns -1 and the title check below fails.
            language->LanguageComboBox->setCurrentIndex(language->LanguageComboBox->findData(1033));
            QCoreApplication::processEvents();
            ASSERT_EQ(form.windowTitle(), QStringLiteral("Program settings"));
        }
        form.resize(250, 200);
        QCoreApplication::processEvents();
        // expandedTo takes the larger value in each direction, so the sizes are equal only if
        // neither width nor height is below the minimum.
        EXPECT_EQ(form.size(), form.size().expandedTo(form.minimumSize()));
        EXPECT_EQ(pageFaults(form), QStringList());
        // Shrunk as far as it goes.
        form.resize(1, 1);
        QCoreApplication::processEvents();
        // A request for 1 by 1 is held at the minimum, which makes this the tightest size the
        // pages can get.
        EXPECT_EQ(form.size(), form.minimumSize());
        EXPECT_LE(form.minimumWidth(), 592) << "no wider than it opens";
        EXPECT_EQ(pageFaults(form), QStringList());
    }
}
