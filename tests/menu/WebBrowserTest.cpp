/*
 * Drives a TWebBrowser through small pages in a temporary folder and checks what it offers to its
 * handlers, how its history moves, and how clicks, keys, scripts and printing behave. The fixture
 * tests begin with openA, act on the page, then wait for a load or poll a condition, because pages
 * and input are handled later in the event loop. They share two records: offered holds the URLs
 * passed to beforeNavigate, and loads is what they wait on. The last test leaves the fixture aside
 * and takes its browser from TWebBrowser::Create.
 */
#include "BrowserTestSupport.h"

#include <QDesktopServices>
#include <QPrinter>
#include <QTemporaryDir>
#include <QWebEngineHistory>

using namespace lumivox;
using namespace lumivox::test;

namespace {

// A browser on a folder of small pages; every navigation it offers is
// recorded, and "command:" links are taken (cancelled) as the program's
// link handlers would take them.
class WebBrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The listener sits on the document and counts a press of any button anywhere in the page.
        // The count lives in the page, so a fresh load starts again at 0.
        writeFile(page("a.html"), R"(<html><body>
            <a id="next" href="b.html">b</a>
            <a id="cmd" href="command:HOME">home</a>
            <a id="foo" href="foo:bar">foo</a>
            <a id="mail" href="mailto:nobody@example.invalid">mail</a>
            <a id="blank" href="b.html" target="_blank">new window</a>
            <script>window.downs = 0; document.addEventListener('mousedown', function (e) { window.downs++; });</script>
            </body></html>)");
        writeFile(page("b.html"), "<html><body><p>b</p></body></html>");
        browser.resize(400, 300);
        browser.show();
        // Connected before the first Navigate, so a.html itself is recorded too. The verdict goes
        // back through the cancel pointer, which works because sender and context are the same
        // object and the handler runs inside the emit.
        QObject::connect(&browser, &TWebBrowser::beforeNavigate, &browser, [this](const QUrl &url, bool, bool *cancel) {
            offered.push_back(url);
            if (url.scheme() == QLatin1String("command")) *cancel = true;
        });
    }

    QString page(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    QUrl url(const char *name) const { return QUrl::fromLocalFile(page(name)); }

    void openA()
    {
        browser.Navigate(page("a.html"));
        ASSERT_TRUE(loads.waitFor(url("a.html")));
    }

    // Members are destroyed in reverse order, so the browser goes before the folder its pages lie
    // in. The recorder takes the browser's address and has to be declared after it.
    QTemporaryDir dir;
    TWebBrowser browser;
    LoadRecorder loads{&browser};
    std::vector<QUrl> offered;
};

TEST_F(WebBrowserTest, EveryNavigationIsOfferedAndATakenLinkKeepsThePage)
{
    openA();
    ASSERT_FALSE(offered.empty());
    EXPECT_EQ(offered.front(), url("a.html"));

    offered.clear();
    clickElement(&browser, QStringLiteral("cmd"));
    // Waits for the offer itself: the handler cancels this link, so there is no new page to wait
    // for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !offered.empty(); }, WebTimeout));
    EXPECT_EQ(offered.front(), QUrl(QStringLiteral("command:HOME")));

    // The page stays; a link to another page is followed.
    clickElement(&browser, QStringLiteral("next"));
    // Only a.html has an element with the id next, so this load also proves that the cancelled
    // link left the page in place.
    ASSERT_TRUE(loads.waitFor(url("b.html")));
    EXPECT_EQ(browser.LocationURL(), url("b.html"));
}

// Catches what the engine would hand to the desktop.
class DesktopCatcher : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> urls;
public slots:
    // Qt calls the handler by its name, "open", through the meta-object, so it has to stay a slot
    // with this name and a single QUrl parameter.
    void open(const QUrl &url) { urls.push_back(url); }
};

TEST_F(WebBrowserTest, UnknownSchemesAreRefusedNotHandedToTheDesktop)
{
    DesktopCatcher desktop;
    // URL handlers hold for the whole process, so they are unset again further down before other
    // tests run.
    QDesktopServices::setUrlHandler(QStringLiteral("foo"), &desktop, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &desktop, "open");
    openA();
    offered.clear();
    // Two links through two click helpers make four attempts, and none may show up in desktop.urls
    // or in offered.
    for (const char *id : {"foo", "mail"}) {
        userClick(&browser, QString::fromLatin1(id));
        clickElement(&browser, QString::fromLatin1(id));
    }
    // Clicks are handled in order: once the next page is there, the links
    // before it have been dealt with.
    userClick(&browser, QStringLiteral("next"));
    ASSERT_TRUE(loads.waitFor(url("b.html")));
    QDesktopServices::unsetUrlHandler(QStringLiteral("foo"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    EXPECT_TRUE(desktop.urls.empty());
    // Comparing the whole list shows that the refused links were not even offered to
    // beforeNavigate, and that b.html was offered exactly once.
    EXPECT_EQ(offered, std::vector<QUrl>{url("b.html")});

    EXPECT_TRUE(IsBrowsableScheme(QStringLiteral("FILE")));
    // A command link is not browsable, yet the first test shows that it still reaches the
    // handlers, unlike foo and mailto.
    EXPECT_FALSE(IsBrowsableScheme(QStringLiteral("command")));
    EXPECT_FALSE(IsBrowsableScheme(QStringLiteral("javascript")));
}

TEST_F(WebBrowserTest, ALinkForANewWindowOpensInThisOneThroughTheHandlers)
{
    openA();
    offered.clear();
    clickElement(&browser, QStringLiteral("blank"));
    // The recorder watches the fixture's browser, so a page opened in some other window would
    // leave this wait to time out.
    ASSERT_TRUE(loads.waitFor(url("b.html")));
    EXPECT_NE(std::find(offered.begin(), offered.end(), url("b.html")), offered.end());
}

TEST_F(WebBrowserTest, BackAndForwardStatesFollowTheHistory)
{
    std::vector<std::pair<int, bool>> states;
    QObject::connect(&browser, &TWebBrowser::commandStateChange, &browser,
                     [&](int command, bool enable) { states.emplace_back(command, enable); });
    openA();
    EXPECT_FALSE(browser.CanGoBack());
    browser.Navigate(page("b.html"));
    ASSERT_TRUE(loads.waitFor(url("b.html")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser.CanGoBack(); }, WebTimeout));
    // The cast to int gives the pair the same type as the recorded ones, which the comparison in
    // std::find needs.
    EXPECT_NE(std::find(states.begin(), states.end(), std::make_pair(int(TWebBrowser::CSC_NAVIGATEBACK), true)),
              states.end());

    browser.GoBack();
    ASSERT_TRUE(loads.waitFor(url("a.html")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser.CanGoForward(); }, WebTimeout));
    EXPECT_NE(std::find(states.begin(), states.end(), std::make_pair(int(TWebBrowser::CSC_NAVIGATEFORWARD), true)),
              states.end());
}

TEST_F(WebBrowserTest, WithoutContextMenuRightClicksNeverReachThePage)
{
    openA();
    // A web engine view takes its input in an inner widget, its focus proxy; events sent to the
    // view itself would not get to the page.
    QWidget *target = browser.view()->focusProxy();
    ASSERT_NE(target, nullptr);
    const QPoint at(20, 200);

    browser.SetContextMenuEnabled(false);
    // The right click goes first on purpose. Once the left click has been counted, a right click
    // that got through would have been counted before it, and the total would be 2 instead of 1.
    QTest::mouseClick(target, Qt::RightButton, {}, at);
    QTest::mouseClick(target, Qt::LeftButton, {}, at);
    ASSERT_TRUE(QTest::qWaitFor([&] { return evalJs(&browser, QStringLiteral("window.downs")).toInt() >= 1; },
                                WebTimeout));
    EXPECT_EQ(evalJs(&browser, QStringLiteral("window.downs")).toInt(), 1) << "only the left click arrives";

    browser.SetContextMenuEnabled(true);
    QTest::mouseClick(target, Qt::RightButton, {}, at);
    EXPECT_TRUE(QTest::qWaitFor([&] { return evalJs(&browser, QStringLiteral("window.downs")).toInt() == 2; },
                                WebTimeout));
}

TEST_F(WebBrowserTest, BackspaceInThePageNeverNavigatesBack)
{
    openA();
    browser.Navigate(page("b.html"));
    ASSERT_TRUE(loads.waitFor(url("b.html")));
    QWidget *target = browser.view()->focusProxy();
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Backspace);
    // A navigation back would have to be offered first; a round trip
    // through the page shows that the key has been handled.
    evalJs(&browser, QStringLiteral("1"));
    QTest::qWait(0);
    EXPECT_EQ(browser.LocationURL(), url("b.html"));
    // openA offered a.html once; a step back would offer it again and make the count 2.
    EXPECT_EQ(std::count(offered.begin(), offered.end(), url("a.html")), 1);
}

TEST_F(WebBrowserTest, ScriptsRunApartFromThePageAndPrintingAsksForThePrinter)
{
    openA();
    browser.ExecScript(QStringLiteral("document.body.style.overflow = 'auto';"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return evalJs(&browser, QStringLiteral("document.body.style.overflow")).toString() == "auto"; },
        WebTimeout));

    // A cancelled dialog prints nothing.
    int asked = 0;
    SetPrintDialogHook([&](QPrinter &) {
        ++asked;
        return false;
    });
    browser.PrintWithDialog();
    // Checked straight after the call, without waiting: the hook has to run inside
    // PrintWithDialog.
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(browser.Printing());

    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    // Accepting with a PDF file as the target lets the job run to its end without a real printer.
    SetPrintDialogHook([&](QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    // Two flags, so that a failed job ends the wait at once and is then reported by success,
    // instead of running into the timeout.
    bool finished = false, success = false;
    QObject::connect(&browser, &TWebBrowser::printFinished, &browser, [&](bool ok) {
        finished = true;
        success = ok;
    });
    browser.PrintWithDialog();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, WebTimeout));
    SetPrintDialogHook({});
    EXPECT_TRUE(success);
    QFile out(pdf);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_TRUE(out.read(5) == "%PDF-");
}

// The browser started ahead of the window has its engine running but
// neither loads nor remembers anything: the window that takes it starts
// with an empty history, and its first page is the first entry.
TEST(StartedBrowserTest, TheWindowTakesItEmptyAndItsFirstPageIsTheOnlyEntry)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("start.html"));
    writeFile(file, "<html><body><p>Start</p></body></html>");

    StartBrowserEngine();
    QWidget window;
    TWebBrowser *browser = TWebBrowser::Create(&window);
    // The first call took the started browser, so this one has to hand out another.
    EXPECT_NE(TWebBrowser::Create(&window), browser) << "a started browser is taken once";
    LoadRecorder loads(browser);
    EXPECT_EQ(browser->view()->page()->history()->count(), 0);
    EXPECT_TRUE(browser->LocationURL().isEmpty());
    EXPECT_FALSE(browser->Busy());

    browser->Navigate(file);
    ASSERT_TRUE(loads.waitFor(QUrl::fromLocalFile(file)));
    // A blank page loaded ahead of time or on taking the browser would show up here as a second
    // load, or below as a second history entry.
    EXPECT_EQ(loads.loads.size(), 1u);
    EXPECT_EQ(browser->view()->page()->history()->count(), 1);
    EXPECT_FALSE(browser->CanGoBack());
    DiscardStartedBrowser();
}

} // namespace

#include "WebBrowserTest.moc"
