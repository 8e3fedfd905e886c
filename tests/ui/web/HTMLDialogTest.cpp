/*
 * Tests the two dialogs that show a web page: Tfrm_ShowWebPage for a local file and
 * THTMLDontShowAgainDialog for a page from the test server. Most tests call Prepare and show()
 * directly and wait for the browser, whose loads, titles and navigations arrive through the event
 * loop. The calls that block until the dialog is closed are answered by timers running inside the
 * modal loop. Whether a dialog may appear again is kept in the service behind
 * GetDontShowAgainDialog, which the tests set and read.
 */
#include "UpdateFixture.h"

#include "menu/BrowserTestSupport.h"
#include "ui/dialogs/DontShowAgainDialog.h"
#include "ui/web/HTMLDialogs.h"
#include "ui/web/html/HTMLDontShowAgainDialog.h"
#include "ui/web/html/ShowWebPageForm.h"
#include "ui/web/html/TavoWebBrowser.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

using namespace lumivox;
using namespace lumivox::test;

namespace {

// The guard timer is set up for every test but starts only where no dialog is expected, because it
// closes whatever modal window it finds.
class HTMLDialogTest : public UpdateFixture {
protected:
    void SetUp() override
    {
        UpdateFixture::SetUp();
        // A dialog shown by mistake would wait for the user: close it.
        guard_.setInterval(200);
        // A modal dialog runs its own event loop, so the timer fires even while the call under
        // test is blocked. The counter tells the test that a dialog had to be closed.
        QObject::connect(&guard_, &QTimer::timeout, [this] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                ++unexpectedDialogs;
                modal->close();
            }
        });
    }
    QString pageFile(const QString &name, const QByteArray &html)
    {
        const QString path = QDir(folder_.path()).filePath(name);
        writeFile(path, html);
        return path;
    }
    // Every navigation the dialog's browser was asked for.
    void record(TWebBrowser *browser)
    {
        // The browser is the context object, so the connection ends with it. The connection is
        // direct, so an address is in the list as soon as the signal returns, and the second
        // argument is left untouched.
        QObject::connect(browser, &TWebBrowser::navigationRequested, browser,
                         [this](const TNavigationRequest &r, bool *) { requested << r.url.toString(); },
                         Qt::DirectConnection);
    }
    bool waitForRequest(const QString &url) { return QTest::qWaitFor([&] { return requested.contains(url); }, WebTimeout); }

    QTemporaryDir folder_;
    QTimer guard_;
    int unexpectedDialogs = 0;
    QStringList requested;
};

TEST_F(HTMLDialogTest, WebPageDialogSizeFromUpgradesIniCaptionFromTitle)
{
    const QString page = pageFile("news.html", "<html><head><title>Neu in 2.2</title></head><body>x</body></html>");
    // The file is looked for in the folder of the page, so it has to lie next to it before Prepare
    // is called.
    writeFile(QDir(folder_.path()).filePath("Upgrades.ini"), "[Form]\nWidth=520\nHeight=390\n");
    Tfrm_ShowWebPage dialog;
    dialog.Prepare(page, "Lumivox");
    dialog.show();
    EXPECT_EQ(dialog.size(), QSize(520, 390));
    // The title comes from the loaded page and so arrives some time after show(), unlike the size.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.windowTitle() == "Neu in 2.2"; }, WebTimeout))
        << dialog.windowTitle().toStdString();

    // Without the file (or its keys) the design size; a page without a
    // title keeps the caption.
    QTemporaryDir other;
    const QString plain = QDir(other.path()).filePath("plain.html");
    writeFile(plain, "<html><body>ohne Titel</body></html>");
    Tfrm_ShowWebPage second;
    // Connected before Prepare starts the load, so the end of the load cannot be missed.
    LoadRecorder loads(second.Browser);
    second.Prepare(plain, "Lumivox");
    second.show();
    EXPECT_EQ(second.size(), QSize(714, 608));
    ASSERT_TRUE(loads.waitFor(QUrl::fromLocalFile(plain)));
    // Gives a late title change time to arrive. Without the pause the old caption would prove
    // little.
    QTest::qWait(100);
    EXPECT_EQ(second.windowTitle(), "Lumivox");
}

TEST_F(HTMLDialogTest, WebPageDialogShowsNothingForAMissingFileOrWhenSilenced)
{
    guard_.start();
    // The result is true although nothing was shown, so a caller cannot tell from it whether the
    // user saw the page.
    EXPECT_TRUE(Tfrm_ShowWebPage::ShowWebPageDialog(QDir(folder_.path()).filePath("missing.html"), "Lumivox"));
    const QString page = pageFile("news.html", "<html><body>x</body></html>");
    GetDontShowAgainDialog()->SetSuppressed("WebPageDialog", true, "Webseitendialog", 0);
    EXPECT_TRUE(Tfrm_ShowWebPage::ShowWebPageDialog(page, "Lumivox"));
    EXPECT_EQ(unexpectedDialogs, 0);

    // Closing stores the box; a new dialog starts with it.
    GetDontShowAgainDialog()->SetSuppressed("WebPageDialog", false, "Webseitendialog", 0);
    {
        Tfrm_ShowWebPage dialog;
        EXPECT_FALSE(dialog.chk_DontShowAgain->isChecked());
        dialog.chk_DontShowAgain->setChecked(true);
        // Even closing with reject() stores the box.
        dialog.reject();
    }
    // The key is written in lower case here, so the lookup must ignore case.
    EXPECT_TRUE(GetDontShowAgainDialog()->IsSuppressed("webpagedialog", {}, false, 0));
    Tfrm_ShowWebPage again;
    EXPECT_TRUE(again.chk_DontShowAgain->isChecked());
}

// The programs open the dialogs through the module loaded on first use;
// the box ticked in its dialog reaches the program's own service.
TEST_F(HTMLDialogTest, TheModuleShowsTheWebPageDialogWithTheProgramsService)
{
    // Ends the test with the module's file name if its functions cannot be had, as all that
    // follows relies on them.
    ASSERT_TRUE(HTMLDialogFunctions()) << HTMLDialogsModuleFile().toStdString();
    const QString page = pageFile("news.html", "<html><head><title>Neu in 2.2</title></head><body>x</body></html>");
    GetDontShowAgainDialog()->SetSuppressed("WebPageDialog", false, "Webseitendialog", 0);
    QString shownTitle;
    QTimer answer;
    // ShowWebPageDialog returns only after the dialog has closed, so the answer has to come from a
    // timer. It checks every 20 ms until the dialog is up and carries the page's title, which also
    // proves that the page was loaded.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != QLatin1String("frm_ShowWebPage")) return;
        if (modal->windowTitle() != QLatin1String("Neu in 2.2")) return;
        // Stopped before closing, so that the answer is given only once.
        answer.stop();
        shownTitle = modal->windowTitle();
        // The box is found by its object name, as the test has no pointer to a dialog created
        // inside the module.
        auto *check = modal->findChild<QCheckBox *>(QStringLiteral("chk_DontShowAgain"));
        if (check) check->setChecked(true);
        modal->close();
    });
    answer.start(20);
    // Not answered within the time: the guard closes it and the title stays empty.
    QTimer::singleShot(WebTimeout, &answer, [] {
        if (QWidget *modal = QApplication::activeModalWidget()) modal->close();
    });
    EXPECT_TRUE(ShowWebPageDialog(page, "Lumivox"));
    EXPECT_EQ(shownTitle, "Neu in 2.2");
    EXPECT_TRUE(GetDontShowAgainDialog()->IsSuppressed("WebPageDialog", {}, false, 0));

    // Silenced now: the next call shows nothing.
    guard_.start();
    EXPECT_TRUE(ShowWebPageDialog(page, "Lumivox"));
    EXPECT_EQ(unexpectedDialogs, 0);
}

TEST_F(HTMLDialogTest, HTMLDialogSizeAndInfoText)
{
    server.writeFile("news.html", "<html><body style='overflow:scroll'>Neuigkeiten</body></html>");
    THTMLDontShowAgainDialog dialog;
    // The requested 300 x 100 is below the smallest page, so the browser gets 794 - 16 = 778 by
    // 150. An empty key hides the box.
    dialog.Prepare("Lumivox", server.url("/page/news.html"), {}, false, 300, 100,
                   "Fehler\r\n<style textcolor=\"#FF0000\">Problemdetails: <x>");
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Lumivox");
    EXPECT_EQ(dialog.Browser->height(), 150);
    EXPECT_EQ(dialog.Browser->width(), 794 - 16);
    EXPECT_TRUE(dialog.lbl_Info->isVisible());
    EXPECT_TRUE(dialog.chk_DontShowAgain->isHidden());
    // The line break becomes a br tag and the style tag a span that is closed at the end. Other
    // angle brackets are escaped, so <x> appears as text.
    EXPECT_EQ(dialog.lbl_Info->text(),
              "Fehler<br><span style=\"color:#FF0000\">Problemdetails: &lt;x&gt;</span>");
    // The prepared page scrolls only when needed, has no border and no
    // context menu.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.OwnPage; }, WebTimeout));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return evalJs(dialog.Browser, "document.body.style.overflow").toString() == "auto"; }, WebTimeout));
    EXPECT_EQ(evalJs(dialog.Browser, "document.body.style.borderStyle").toString(), "none");
    EXPECT_FALSE(dialog.Browser->ContextMenuEnabled());

    // Wider than the default, within the screen (800 x 600 offscreen).
    THTMLDontShowAgainDialog wide;
    // Both 780 and 400 exceed the minimum of 778 and 150, so they are used as given. A key
    // together with true brings up the box, and an empty text hides the info label.
    wide.Prepare("Lumivox", server.url("/page/news.html"), "NewsKey", true, 780, 400, {});
    wide.show();
    EXPECT_EQ(wide.Browser->size(), QSize(780, 400));
    EXPECT_TRUE(wide.lbl_Info->isHidden());
    EXPECT_FALSE(wide.chk_DontShowAgain->isHidden());
}

TEST_F(HTMLDialogTest, OnlyAClickedWebLinkLeavesTheDialogAndOpensOutside)
{
    const QString other = server.url("/page/other.html");
    server.writeFile("other.html", "<html><body>anderswo</body></html>");
    server.writeFile("first.html", QStringLiteral("<html><body><a id='web' href='%1'>weiter</a><br>"
                                                  "<a id='mail' href='mailto:info@velmorin.example'>Post</a><br>"
                                                  "<a id='file' href='file:///etc/passwd'>Datei</a></body></html>")
                                       .arg(other)
                                       .toUtf8());
    server.writeFile("refresh.html", QStringLiteral("<html><head><meta http-equiv='refresh' content='0;url=%1'>"
                                                    "</head><body>gleich weiter</body></html>")
                                         .arg(other)
                                         .toUtf8());
    const QString first = server.url("/page/first.html");

    // A page that sends itself elsewhere, by script or by refresh, opens
    // nothing and stays where it is.
    {
        THTMLDontShowAgainDialog dialog;
        // Connected before Prepare, so that the list also holds the navigation to the first page.
        record(dialog.Browser);
        dialog.Prepare("Lumivox", first, {}, false, 0, 0, {});
        dialog.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.OwnPage; }, WebTimeout));
        evalJs(dialog.Browser, "window.location = 'file:///etc/passwd'; true");
        evalJs(dialog.Browser, QStringLiteral("window.location = '%1'; true").arg(other));
        // Shows that the page's attempt really reached the browser. Otherwise the empty list of
        // opened targets could just mean that nothing had happened yet.
        ASSERT_TRUE(waitForRequest(other));
        evalJs(dialog.Browser, "window.open('http://127.0.0.1:1/popup.html'); true");
        clickElement(dialog.Browser, "web"); // by script, not by the user
        // Something that must not happen can only be checked by giving it time to happen.
        QTest::qWait(300);
        EXPECT_TRUE(opened.empty());
        EXPECT_EQ(dialog.Browser->LocationURL().toString(), first);
    }
    {
        // The block before has already recorded the other address, so without clearing the wait
        // below would end at once.
        requested.clear();
        THTMLDontShowAgainDialog dialog;
        record(dialog.Browser);
        dialog.Prepare("Lumivox", server.url("/page/refresh.html"), {}, false, 0, 0, {});
        dialog.show();
        ASSERT_TRUE(waitForRequest(other));
        QTest::qWait(300);
        EXPECT_TRUE(opened.empty());
    }
    // A link the user clicks: web and mail addresses open outside, a file
    // link nowhere; the dialog keeps its page.
    {
        THTMLDontShowAgainDialog dialog;
        dialog.Prepare("Lumivox", first, {}, false, 0, 0, {});
        dialog.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.OwnPage; }, WebTimeout));
        // Sends the click as user input, whereas clickElement above clicks by script. This
        // difference decides whether the link may open outside.
        userClick(dialog.Browser, "web");
        ASSERT_TRUE(QTest::qWaitFor([&] { return opened.size() == 1; }, WebTimeout));
        EXPECT_EQ(opened[0].kind, ProgramStartRequest::Document);
        EXPECT_EQ(opened[0].target, other);
        userClick(dialog.Browser, "mail");
        ASSERT_TRUE(QTest::qWaitFor([&] { return opened.size() == 2; }, WebTimeout));
        EXPECT_EQ(opened[1].target, "mailto:info@velmorin.example");
        userClick(dialog.Browser, "file");
        QTest::qWait(500);
        // The count still stands at two from the web and mail links, so the file link has added
        // nothing.
        EXPECT_EQ(opened.size(), 2u);
        EXPECT_EQ(dialog.Browser->LocationURL().toString(), first);
    }
}

} // namespace

// The size comes from the update service: however large (or negative), the
// dialog stays on its screen with a usable page and its button.
TEST_F(HTMLDialogTest, HTMLDialogSizeIsClampedToTheScreen)
{
    server.writeFile("news.html", "<html><body>Neuigkeiten</body></html>");
    // The owner gives the dialog a known screen to be measured against.
    QWidget owner;
    owner.setGeometry(100, 100, 300, 200);
    owner.show();
    const QRect screen = owner.screen()->availableGeometry();
    // The extreme values would overflow an int if a margin were added before they are limited. The
    // smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int.
    struct Case {
        int width, height;
    } cases[] = {{2147483647, 2147483647}, {100000, 100000}, {-2147483647 - 1, -5}, {2147483647, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        THTMLDontShowAgainDialog dialog(&owner);
        dialog.Prepare("Lumivox", server.url("/page/news.html"), {}, false, c.width, c.height, {});
        dialog.show();
        EXPECT_LE(dialog.width(), screen.width());
        EXPECT_LE(dialog.height(), screen.height());
        // Placed on the screen (its frame, if any, aside).
        EXPECT_GE(dialog.x(), screen.left());
        EXPECT_GE(dialog.y(), screen.top());
        // A dialog as wide as the screen must start near its left edge, with a few pixels of
        // tolerance.
        EXPECT_LE(dialog.x(), screen.left() + 8);
        // Small and negative widths are raised to the same 778 pixels as an ordinary small
        // request.
        EXPECT_GE(dialog.Browser->width(), 794 - 16);
        EXPECT_GT(dialog.Browser->height(), 0);
        // The button's position is relative to its panel, so the panel's own position is added to
        // get dialog coordinates. A page that took all the height would push the button out of the
        // dialog.
        EXPECT_TRUE(dialog.rect().contains(dialog.CancelBitBtn->geometry().translated(dialog.DontShowAgainPanel->pos())));
    }
}
