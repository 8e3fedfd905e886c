#include "MenuWindowSupport.h"

#include "core/services/ApplicationInfoInt.h"
#include "core/services/DirManagerInt.h"
#include "core/object/InterfaceFactoryInt.h"
#include "menu/LumivoxMainApplicationInt.h"
#include "platform/Registry.h"

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

using namespace lumivox;
using namespace lumivox::test;

namespace {

using MainFormPathsTest = MenuWindowFixture;

TEST_F(MainFormPathsTest, SettingsFilePagesAndIconAreFoundAsTheTableSays)
{
    // The program lies in prog/, the test runs in work/, which holds
    // decoys of the same relative names.
    writeFile(path("prog/autorun.inf"), "[Lumivox]\nTitle=Neben dem Programm\nStartPage=start.html\n");
    writeFile(path("prog/sub/menu.inf"), "[Lumivox]\nTitle=Unterordner\n");
    writeFile(path("work/sub/menu.inf"), "[Lumivox]\nTitle=Falscher Ordner\n");
    writeFile(path("abs/x.inf"), "[AutoRun]\nicon=icons/Menu.PNG\n[Lumivox]\nTitle=Absolut\nBaseDir=../pages\n");
    QDir().mkpath(path("abs/icons"));
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    ASSERT_TRUE(icon.save(path("abs/icons/menu.png")));
    writeFile(path("prog/broken.inf"), "[AutoRun]\nicon=broken.ico\n[Lumivox]\nBaseDir=seiten\n");
    writeFile(path("prog/broken.ico"), "no icon at all");
    QDir().mkpath(path("prog/Seiten"));
    QDir().mkpath(path("pages"));

    struct Case {
        QString commandLine;
        const char *title;
        QString settingsFolder;
        QString baseFolder;
        QString startPage;
        QString icon;
    };
    const Case cases[] = {
        {"", "Neben dem Programm", folder("prog"), folder("prog"), "start.html", ""},
        {"andere.html", "Neben dem Programm", folder("prog"), folder("prog"), "andere.html", ""},
        {"-csub/menu.inf", "Unterordner", folder("prog/sub"), folder("prog/sub"), "", ""},
        {"-c" + path("abs/x.inf"), "Absolut", folder("abs"), folder("pages"), "",
         path("abs/icons/menu.png")},
        // A relative base folder is found whatever its letter case; an icon
        // that cannot be read leaves the program's own.
        {"-cbroken.inf seite.html", "Unbenannt", folder("prog"), folder("prog/Seiten"), "seite.html", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.commandLine.toStdString());
        QDir().mkpath(path("work"));
        ASSERT_TRUE(QDir::setCurrent(path("work")));
        open(path("prog"), c.commandLine);
        EXPECT_EQ(config()->Title, QString::fromUtf8(c.title));
        EXPECT_EQ(window->SettingsFolder, c.settingsFolder);
        EXPECT_EQ(window->BaseFolder, c.baseFolder);
        EXPECT_EQ(config()->StartPage, c.startPage);
        EXPECT_EQ(window->IconFile(), c.icon);
        // The pages' folder is the current one and the program's "BaseDir".
        EXPECT_EQ(QDir::currentPath() + QLatin1Char('/'), c.baseFolder);
        QString baseDir;
        GetDirManager()->GetDir(QStringLiteral("BaseDir"), thisModuleHandle(), baseDir);
        EXPECT_EQ(baseDir, c.baseFolder);
        window.reset();
    }
}

TEST_F(MainFormPathsTest, TheWindowServesTheLinkHandlersWhileItExistsAndSavesTheSheetsAtTheEnd)
{
    open(path("prog"));
    Ref<ILumivoxMainApplication> app = tryGetInterface<ILumivoxMainApplication>();
    ASSERT_TRUE(app);
    EXPECT_EQ(app->GetMenuProject(), window->MenuProject);
    app.reset();

    window.reset();
    EXPECT_FALSE(tryGetInterface<ILumivoxMainApplication>());
    // No sheets: the product's key exists afterwards, without values.
    TRegistry registry;
    registry.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(registry.OpenKeyReadOnly(GetApplicationInfo()->GetRegistryKey()));
    EXPECT_TRUE(registry.GetValueNames().isEmpty());
}

using MainFormSetupTest = MenuWindowFixture;

TEST_F(MainFormSetupTest, BorderSizeAndPlaceFollowTheSettings)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    struct Case {
        int showBorder, canResize, fullScreen;
        TBorderKind kind;
    };
    const Case cases[] = {
        {0, 0, 0, TBorderKind::None},   {0, 1, 0, TBorderKind::None},     {1, 0, 0, TBorderKind::Dialog},
        {1, 1, 0, TBorderKind::Sizeable}, {1, 1, 1, TBorderKind::Sizeable}, {0, 0, 1, TBorderKind::None},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.showBorder << c.canResize << c.fullScreen);
        writeFile(path("prog/AutoRun.inf"),
                  QStringLiteral("[Lumivox]\nTitle=Probe\nShowBorder=%1\nCanResize=%2\nFullScreen=%3\nWidth=300\n"
                                 "Height=200\n")
                      .arg(c.showBorder)
                      .arg(c.canResize)
                      .arg(c.fullScreen)
                      .toUtf8());
        open(path("prog"));
        EXPECT_EQ(window->BorderKind(), c.kind);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Probe - Velmorin Lumivox"));
        EXPECT_EQ(bool(window->windowFlags() & Qt::FramelessWindowHint), c.kind == TBorderKind::None);
        const bool fixed = window->minimumSize() == window->maximumSize();
        EXPECT_EQ(fixed, c.kind != TBorderKind::Sizeable);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        if (c.fullScreen) {
            EXPECT_EQ(window->frameGeometry(), screen);
        } else {
            EXPECT_EQ(window->frameGeometry().size(), QSize(300, 200));
            EXPECT_EQ(window->frameGeometry().center(), screen.center());
        }
        window.reset();
    }
}

TEST_F(MainFormSetupTest, ToolbarButtonsStyleAndBarsFollowTheSettings)
{
    const auto visibleButtons = [this] {
        QStringList out;
        for (QAction *a : {window->PrevAction, window->NextAction, window->HomeAction, window->OptionsAction,
                           window->AboutAction, window->PrintAction, window->ExitAction})
            if (a->isVisible()) out << a->objectName();
        return out;
    };
    struct Case {
        const char *settings;
        bool toolbar;
        QStringList buttons;
        TBarManagerStyle style;
        bool large;
        bool contextMenu, statusBar;
    };
    const QStringList all = {"PrevAction", "NextAction", "HomeAction", "AboutAction", "PrintAction", "ExitAction"};
    const Case cases[] = {
        // Defaults: every button but the options and the info page (none given).
        {"", true, {"PrevAction", "NextAction", "HomeAction", "PrintAction", "ExitAction"}, TBarManagerStyle::XP,
         false, true, true},
        {"InfoPage=info.html\nStyle=1\nLargeToolBar=1\n", true, all, TBarManagerStyle::Enhanced, true, true, true},
        {"InfoPage=info.html\nStyle=2\nShowForward=0\nShowPrint=0\n", true,
         {"PrevAction", "HomeAction", "AboutAction", "ExitAction"}, TBarManagerStyle::Flat, false, true, true},
        {"InfoPage=info.html\nStyle=4\nShowBackward=0\nShowHomePage=0\nShowExit=0\n", true,
         {"NextAction", "AboutAction", "PrintAction"}, TBarManagerStyle::Office2003, false, true, true},
        {"InfoPage=info.html\nShowAbout=0\nStyle=0\n", true,
         {"PrevAction", "NextAction", "HomeAction", "PrintAction", "ExitAction"}, TBarManagerStyle::Office2003, false,
         true, true},
        {"InfoPage=info.html\nStyle=5\nShowBrowserContextMenu=0\nShowBrowserStatusBar=0\n", true, all,
         TBarManagerStyle::Office2003, false, false, false},
        // Without the bar nothing of it is touched: buttons, look and size stay.
        {"InfoPage=\nShowToolBar=0\nShowForward=0\nStyle=1\nLargeToolBar=1\n", false, all,
         TBarManagerStyle::Office2003, false, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.settings);
        writeFile(path("prog/AutoRun.inf"), QByteArray("[Lumivox]\n") + c.settings);
        open(path("prog"));
        EXPECT_EQ(!window->MainToolbar->isHidden(), c.toolbar);
        EXPECT_EQ(visibleButtons(), c.buttons);
        EXPECT_EQ(window->BarStyle(), c.style);
        EXPECT_EQ(window->LargeIcons(), c.large);
        EXPECT_EQ(window->MainToolbar->iconSize(), c.large ? QSize(32, 32) : QSize(16, 16));
        EXPECT_EQ(window->WebBrowser->ContextMenuEnabled(), c.contextMenu);
        EXPECT_EQ(!window->StatusBar->isHidden(), c.statusBar);
        window.reset();
    }
}

// A window on a small disc: a start page, an info page and a page whose
// body hides its overflow.
class MainFormCommandsTest : public MenuWindowFixture {
protected:
    void SetUp() override
    {
        MenuWindowFixture::SetUp();
        writeFile(path("disc/autorun.inf"), "[Lumivox]\nTitle=Probe\nStartPage=start.html\nInfoPage=info.html\n");
        writeFile(path("disc/start.html"), "<html><body><p>Start</p></body></html>");
        writeFile(path("disc/info.html"), "<html><body style='overflow: hidden'><p>Info</p></body></html>");
        open(path("disc"));
        loads = std::make_unique<LoadRecorder>(window->WebBrowser);
        window->show();
        ASSERT_TRUE(loads->waitFor(page("start.html")));
    }
    QUrl page(const char *name) const { return QUrl::fromLocalFile(path(QStringLiteral("disc/") + name)); }
    QString overflow() { return evalJs(window->WebBrowser, QStringLiteral("document.body.style.overflow")).toString(); }
    // Runs the queued commands and what they started.
    void settle() { evalJs(window->WebBrowser, QStringLiteral("1")); }

    std::unique_ptr<LoadRecorder> loads;
};

TEST_F(MainFormCommandsTest, NumberedCommandsDriveTheWindowBackAndForwardOnlyWhenPossible)
{
    TWebBrowser *browser = window->WebBrowser;
    EXPECT_TRUE(QTest::qWaitFor([&] { return overflow() == "auto"; }, WebTimeout));
    EXPECT_FALSE(window->PrevAction->isEnabled());

    // 2 and 3 with no history: nothing happens.
    window->ExecuteCommand(Tfrm_Main::cmdBack);
    window->ExecuteCommand(Tfrm_Main::cmdForward);
    window->ExecuteCommand(0);
    window->ExecuteCommand(8);
    settle();
    EXPECT_EQ(browser->LocationURL(), page("start.html"));

    window->PostCommand(Tfrm_Main::cmdInfo);
    ASSERT_TRUE(loads->waitFor(page("info.html")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return overflow() == "hidden"; }, WebTimeout)) << "hidden stays hidden";
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->PrevAction->isEnabled(); }, WebTimeout));

    window->PostCommand(Tfrm_Main::cmdBack);
    ASSERT_TRUE(loads->waitFor(page("start.html")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->NextAction->isEnabled(); }, WebTimeout));
    window->PostCommand(Tfrm_Main::cmdForward);
    ASSERT_TRUE(loads->waitFor(page("info.html")));
    window->PostCommand(Tfrm_Main::cmdHome);
    ASSERT_TRUE(loads->waitFor(page("start.html")));

    window->PostCommand(Tfrm_Main::cmdPrint);
    EXPECT_TRUE(QTest::qWaitFor([&] { return printDialogs == 1; }, WebTimeout));
    window->PostCommand(Tfrm_Main::cmdOptions);
    settle();
    EXPECT_TRUE(messages.isEmpty()) << "the options action itself shows nothing";

    window->PostCommand(Tfrm_Main::cmdExit);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, WebTimeout));
}

TEST_F(MainFormCommandsTest, TheApplicationInterfaceQueuesItsWorkAndOptionsWithoutSheetsSayWhy)
{
    const Ref<ILumivoxMainApplication> app = getInterface<ILumivoxMainApplication>();
    app->ShowInfoPage();
    app->ShowOptions();
    // Nothing happens inside the call: the engine may be waiting for it.
    EXPECT_EQ(window->WebBrowser->LocationURL(), page("start.html"));
    EXPECT_TRUE(messages.isEmpty());
    ASSERT_TRUE(loads->waitFor(page("info.html")));
    EXPECT_EQ(messages, QStringList{"Es existieren keine Property-Sheets!"});

    app->GoBack();
    ASSERT_TRUE(loads->waitFor(page("start.html")));
    app->GoForward();
    ASSERT_TRUE(loads->waitFor(page("info.html")));
    app->GoHome();
    ASSERT_TRUE(loads->waitFor(page("start.html")));
    app->PrintPage();
    EXPECT_TRUE(QTest::qWaitFor([&] { return printDialogs == 1; }, WebTimeout));
    app->CloseMenu();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, WebTimeout));
}

TEST_F(MainFormCommandsTest, APageNameThatIsNoFileGoesToTheBrowserAsItIs)
{
    window->NavigateToPage(QStringLiteral("START.HTML"));
    ASSERT_TRUE(loads->waitFor(page("start.html"))) << "found whatever its letter case";
    window->NavigateToPage(QStringLiteral("data:text/html,<p>da</p>"));
    EXPECT_TRUE(loads->waitFor(QUrl(QStringLiteral("data:text/html,<p>da</p>"))));
}

} // namespace
