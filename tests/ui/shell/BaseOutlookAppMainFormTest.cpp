/*
 * Runs the main window with small test pages and services, and checks what it does by the order of
 * entries in a shared event log. Page changes are posted and carried out by the event loop, so
 * tests let pending events run, or wait, before they look at the current page. The fixture puts
 * the directory, folder, hint and skin services in place before a window is built. Windows are
 * often created and destroyed in inner blocks, because stored state and the help service depend on
 * the end of their lives.
 */
#include "support/SettingsFixture.h"

#include "core/object/ComponentInterface.h"
#include "core/object/InterfaceFactoryInt.h"
#include "core/object/ModuleResources.h"
#include "core/base/FileTools.h"
#include "core/services/ApplicationInfoImp.h"
#include "core/services/DirManagerImp.h"
#include "core/services/FolderManagerImp.h"
#include "graphics/Bitmap32.h"
#include "graphics/Bitmap32List.h"
#include "platform/DesktopOpen.h"
#include "platform/Registry.h"
#include "ui/shell/ApplicationHelpInt.h"
#include "ui/shell/BaseOutlookAppMainForm.h"
#include "ui/controls/NotifyHintInt.h"
#include "ui/shell/PageReleaseInt.h"
#include "ui/controls/PaintBox32.h"
#include "ui/controls/PaintBox32Button.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTranslator>

using namespace lumivox;
using namespace lumivox::test;

namespace {

// What the window and its pages did, in order.
QStringList &events()
{
    // Shared by the pages and windows of the whole run, so a test clears it just before the part
    // whose order it checks.
    static QStringList log;
    return log;
}

// Implements IPageRelease, so the window calls ReleasePage before it frees the page. TPageB lacks
// that interface and is freed directly, which lets the tests see both ways.
class TPageA : public TBaseOutlookAppFrame, public Implements<TComponentInterface, IPageRelease> {
    Q_OBJECT
public:
    explicit TPageA(QWidget *owner) : TBaseOutlookAppFrame(owner) { events() << "A created"; }
    ~TPageA() override { events() << "A freed"; }
    // What the page calls itself, in the language of the moment.
    static inline QString Caption = QStringLiteral("Projekt");
    // Being static, this lets the window label a page's button before any page exists. Caption
    // outlives a test, so a test that changes it must set it back.
    static QString GetPageCaption() { return Caption; }
    void UpdatePage() override { events() << "A update"; }
    void ReleasePage() override { events() << "A release"; }
};

class TPageB : public TBaseOutlookAppFrame {
    Q_OBJECT
public:
    explicit TPageB(QWidget *owner) : TBaseOutlookAppFrame(owner)
    {
        events() << "B created";
        auto *l = new QLabel(QStringLiteral("Seite B"), this);
        l->move(20, 20);
    }
    ~TPageB() override { events() << "B freed"; }
    static QString GetPageCaption() { return QStringLiteral("Erstellen/Export"); }
    void UpdatePage() override { events() << "B update"; }
};

// A concrete window that records the document protocol.
class TTestMainForm : public TBaseOutlookAppMainForm {
public:
    TTestMainForm()
    {
        AddPage(PageClassOf<TPageA>(), 0);
        AddPage(PageClassOf<TPageB>(), 1);
        // Called here and not by the base constructor: creating the first document uses virtual
        // hooks, which reach the overrides of this class only once its own constructor is running.
        // The pages have to be added by then.
        AfterConstruction();
    }
    // For the same reason the cleanup starts here: in the base destructor FreeDocument would no
    // longer reach this class.
    ~TTestMainForm() override { BeforeDestruction(); }

    bool CanClose = true;
    // Already 1 after construction, since making the first document asks as well.
    int CanCloseAsked = 0;
    int UpdateChecks = 0;

    bool CanCloseDocument() override
    {
        ++CanCloseAsked;
        return CanClose;
    }
    void CreateDocument() override { events() << "document created"; }
    void FreeDocument() override { events() << "document freed"; }
    void DocumentModified() override { events() << "modified"; }
    void InitFrame(QWidget *frame) override
    {
        // The real class name appears only because the pages carry Q_OBJECT; without it the log
        // would show a base class.
        events() << QStringLiteral("init %1").arg(QString::fromLatin1(frame->metaObject()->className()));
        TBaseOutlookAppMainForm::InitFrame(frame);
    }

protected:
    // Counts the call and starts nothing, so a test can see that the check is requested once per
    // window.
    void StartUpdateService() override { ++UpdateChecks; }
};

// The authoring program's pages as their buttons name them, in German or
// in English.
bool &captionsInEnglish()
{
    // Returned by reference so that a test can assign to it. The page captions read it at each
    // call, so the buttons change only when the window asks for the captions again.
    static bool english = false;
    return english;
}

class TProjectPage : public TBaseOutlookAppFrame {
    Q_OBJECT
public:
    using TBaseOutlookAppFrame::TBaseOutlookAppFrame;
    static QString GetPageCaption() { return captionsInEnglish() ? QStringLiteral("Project") : QStringLiteral("Projekt"); }
};

class TAppearancePage : public TBaseOutlookAppFrame {
    Q_OBJECT
public:
    using TBaseOutlookAppFrame::TBaseOutlookAppFrame;
    static QString GetPageCaption()
    {
        return captionsInEnglish() ? QStringLiteral("Visual appearance") : QStringLiteral("Visuelle Darstellung");
    }
};

class TExportPage : public TBaseOutlookAppFrame {
    Q_OBJECT
public:
    using TBaseOutlookAppFrame::TBaseOutlookAppFrame;
    static QString GetPageCaption()
    {
        return captionsInEnglish() ? QStringLiteral("Build/Export") : QStringLiteral("Erstellen/Export");
    }
};

// A main window laid out as the authoring program's: three pages with
// 48-pixel pictures above their captions.
class TThreePageForm : public TBaseOutlookAppMainForm {
public:
    TThreePageForm()
    {
        // The transparent pictures take up their space above the captions without showing. They
        // are added before the pages, in the order of the numbers 0 to 2 passed to AddPage.
        for (int i = 0; i < 3; ++i) {
            TBitmap32 *picture = MenuImages->Add();
            picture->SetSize(48, 48);
            picture->Clear(clTransparent32);
        }
        AddPage(PageClassOf<TProjectPage>(), 0);
        AddPage(PageClassOf<TAppearancePage>(), 1);
        AddPage(PageClassOf<TExportPage>(), 2);
        AfterConstruction();
    }
    ~TThreePageForm() override { BeforeDestruction(); }

protected:
    void StartUpdateService() override {}
};

// A balloon that only records what it was asked to show.
class TRecordingHint : public Implements<TInterfaceImp, INotifyHint> {
public:
    // The window gets its balloon from the interface factory, so a test has no instance to ask.
    // Show writes to this shared list instead, and SetUp empties it.
    static inline QStringList shown;
    QPoint GetPosition() override { return pos_; }
    bool GetShowCloseButton() override { return close_; }
    int GetTimeout() override { return timeout_; }
    QString GetText() override { return text_; }
    QString GetHeader() override { return header_; }
    Ref<IImageList> GetImageList() override { return {}; }
    QString GetImageName() override { return {}; }
    std::uint8_t GetIconKind() override { return kind_; }
    void SetPosition(const QPoint &p) override { pos_ = p; }
    void SetShowCloseButton(bool value) override { close_ = value; }
    void SetTimeout(int value) override { timeout_ = value; }
    void SetText(const QString &value) override { text_ = value; }
    void SetHeader(const QString &value) override { header_ = value; }
    void SetImageList(const Ref<IImageList> &) override {}
    void SetImageName(const QString &) override {}
    void SetIconKind(std::uint8_t value) override { kind_ = value; }
    void Show() override
    {
        // One record reads header|text|timeout|close button|icon kind, with the button as 1 or 0.
        // Header and text are filled in by one call, so a place marker inside the header is not
        // replaced by the text.
        shown << QStringLiteral("%1|%2|%3|%4|%5").arg(header_, text_).arg(timeout_).arg(close_).arg(kind_);
    }
    void Hide() override {}

private:
    QPoint pos_;
    bool close_ = false;
    int timeout_ = 0;
    QString text_, header_;
    std::uint8_t kind_ = 0;
};

class MainFormShell : public SettingsFixture {
protected:
    void SetUp() override
    {
        // The settings must be redirected by the base fixture before anything below, or any
        // window, touches them.
        SettingsFixture::SetUp();
        events().clear();
        TRecordingHint::shown.clear();
        RegisterApplicationInfo();
        dirs_ = make<TDirManager>();
        // Help files given by a bare name are looked up in this directory, so the help test can
        // put its own files there.
        dirs_->SetDir(QStringLiteral("HomeDir"), systemTemp(), 0);
        folders_ = make<TFolderManager>();
        const Ref<IInterfaceFactory> f = GetInterfaceFactory();
        // A singleton gives the window the very object held in dirs_ or folders_, so a test can
        // set and read its state. The cast picks one interface first, since the object has to be
        // registered through that base.
        f->RegisterSingleton(IDirManager::iid, Ref<IInterface>(static_cast<IDirManager *>(dirs_.get())),
                             thisModuleHandle());
        f->RegisterSingleton(IFolderManager::iid, Ref<IInterface>(static_cast<IFolderManager *>(folders_.get())),
                             thisModuleHandle());
        // A creator, unlike the singletons above, makes a new hint for each request.
        f->RegisterCreator(INotifyHint::iid, make<TCreatorOf<TRecordingHint>>(), thisModuleHandle());
        RegisterModuleResources(thisModuleHandle(), QString::fromLatin1(MainFormSkinResourceRoot));
    }
    void TearDown() override
    {
        // The close test installs a function that refers to a local list; it must not stay in
        // place for a window of a later test.
        TBaseOutlookAppMainForm::SetWebPageDialogFunction({});
        setDesktopOpener(QString());
        UnregisterModuleResources(thisModuleHandle(), QString::fromLatin1(MainFormSkinResourceRoot));
        SettingsFixture::TearDown();
    }

    // Handles what is pending and returns without waiting. That suffices for a posted page switch;
    // what depends on activation or a timer needs the waiting QTRY macros.
    static void settle() { QCoreApplication::processEvents(); }

    QString registryKey() { return GetApplicationInfo()->GetRegistryKey(); }

    Ref<TDirManager> dirs_;
    Ref<TFolderManager> folders_;
};

TPageClass pageA() { return PageClassOf<TPageA>(); }
TPageClass pageB() { return PageClassOf<TPageB>(); }

} // namespace

TEST_F(MainFormShell, CreationMakesANewDocumentAndShowsNoPageUntilTheFirstActivation)
{
    TTestMainForm form;
    // The free hook runs even before the first document is created, so FreeDocument has to cope
    // with having nothing to free.
    EXPECT_EQ(events(), QStringList({"document freed", "document created"}));
    EXPECT_EQ(form.CurrentPage(), nullptr);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Velmorin Lumivox ") + GetApplicationInfo()->GetVersion());
    // Two page buttons, then the Info button.
    ASSERT_EQ(form.PageButtons()->Count(), 3);
    EXPECT_EQ(form.PageButtons()->Items(0)->Caption(), QStringLiteral("Projekt"));
    EXPECT_EQ(form.PageButtons()->Items(2), form.InfoButton);

    form.show();
    // The first page is shown by the activation, which arrives through the event loop.
    QTRY_VERIFY(form.CurrentPage() != nullptr);
    EXPECT_EQ(form.CurrentPage()->metaObject()->className(), QByteArray("TPageA"));
    EXPECT_EQ(form.PageCaptionLabel->text(), QStringLiteral("Projekt"));
    EXPECT_TRUE(form.PageButtons()->Items(0)->Down());
    EXPECT_EQ(form.UpdateChecks, 1);
    // Later activations change nothing.
    form.FormActivate();
    settle();
    EXPECT_EQ(form.UpdateChecks, 1);
}

TEST_F(MainFormShell, PagesSwitchThroughTheQueuedCallWithDuplicatesDropped)
{
    TTestMainForm form;
    events().clear();
    form.PostShowPage(pageA());
    form.PostShowPage(pageA());
    EXPECT_EQ(form.CurrentPage(), nullptr) << "the switch waits for the event loop";
    settle();
    // Two posts give one creation. While the page is shown it is initialised twice and updated
    // once, after both.
    EXPECT_EQ(events(), QStringList({"A created", "init TPageA", "init TPageA", "A update"}));

    // A page that asks for another page from its own handler is not freed
    // under it: the switch comes after the handler has returned.
    events().clear();
    TBaseOutlookAppFrame *a = form.CurrentPage();
    // Stands for a page asking to be replaced from its own handler. The page has to stay alive
    // until the call returns, so the request is only queued, and the repeated one is dropped.
    a->OnShowPage(a, pageB());
    a->OnShowPage(a, pageB());
    EXPECT_EQ(form.CurrentPage(), a);
    EXPECT_TRUE(events().isEmpty());
    settle();
    // The old page is released and freed before the new one is created, so here the two do not
    // exist side by side.
    EXPECT_EQ(events(), QStringList({"A release", "A freed", "B created", "init TPageB", "init TPageB", "B update"}));
    EXPECT_EQ(form.PageCaptionLabel->text(), QStringLiteral("Erstellen/Export"));
    EXPECT_FALSE(form.PageButtons()->Items(0)->Down());
    EXPECT_TRUE(form.PageButtons()->Items(1)->Down());

    // A page's change reaches the document hook.
    events().clear();
    form.CurrentPage()->OnModified();
    EXPECT_EQ(events(), QStringList({"modified"}));

    // A click on a page button switches as well.
    events().clear();
    form.PageButtons()->Items(0)->Click();
    settle();
    // No release comes first, because TPageB does not implement IPageRelease.
    EXPECT_EQ(events().first(), QStringLiteral("B freed"));
    EXPECT_EQ(form.CurrentPage()->metaObject()->className(), QByteArray("TPageA"));
}

TEST_F(MainFormShell, NewDocumentUpdatesTheShownPageOnlyWhenTheDocumentMayClose)
{
    TTestMainForm form;
    form.PostShowPage(pageB());
    settle();
    events().clear();
    form.NewDocument(true);
    // The page stays the same object: it is initialised and updated for the new document, but
    // neither freed nor created again.
    EXPECT_EQ(events(), QStringList({"document freed", "document created", "init TPageB", "B update"}));
    events().clear();
    form.CanClose = false;
    form.NewDocument(true);
    // A refusal comes before FreeDocument, so the old document and the page shown for it remain
    // untouched.
    EXPECT_TRUE(events().isEmpty());
}

TEST_F(MainFormShell, EnablePageChangesTheButtonsOfThatPageClass)
{
    TTestMainForm form;
    // The button is found by the page class and not by its position; the other page's button must
    // keep its state.
    form.EnablePage(pageB(), false);
    EXPECT_TRUE(form.PageButtons()->Items(0)->isEnabled());
    EXPECT_FALSE(form.PageButtons()->Items(1)->isEnabled());
    form.EnablePage(pageB(), true);
    EXPECT_TRUE(form.PageButtons()->Items(1)->isEnabled());
}

TEST_F(MainFormShell, ClosingAsksTheDocumentThenShowsTheUpgradePage)
{
    const QLocale before;
    // The upgrade page is chosen by the default locale, which holds for the whole process. The old
    // one is saved above and set back at the end of the test.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QStringList pages;
    // Takes the place of the dialog and records each request as file|caption.
    TBaseOutlookAppMainForm::SetWebPageDialogFunction([&](const QString &file, const QString &caption) {
        pages << file + QLatin1Char('|') + caption;
        return true;
    });
    TTestMainForm form;
    form.show();
    settle();

    // A modal dialog has disabled the window: refused without asking.
    form.setEnabled(false);
    EXPECT_FALSE(form.close());
    EXPECT_EQ(form.CanCloseAsked, 1) << "only NewDocument at creation asked";
    EXPECT_TRUE(pages.isEmpty());
    form.setEnabled(true);

    form.CanClose = false;
    EXPECT_FALSE(form.close());
    // This time the document was asked, once, and its refusal stops the close before the upgrade
    // page is shown.
    EXPECT_EQ(form.CanCloseAsked, 2);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(pages.isEmpty());

    form.CanClose = true;
    EXPECT_TRUE(form.close());
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0], GetProgramFolder() + QStringLiteral("Upgrades/index.html|Neue Version verfügbar"));

    // In any other language the English page.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_TRUE(form.ShowUpgradePage());
    // Only the path follows the locale. The caption stays German, because captions are translated
    // by a translator and none is installed here.
    EXPECT_EQ(pages.value(1), GetProgramFolder() + QStringLiteral("Upgrades/en/index.html|Neue Version verfügbar"));
    QLocale::setDefault(before);
}

TEST_F(MainFormShell, DestructionReleasesThePageThenFreesTheDocument)
{
    {
        TTestMainForm form;
        form.PostShowPage(pageA());
        settle();
        // Cleared as the last step in the block, so the log then holds only what the destructor
        // causes.
        events().clear();
    }
    // The document goes last, so a page can still use it while it is being released.
    EXPECT_EQ(events(), QStringList({"A release", "A freed", "document freed"}));
}

TEST_F(MainFormShell, FolderHistoryRoundTripsThroughTheUserHive)
{
    // Two entries separated by character 8. Each has three fields parted by tabs, and a field can
    // hold several lines, each ended by a carriage return and line feed; the second entry has two
    // empty fields.
    const QString state = QStringLiteral("Projekt\t/home/anna/Projekte\r\n\t/home/anna/Projekte/a.lvm\r\n")
                          + QChar(8) + QStringLiteral("Icon\t\t");
    ASSERT_TRUE(folders_->SetStateText(state));
    { TTestMainForm form; }
    // The window created and destroyed just above must have left the manager's state in the
    // registry by now.
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(registryKey()));
    EXPECT_EQ(reg.ReadString(QStringLiteral("folders")), state);

    // Emptied first, so the state seen after the next window is created can only have come from
    // the registry.
    ASSERT_TRUE(folders_->SetStateText(QString()));
    TTestMainForm form;
    EXPECT_EQ(folders_->GetStateText(), state);
}

TEST_F(MainFormShell, ADamagedFolderHistoryLeavesTheFolderManagerAsItWas)
{
    const QString state = QStringLiteral("Projekt\t/srv/a\r\n\t");
    struct Case {
        const char *what;
        std::function<void(TRegistry &)> write;
    };
    // Two values are strings that break the format and two have another type. The second string
    // has the right number of fields, so only its line feed without a carriage return is wrong.
    const Case cases[] = {
        {"too many fields", [](TRegistry &r) { r.WriteString(QStringLiteral("folders"), QStringLiteral("a\tb\tc\td")); }},
        {"a lone line feed", [](TRegistry &r) { r.WriteString(QStringLiteral("folders"), QStringLiteral("a\tb\nc\t")); }},
        {"binary value", [](TRegistry &r) { r.WriteBinaryData(QStringLiteral("folders"), QByteArray("\x01\x02", 2)); }},
        {"number", [](TRegistry &r) { r.WriteInteger(QStringLiteral("folders"), 7); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        {
            TRegistry reg;
            ASSERT_TRUE(reg.OpenKey(registryKey(), true));
            // The window of the previous round may have stored its own value. Removing it leaves
            // only what this case writes, with the type this case gives it.
            reg.DeleteValue(QStringLiteral("folders"));
            c.write(reg);
        }
        // A known state is set before the window reads the damaged value: it must survive whole,
        // not be emptied or half replaced.
        ASSERT_TRUE(folders_->SetStateText(state));
        TTestMainForm form;
        EXPECT_EQ(folders_->GetStateText(), state);
        // The destructor calls this again at the end of the round, so the method has to bear a
        // second call.
        form.BeforeDestruction();
    }
}

TEST_F(MainFormShell, PlacementIsRestoredAndKeptOnAScreen)
{
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    QRect placed;
    {
        TTestMainForm form;
        form.show();
        settle();
        // Moved only after the window is shown and its events have run, so this is the geometry it
        // ends with and stores. The offsets start from the available area and so fit a screen of
        // any position.
        form.setGeometry(avail.left() + 17, avail.top() + 11, 700, 590);
        placed = form.geometry();
    }
    {
        TTestMainForm form;
        form.show();
        QTRY_VERIFY(form.CurrentPage() != nullptr);
        EXPECT_EQ(form.geometry(), placed);
    }
    // A placement that lies off every screen comes back onto the primary one.
    {
        // Written once the earlier windows are gone, since they would store their own placement
        // over it.
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(registryKey() + QStringLiteral("FormStorage\\MainForm"), true));
        reg.WriteInteger(QStringLiteral("Left"), avail.right() + 5000);
        reg.WriteInteger(QStringLiteral("Top"), avail.bottom() + 3000);
    }
    TTestMainForm form;
    form.show();
    QTRY_VERIFY(form.CurrentPage() != nullptr);
    // Being partly on the screen is enough: the test does not fix the position the window is moved
    // to.
    EXPECT_TRUE(avail.intersects(form.geometry())) << form.geometry().x() << "," << form.geometry().y();
}

TEST_F(MainFormShell, HelpServiceIsRegisteredWhileTheWindowExistsAndOpensTheAnchor)
{
    QTemporaryDir dir;
    const QString record = dir.filePath(QStringLiteral("opened.txt"));
    // The shell takes the argument that follows its script as $0, and here that is the URL to
    // open. Each call adds one line to the record, which keeps both the URLs and their order.
    setDesktopOpener(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("printf '%s\\n' \"$0\" >> '") + record + "'"});
    const QString help = QDir(systemTemp()).filePath(QStringLiteral("Lumivox_de.html"));
    {
        QFile f(help);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html><body><h1 id=\"12000\">Optionen</h1></body></html>");
    }
    const QString other = QDir(systemTemp()).filePath(QStringLiteral("Andere.html"));
    QFile(help).copy(other);

    // The service belongs to the window: it must be absent before the window is built and again
    // after it is destroyed.
    EXPECT_FALSE(tryGetInterface<IHelpFile>());
    {
        TTestMainForm form;
        // Declared after the window, so this reference is given up before the window is destroyed.
        const Ref<IHelpFile> service = tryGetInterface<IHelpFile>();
        ASSERT_TRUE(service);
        service->ShowHelpContext(&form, 12000, QString());
        service->ShowHelpTopic(&form, QStringLiteral("menupages"), QString());
        // A bare file name lies in "HomeDir".
        service->ShowHelpContext(&form, 14000, QStringLiteral("Andere.html"));
        // A missing help file opens nothing.
        service->ShowHelpContext(&form, 13900, QStringLiteral("Fehlt.html"));
        // The button opens the manual without an anchor, which accounts for the bare URL at the
        // end of the record.
        form.HelpBtnClick();
    }
    EXPECT_FALSE(tryGetInterface<IHelpFile>());

    QFile f(record);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString url = QUrl::fromLocalFile(help).toString();
    // Five requests leave four lines, because the missing file adds none. A context number and a
    // topic name both become the part after the # sign.
    const QStringList expected = {url + "#12000", url + "#menupages", QUrl::fromLocalFile(other).toString() + "#14000", url};
    EXPECT_EQ(QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts), expected);
}

TEST_F(MainFormShell, UpdateNoticeShowsTheButtonAndTheBalloonAfterHalfASecond)
{
    TTestMainForm form;
    form.show();
    settle();
    EXPECT_TRUE(form.btnUpdate->isHidden());
    // This only starts the timer. Button and balloon both stay away until it fires, as the checks
    // before the wait show.
    form.UpdateAvailable();
    EXPECT_TRUE(form.tmr_UpdateInfo->isActive());
    EXPECT_EQ(form.tmr_UpdateInfo->interval(), 500);
    EXPECT_TRUE(TRecordingHint::shown.isEmpty());
    EXPECT_TRUE(form.btnUpdate->isHidden());
    // Waits up to ten seconds for a timer of half a second, so a slow machine does not fail the
    // test.
    QTRY_COMPARE_WITH_TIMEOUT(TRecordingHint::shown.size(), 1, 10000);
    // The timer stops after firing once, so the balloon does not come back every half second.
    EXPECT_FALSE(form.tmr_UpdateInfo->isActive());
    EXPECT_FALSE(form.btnUpdate->isHidden());
    EXPECT_EQ(TRecordingHint::shown[0],
              QStringLiteral("Update-Info|\r\nEs ist eine neuere Version von \"Lumivox\" vorhanden.|5000|1|2"));
}

TEST_F(MainFormShell, MissingRequiredSkinPicturesStillOpenTheWindowAtTheDesignSizes)
{
    // The skin is taken away after SetUp registered it and before the window looks for it.
    // TearDown will unregister it once more.
    UnregisterModuleResources(thisModuleHandle(), QString::fromLatin1(MainFormSkinResourceRoot));
    TTestMainForm form;
    form.show();
    QTRY_VERIFY(form.CurrentPage() != nullptr);
    EXPECT_FALSE(form.Skin().HasRequired());
    // With no pictures to measure, the band and the bar take their sizes from the design
    // constants.
    EXPECT_EQ(form.Panel3->height(), TBaseOutlookAppMainForm::DesignBandHeight);
    EXPECT_EQ(form.Panel1->width(), TBaseOutlookAppMainForm::DesignBarWidth);
    // The band is a plain fill.
    TBitmap32 *header = form.PaintBox321->Buffer();
    // Two points far apart have the same colour, which a picture or a gradient would be unlikely
    // to give; the next check makes sure the fill is opaque.
    EXPECT_EQ(header->GetPixel(5, 5), header->GetPixel(400, 20));
    EXPECT_EQ(AlphaComponent(header->GetPixel(5, 5)), 255);
    // The grabbed picture is not looked at: the call makes the whole window paint itself without
    // its skin.
    form.grab();
}

// The shipped manual has a place for every help context and topic the
// programs ask for.
TEST_F(MainFormShell, SwitchingToEnglishRetranslatesTheButtonsAndThePageCaptions)
{
    TTestMainForm form;
    form.show();
    QTRY_VERIFY(form.CurrentPage() != nullptr);
    EXPECT_EQ(form.OptionsBtn->text(), QStringLiteral("Optionen"));

    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral(LUMIVOX_LANGUAGE_DIR "/LumivoxWizard.ENU.lng")));
    // The destructor also runs when a failed assertion leaves the test early, so the German
    // caption comes back for the tests that follow.
    struct Restore {
        ~Restore() { TPageA::Caption = QStringLiteral("Projekt"); }
    } restore;
    // Set before the translator is installed, because the window reads the captions again when the
    // language change reaches it.
    TPageA::Caption = QStringLiteral("Project");
    QCoreApplication::installTranslator(&english);
    // Installing a translator posts a change event to the open windows; the texts are replaced
    // when that event is handled here.
    settle();
    EXPECT_EQ(form.OptionsBtn->text(), QStringLiteral("Options"));
    EXPECT_EQ(form.HelpBtn->text(), QStringLiteral("Help"));
    EXPECT_EQ(form.btnUpdate->text(), QStringLiteral("Update"));
    EXPECT_EQ(form.InfoButton->Caption(), QStringLiteral("About..."));
    EXPECT_EQ(form.PageButtons()->Items(0)->Caption(), QStringLiteral("Project"));
    // TPageB has a fixed caption and keeps it: page captions come from the page classes, not from
    // the translator.
    EXPECT_EQ(form.PageButtons()->Items(1)->Caption(), QStringLiteral("Erstellen/Export"));
    EXPECT_EQ(form.PageCaptionLabel->text(), QStringLiteral("Project"));

    QCoreApplication::removeTranslator(&english);
    TPageA::Caption = QStringLiteral("Projekt");
    settle();
    EXPECT_EQ(form.OptionsBtn->text(), QStringLiteral("Optionen"));
    EXPECT_EQ(form.InfoButton->Caption(), QStringLiteral("Info über..."));
    EXPECT_EQ(form.PageCaptionLabel->text(), QStringLiteral("Projekt"));
}

namespace {

// What of a drawn button's caption the user does not get to read: lines
// outside the button or wider than their place, or a caption cut short.
QStringList captionFaults(const TPaintBox32Button *button)
{
    // Stays empty when the caption can be read in full. The test compares it with an empty list,
    // so a failure prints each fault in words.
    QStringList faults;
    QStringList read;
    // Uses the button's own font, so the widths are those of the text as it is drawn.
    const QFontMetrics metrics(button->font());
    for (const TPaintBox32Button::TCaptionLine &line : button->CaptionLines()) {
        read << line.Text;
        if (!button->rect().contains(line.Rect))
            faults << QStringLiteral("\"%1\" is drawn in (%2,%3 %4x%5), outside the button (%6x%7)")
                          .arg(line.Text)
                          .arg(line.Rect.x())
                          .arg(line.Rect.y())
                          .arg(line.Rect.width())
                          .arg(line.Rect.height())
                          .arg(button->width())
                          .arg(button->height());
        if (metrics.horizontalAdvance(line.Text) > line.Rect.width())
            faults << QStringLiteral("\"%1\" is wider than its line").arg(line.Text);
    }
    // The lines joined by spaces must give the caption again. "Visual" and "appearance" do; a
    // shortened line does not, nor would "Erstellen/Export" broken at its slash, as the join would
    // add a space.
    if (read.join(QLatin1Char(' ')) != button->Caption())
        faults << QStringLiteral("\"%1\" reads \"%2\"").arg(button->Caption(), read.join(QStringLiteral(" / ")));
    return faults;
}

} // namespace

TEST_F(MainFormShell, PageButtonCaptionsAreWholeSelectedOrNotInGermanAndEnglish)
{
    TThreePageForm form;
    form.show();
    QTRY_VERIFY(form.CurrentPage() != nullptr);
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral(LUMIVOX_LANGUAGE_DIR "/LumivoxWizard.ENU.lng")));
    struct Restore {
        ~Restore() { captionsInEnglish() = false; }
    } restore;

    // German comes first, while no translator is installed; the second round switches the open
    // window to English.
    for (const bool inEnglish : {false, true}) {
        SCOPED_TRACE(inEnglish ? "English" : "German");
        if (inEnglish) {
            // The flag is changed before the translator is installed, so the pages already answer
            // in English when the window asks for their captions.
            captionsInEnglish() = true;
            QCoreApplication::installTranslator(&english);
            settle();
        }
        TPaintBox32ButtonList *buttons = form.PageButtons();
        // Makes sure the language has really changed; otherwise the second round would check the
        // German captions again.
        ASSERT_EQ(buttons->Items(1)->Caption(),
                  inEnglish ? QStringLiteral("Visual appearance") : QStringLiteral("Visuelle Darstellung"));
        // The longest risk is a wrapped caption, so the test insists on one before it looks at the
        // lines.
        ASSERT_GT(buttons->Items(1)->CaptionLines().size(), 1u) << "the caption needs two lines";
        // Each page chosen as a user does: its button pressed, the others up.
        for (int chosen = 0; chosen < 3; ++chosen) {
            TPaintBox32Button *button = buttons->Items(chosen);
            QTest::mouseClick(button, Qt::LeftButton);
            // The click only requests the page; the button counts as chosen once the event loop
            // has carried that out.
            QTRY_VERIFY(button->Down());
            // Runs over Count, not over the three pages, so the Info button is checked too.
            for (int i = 0; i < buttons->Count(); ++i) {
                SCOPED_TRACE(buttons->Items(i)->Caption().toStdString() + (i == chosen ? " selected" : ""));
                EXPECT_EQ(captionFaults(buttons->Items(i)), QStringList());
            }
        }
    }
    QCoreApplication::removeTranslator(&english);
}

TEST(HelpManual, HasAnAnchorForEveryContextAndTopic)
{
    // Reads the manual from the source tree, so the test covers the real text and not the small
    // page written by the help test.
    QFile f(QStringLiteral(LUMIVOX_TEST_DATA "/../../resources/help/Lumivox_de.html"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    // These are the contexts and the topic used in the help test. The search is for plain text, so
    // an anchor counts only if its id is written in exactly this form, with double quotes.
    for (const char *anchor : {"12000", "13900", "14000", "menupages"})
        EXPECT_TRUE(html.contains(QStringLiteral("id=\"%1\"").arg(QLatin1String(anchor)))) << anchor;
}

#include "BaseOutlookAppMainFormTest.moc"
