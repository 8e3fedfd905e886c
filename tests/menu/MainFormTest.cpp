/*
 * Opens the menu window on settings files written for the purpose and checks what it makes of
 * them: paths, border, size, toolbar, the first load and its commands. The table tests write a
 * settings file, call open(), compare the window with the expected row and destroy it with reset()
 * before the next row. The command tests share a fixture that shows one window on a small disc and
 * waits for its start page. Settings have to be written before open(), and queued commands take
 * effect only once the event loop runs, so the tests wait for a result after posting one.
 */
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
#include <cmath>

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
    // The decoy for -csub/menu.inf: if the name were looked up in the current folder instead of
    // the program's, the title would be "Falscher Ordner".
    writeFile(path("work/sub/menu.inf"), "[Lumivox]\nTitle=Falscher Ordner\n");
    // Both entries are relative to the settings file's folder abs/: "../pages" becomes pages/, and
    // "icons/Menu.PNG" has to find icons/menu.png in spite of its letter case.
    writeFile(path("abs/x.inf"), "[AutoRun]\nicon=icons/Menu.PNG\n[Lumivox]\nTitle=Absolut\nBaseDir=../pages\n");
    QDir().mkpath(path("abs/icons"));
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    ASSERT_TRUE(icon.save(path("abs/icons/menu.png")));
    // Without a Title line, so the window falls back to "Unbenannt". The folder made below is
    // called "Seiten", not "seiten".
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
    // The option's file name follows -c without a space, and a bare name is the start page. In the
    // second row "andere.html" replaces the "start.html" of the settings file, while title and
    // folders stay as in the first.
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
        // An opened window makes the base folder the current one, so each row has to return to
        // work/ first; otherwise the decoy would no longer lie under the current folder.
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
    // Released before the window is destroyed, so that the test does not keep a reference to the
    // interface beyond the window's life.
    app.reset();

    window.reset();
    // The window was what provided the interface, so the lookup now has to come back empty instead
    // of leading to a destroyed object.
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
    // CanResize counts only with a border: 0,1,0 still gives None. FullScreen does not change the
    // kind either: 1,1,1 stays Sizeable and 0,0,1 stays None.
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
        // Equal minimum and maximum sizes leave nothing to drag. This has to hold for None as well
        // as for Dialog.
        const bool fixed = window->minimumSize() == window->maximumSize();
        EXPECT_EQ(fixed, c.kind != TBorderKind::Sizeable);
        window->show();
        // The frame's extent is known only once the window is on the screen, so the geometry is
        // not compared before that.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        if (c.fullScreen) {
            EXPECT_EQ(window->frameGeometry(), screen);
        } else {
            // Width and Height describe the outer window with its frame, not the area inside it.
            EXPECT_EQ(window->frameGeometry().size(), QSize(300, 200));
            EXPECT_EQ(window->frameGeometry().center(), screen.center());
        }
        window.reset();
    }
}

// Sizes from the settings file are clamped to a usable window that fits
// on the screen, whatever number the file holds.
TEST_F(MainFormSetupTest, EverySizeGivesAUsableWindowOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QSize minimum(Tfrm_Main::MinimumWidth, Tfrm_Main::MinimumHeight);
    struct Case {
        QString width, height;
        QSize expected;
    };
    // One pixel more than the screen is the smallest size that has to be cut down.
    const QString w1 = QString::number(screen.width() + 1), h1 = QString::number(screen.height() + 1);
    // The rows cover the limits of a signed 32-bit number and both ways of writing hexadecimal,
    // "0x" and "$". As signed values 0x80000000 is -2147483648 and $FFFFFFFF is -1, so the minimum
    // is expected. The last row shows that width and height are clamped separately: the screen's
    // width goes with the minimum height.
    const Case cases[] = {
        {"300", "200", {300, 200}},
        {"-5", "-5", minimum},
        {"0", "0", minimum},
        {"1", "1", minimum},
        {w1, h1, screen.size()},
        {"2147483647", "2147483647", screen.size()},
        {"-2147483648", "-2147483648", minimum},
        {"0x80000000", "$FFFFFFFF", minimum},
        {"2147483647", "-2147483648", {screen.width(), minimum.height()}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.width + "x" + c.height).toStdString());
        writeFile(path("prog/AutoRun.inf"),
                  QStringLiteral("[Lumivox]\nWidth=%1\nHeight=%2\n").arg(c.width, c.height).toUtf8());
        open(path("prog"));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        EXPECT_EQ(window->frameGeometry().size(), c.expected);
        // The right size alone would not do: a window of the screen's size that is moved by one
        // pixel already sticks out.
        EXPECT_TRUE(screen.contains(window->frameGeometry())) << "on the screen";
        EXPECT_EQ(window->frameGeometry().center(), screen.center());
        window->close();
        EXPECT_FALSE(window->isVisible()) << "it closes";
        window.reset();
    }
}

// Full screen: the whole window, frame and status bar included, covers the
// screen.
TEST_F(MainFormSetupTest, FullScreenShowsTheStatusBarOnTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The sizes are far from what is expected, so the window matches the screen only if FullScreen
    // overrules them or they are clamped.
    writeFile(path("prog/AutoRun.inf"), "[Lumivox]\nFullScreen=1\nWidth=5000\nHeight=5000\n");
    open(path("prog"));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(window->frameGeometry(), screen);
    ASSERT_TRUE(window->StatusBar->isVisible());
    // The bar's own geometry is relative to its parent; mapping its corner to global coordinates
    // makes it comparable with the screen's rectangle.
    const QRect bar(window->StatusBar->mapToGlobal(QPoint(0, 0)), window->StatusBar->size());
    EXPECT_TRUE(screen.contains(bar));
}

// The four looks of the bar can be told apart, and a disabled button's
// caption stays readable on each.
TEST_F(MainFormSetupTest, EachToolbarStyleLooksItsOwnAndDisabledButtonsStayReadable)
{
    // Relative luminance as the web accessibility guidelines define it: each channel is made
    // linear and then weighted. The weights add up to 1, so black gives 0 and white gives 1.
    const auto luminance = [](QRgb c) {
        const auto lin = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(qRed(c)) + 0.7152 * lin(qGreen(c)) + 0.0722 * lin(qBlue(c));
    };
    // The ratio runs from 1 for equal colours to 21 for black on white, (1 + 0.05) / (0 + 0.05).
    // Taking the larger value first makes the order of the two colours irrelevant.
    const auto contrast = [&](QRgb a, QRgb b) {
        const double la = luminance(a), lb = luminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    };
    std::vector<QImage> looks;
    for (int style = 1; style <= 4; ++style) {
        SCOPED_TRACE(style);
        writeFile(path("prog/AutoRun.inf"), QStringLiteral("[Lumivox]\nStyle=%1\n").arg(style).toUtf8());
        open(path("prog"));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // A new window has no history to go back to, so this button is disabled without further
        // steps and serves as the sample.
        ASSERT_FALSE(window->PrevAction->isEnabled());
        looks.push_back(window->MainToolbar->grab().toImage().convertToFormat(QImage::Format_RGB32));

        // The caption's strongest contrast against the button's background.
        const QImage button =
            window->MainToolbar->widgetForAction(window->PrevAction)->grab().toImage().convertToFormat(
                QImage::Format_RGB32);
        // One pixel in the middle column, just above the bottom edge, stands for the background.
        // The scan below covers only the lower half of the button, so an icon in the upper half
        // does not count as caption.
        const QRgb background = button.pixel(button.width() / 2, button.height() - 2);
        // 1 is the lowest possible ratio, so a button without any caption fails the check below.
        double best = 1;
        for (int y = button.height() / 2; y < button.height(); ++y)
            for (int x = 0; x < button.width(); ++x) best = std::max(best, contrast(button.pixel(x, y), background));
        // The strongest pixel decides, since the smoothed edges of letters are paler than their
        // strokes.
        EXPECT_GE(best, 3.0) << "disabled caption too faint";
        window.reset();
    }
    // Told apart at a glance: most of the bar differs, not a line of it.
    const auto differingShare = [](const QImage &a, const QImage &b) {
        // The bars may differ in size, so only the area they share is compared.
        const int w = std::min(a.width(), b.width()), h = std::min(a.height(), b.height());
        int differing = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                // The differences of the three channels are added up. A shift of 8 in each gives
                // 24 and still counts as equal; 9 in each gives 27 and counts as different. Slight
                // shading therefore does not make two styles distinct.
                if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 24)
                    ++differing;
            }
        return double(differing) / (double(w) * h);
    };
    // Takes each pair once, six for four styles. The list starts with style 1, so index + 1 is the
    // style's number in the message.
    for (std::size_t a = 0; a < looks.size(); ++a)
        for (std::size_t b = a + 1; b < looks.size(); ++b)
            EXPECT_GT(differingShare(looks[a], looks[b]), 0.3)
                << "styles " << a + 1 << " and " << b + 1 << " look alike";
}

TEST_F(MainFormSetupTest, ToolbarButtonsStyleAndBarsFollowTheSettings)
{
    // Names are collected in a fixed order, so the lists compare exactly. An action's visibility
    // is its own setting, so this works although the window is not shown in this test.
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
    // The options button is missing here because no row expects it, not even the last one, where
    // the toolbar's settings are not applied.
    const QStringList all = {"PrevAction", "NextAction", "HomeAction", "AboutAction", "PrintAction", "ExitAction"};
    // Without a Style line the look is XP, but the numbers 0 and 5, outside 1 to 4, give
    // Office2003 just like 4. In the last row Style=1 and LargeToolBar=1 are present, yet the look
    // stays Office2003 and the icons stay small, because the bar is switched off.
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
        // isHidden() asks for the widget's own state. isVisible() would be false for any bar here,
        // as the window around it is never shown.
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

// The start page is asked for while the window is being created, so it
// loads while the toolbar is built and before the window is shown; the
// first activation does not load it again. Without a start page nothing is
// loaded at all.
TEST_F(MainFormPathsTest, TheStartPageLoadsOnceFromTheWindowsCreationNotAgainAtTheFirstActivation)
{
    writeFile(path("with/autorun.inf"), "[Lumivox]\nStartPage=start.html\n");
    writeFile(path("with/start.html"), "<html><body><p>Start</p></body></html>");
    writeFile(path("without/autorun.inf"), "[Lumivox]\nTitle=Leer\n");
    for (const char *disc : {"with", "without"}) {
        SCOPED_TRACE(disc);
        const bool hasStartPage = QLatin1String(disc) == QLatin1String("with");
        open(path(disc));
        std::vector<QUrl> offered;
        // Connected only after open(), yet the start page's own request is expected in the list:
        // it is offered once the event loop runs, not inside open().
        QObject::connect(window->WebBrowser, &TWebBrowser::beforeNavigate, window.get(),
                         [&offered](const QUrl &url, bool, bool *) { offered.push_back(url); });
        LoadRecorder loads(window->WebBrowser);
        const QUrl start = QUrl::fromLocalFile(path("with/start.html"));
        if (hasStartPage) {
            ASSERT_TRUE(loads.waitFor(start)) << "loaded before the window is shown";
            EXPECT_TRUE(window->isHidden());
        }

        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->FirstActivation; }, WebTimeout));
        // Whatever the activation queued has run once the page answers.
        evalJs(window->WebBrowser, QStringLiteral("1"));
        if (hasStartPage) {
            // Exactly one entry: a second navigation at the first activation would add the same
            // URL again, even if its load never completed.
            EXPECT_EQ(offered, std::vector<QUrl>{start});
            ASSERT_EQ(loads.loads.size(), 1u);
            EXPECT_EQ(window->WebBrowser->LocationURL(), start);
            // Loading the start page twice could also leave an entry to go back to.
            EXPECT_FALSE(window->WebBrowser->CanGoBack());
        } else {
            EXPECT_TRUE(offered.empty());
            EXPECT_TRUE(loads.loads.empty());
            EXPECT_TRUE(window->WebBrowser->LocationURL().isEmpty());
        }
        // The window goes before the end of the round, because its signal handlers write into
        // offered and loads, which are destroyed there.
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
        // Created after open(), which makes the browser it listens to, and before the event loop
        // first runs in the wait below.
        loads = std::make_unique<LoadRecorder>(window->WebBrowser);
        window->show();
        // Every test of this fixture therefore begins with the start page loaded and that load
        // already counted. If the wait fails here, the test's body is not run.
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
    // The start page sets no overflow itself, so "auto" can only come from the window. It is
    // polled because it may be set after the load is reported.
    EXPECT_TRUE(QTest::qWaitFor([&] { return overflow() == "auto"; }, WebTimeout));
    EXPECT_FALSE(window->PrevAction->isEnabled());

    // 2 and 3 with no history: nothing happens.
    window->ExecuteCommand(Tfrm_Main::cmdBack);
    window->ExecuteCommand(Tfrm_Main::cmdForward);
    window->ExecuteCommand(0);
    // 0 and 8 stand for no command and have to be ignored as well.
    window->ExecuteCommand(8);
    // Gives anything started by mistake the chance to run before the unchanged page is checked;
    // without it the check could pass too early.
    settle();
    EXPECT_EQ(browser->LocationURL(), page("start.html"));

    window->PostCommand(Tfrm_Main::cmdInfo);
    ASSERT_TRUE(loads->waitFor(page("info.html")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return overflow() == "hidden"; }, WebTimeout)) << "hidden stays hidden";
    // The button may be updated after the load is reported. cmdBack does nothing while there is no
    // way back, so posting it too soon would lose the command and let the next wait time out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->PrevAction->isEnabled(); }, WebTimeout));

    window->PostCommand(Tfrm_Main::cmdBack);
    ASSERT_TRUE(loads->waitFor(page("start.html")));
    // The same holds for going forward, which is possible only after the step back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->NextAction->isEnabled(); }, WebTimeout));
    window->PostCommand(Tfrm_Main::cmdForward);
    ASSERT_TRUE(loads->waitFor(page("info.html")));
    window->PostCommand(Tfrm_Main::cmdHome);
    ASSERT_TRUE(loads->waitFor(page("start.html")));

    window->PostCommand(Tfrm_Main::cmdPrint);
    EXPECT_TRUE(QTest::qWaitFor([&] { return printDialogs == 1; }, WebTimeout));
    window->PostCommand(Tfrm_Main::cmdOptions);
    // The absence of a message means something only after the posted command has had its turn.
    settle();
    EXPECT_TRUE(messages.isEmpty()) << "the options action itself shows nothing";

    window->PostCommand(Tfrm_Main::cmdExit);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, WebTimeout));
}

TEST_F(MainFormCommandsTest, TheApplicationInterfaceQueuesItsWorkAndOptionsWithoutSheetsSayWhy)
{
    const Ref<ILumivoxMainApplication> app = getInterface<ILumivoxMainApplication>();
    app->ShowInfoPage();
    // Queued behind the info page. Unlike cmdOptions in the test before, this way of asking is
    // expected to answer with a message when there are no sheets.
    app->ShowOptions();
    // Nothing happens inside the call: the engine may be waiting for it.
    EXPECT_EQ(window->WebBrowser->LocationURL(), page("start.html"));
    EXPECT_TRUE(messages.isEmpty());
    ASSERT_TRUE(loads->waitFor(page("info.html")));
    // Needs no wait of its own: by the time the info page has loaded, the queued options request
    // has had its turn too.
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
    // Closing is queued like the other requests, so the window is still there when the call
    // returns.
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, WebTimeout));
}

TEST_F(MainFormCommandsTest, APageNameThatIsNoFileGoesToTheBrowserAsItIs)
{
    // Resolved to the file's real name, so the completed URL is that of "start.html" and not of
    // "START.HTML".
    window->NavigateToPage(QStringLiteral("START.HTML"));
    ASSERT_TRUE(loads->waitFor(page("start.html"))) << "found whatever its letter case";
    // No file on the disc matches this text, so it has to reach the browser unchanged and not as a
    // path below the base folder.
    window->NavigateToPage(QStringLiteral("data:text/html,<p>da</p>"));
    EXPECT_TRUE(loads->waitFor(QUrl(QStringLiteral("data:text/html,<p>da</p>"))));
}

} // namespace
