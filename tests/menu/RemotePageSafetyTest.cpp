#include "MenuWindowSupport.h"

#include "support/LoopbackHttpServer.h"

#include <QWebEnginePage>
#include <QWebEngineSettings>

using namespace lumivox;
using namespace lumivox::test;

namespace {

// The real menu window on a small disc, and a web server on 127.0.0.1
// whose pages try every way a page can make a browser navigate. A page from
// the web may show itself; it may never drive the window, start a program,
// open a document or hand a file to the player. The same tricks from a
// local page of the disc still work (the controls at the end).
class RemotePageSafetyTest : public MenuWindowFixture {
protected:
    void SetUp() override
    {
        MenuWindowFixture::SetUp();
        ASSERT_TRUE(server.listening());
        writeFile(path("disc/autorun.inf"),
                  "[Lumivox]\nTitle=Probe\nStartPage=start.html\nInfoPage=info.html\nStartNorvikas=1\n");
        writeFile(path("disc/start.html"), "<html><body><p>Start</p></body></html>");
        writeFile(path("disc/info.html"), "<html><body><p>Info</p></body></html>");
        writeFile(path("disc/setup.exe"), "#!/bin/sh\n");
        writeFile(path("disc/handbuch.pdf"), "%PDF-1.4\n");
        writeFile(path("disc/show.nvs"), "show");
        writeFile(path("disc/Player/Player"), "#!/bin/sh\n");
        QFile::setPermissions(path("disc/Player/Player"), QFile::ReadOwner | QFile::ExeOwner);
        SetProgramStartHook([this](const ProgramStartRequest &r) {
            starts << r.target;
            return 0;
        });
        open(path("disc"));
        // Pop-ups as a user's click would allow them.
        window->WebBrowser->view()->page()->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows,
                                                                      true);
        loads = std::make_unique<LoadRecorder>(window->WebBrowser);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(loads->waitFor(local("start.html")));
        loads->loads.clear();
        loads->mark();
    }
    void TearDown() override
    {
        SetProgramStartHook({});
        MenuWindowFixture::TearDown();
    }

    QUrl local(const char *name) const { return QUrl::fromLocalFile(path(QStringLiteral("disc/") + name)); }
    QString localText(const char *name) const { return local(name).toString(QUrl::FullyEncoded); }

    // A page whose one element "go" fills the window: a click anywhere is
    // a click on it.
    static QByteArray attackPage(const QByteArray &body)
    {
        return "<html><head><style>#go{display:block;width:100%;height:300px;border:0}</style></head><body>" + body
               + "</body></html>";
    }

    // Shows the page and waits until it is there.
    void show(const QUrl &url)
    {
        window->NavigateToPage(url.toString());
        ASSERT_TRUE(loads->waitFor(url)) << "the page " << url.toString().toStdString()
                                         << " did not load; loads so far: " << loadsSoFar();
    }

    // The loads since the last check, with their outcome, for a failure's
    // message.
    std::string loadsSoFar() const
    {
        QStringList seen;
        for (const auto &load : loads->loads)
            seen << load.url.toString() + (load.ok ? QStringLiteral(" (ok)") : QStringLiteral(" (failed)"));
        return seen.isEmpty() ? std::string("none") : seen.join(QStringLiteral(", ")).toStdString();
    }

    // Waits until the browser and the window's queue have handled what the
    // attack set off: a page of the server loaded afterwards by the program
    // comes after every navigation the attack asked for.
    void settle()
    {
        QTest::qWait(500);
        const QUrl sentinel = server.url(QStringLiteral("/sentinel-%1").arg(++sentinels_));
        server.page(sentinel.path(), "<html><body>sentinel</body></html>");
        window->WebBrowser->Navigate(sentinel);
        ASSERT_TRUE(loads->waitFor(sentinel)) << "the program's own load of " << sentinel.toString().toStdString()
                                              << " after the attack did not complete; loads so far: " << loadsSoFar();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    // Nothing of the disc happened since the last call.
    void expectNothingHappened(const char *what)
    {
        SCOPED_TRACE(what);
        EXPECT_TRUE(window->isVisible()) << "closed";
        for (const auto &load : loads->loads)
            EXPECT_NE(load.url.scheme(), QStringLiteral("file")) << "navigated to " << load.url.toString().toStdString();
        EXPECT_TRUE(starts.isEmpty()) << "started " << starts.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(printDialogs, 0);
        loads->loads.clear();
        loads->mark();
        starts.clear();
        messages.clear();
    }

    LoopbackHttpServer server;
    std::unique_ptr<LoadRecorder> loads;
    QStringList starts;
    int sentinels_ = 0;
};

TEST_F(RemotePageSafetyTest, PagesFromTheWebNeverDriveTheWindowNorStartAnything)
{
    const QByteArray exe = localText("setup.exe").toUtf8();
    const QByteArray pdf = localText("handbuch.pdf").toUtf8();
    const QByteArray nvs = localText("show.nvs").toUtf8();
    server.redirect(QStringLiteral("/to-command"), QStringLiteral("command:CLOSE"));
    server.redirect(QStringLiteral("/to-exe"), QString::fromUtf8(exe));
    server.page(QStringLiteral("/frame.html"),
                attackPage("<a id='go' target='_top' href='command:CLOSE'>x</a>"
                           "<script>setTimeout(function(){ location.href = 'command:INFO'; }, 0);</script>"));
    struct Case {
        const char *name;
        QByteArray body;
        bool click; // a user's click on "go"; else the page acts by itself
    };
    const Case cases[] = {
        {"link", "<a id='go' href='command:CLOSE'>x</a>", true},
        {"link-lower", "<a id='go' href='command:info'>x</a>", true},
        {"query", "<a id='go' href='/x?command:INFO'>x</a>", true},
        {"fragment", "<a id='go' href='/x#command:CLOSE'>x</a>", true},
        {"program", "<a id='go' href='" + exe + "'>x</a>", true},
        {"document", "<a id='go' href='" + pdf + "'>x</a>", true},
        {"show", "<a id='go' href='" + nvs + "'>x</a>", true},
        {"location", "<script>location.href = 'command:CLOSE';</script>", false},
        {"location-exe", "<script>location.href = '" + exe + "';</script>", false},
        {"redirect", "<a id='go' href='/to-command'>x</a>", true},
        {"redirect-exe", "<a id='go' href='/to-exe'>x</a>", true},
        {"open", "<button id='go' onclick=\"window.open('command:INFO')\">x</button>", true},
        {"open-exe", "<button id='go' onclick=\"window.open('" + exe + "')\">x</button>", true},
        {"blank", "<a id='go' target='_blank' href='command:CLOSE'>x</a>", true},
        {"blank-pdf", "<a id='go' target='_blank' href='" + pdf + "'>x</a>", true},
        {"iframe", "<iframe id='go' src='/frame.html'></iframe>", true},
        {"data-popup",
         "<button id='go' onclick=\"window.open('data:text/html,<script>location.href=%22command:CLOSE%22</script>')\">"
         "x</button>",
         true},
        {"data-popup-exe",
         "<button id='go' onclick=\"window.open('data:text/html,<a href=%22" + exe
             + "%22 id=a>a</a><script>document.getElementById(%22a%22).click()</script>')\">x</button>",
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QUrl url = server.url(QStringLiteral("/%1.html").arg(QString::fromLatin1(c.name)));
        server.page(url.path(), attackPage(c.body));
        ASSERT_NO_FATAL_FAILURE(show(url)) << "case " << c.name;
        if (c.click) userClick(window->WebBrowser, QStringLiteral("go"));
        ASSERT_NO_FATAL_FAILURE(settle()) << "case " << c.name;
        expectNothingHappened(c.name);
    }
}

// The same tricks from a page of the disc: pop-ups and script navigations
// reach the handlers, and starts happen after the engine's callback.
TEST_F(RemotePageSafetyTest, LocalPagesStillDriveTheWindowThroughPopUpsAndScripts)
{
    writeFile(path("disc/popups.html"),
              attackPage("<button id='go' onclick=\"window.open('setup.exe -x')\">x</button>"));
    writeFile(path("disc/popup-info.html"), attackPage("<a id='go' target='_blank' href='command:INFO'>x</a>"));
    show(local("popups.html"));
    userClick(window->WebBrowser, QStringLiteral("go"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !starts.isEmpty(); }, WebTimeout));
    EXPECT_EQ(starts, QStringList{path("disc/setup.exe")});
    show(local("popup-info.html"));
    userClick(window->WebBrowser, QStringLiteral("go"));
    ASSERT_TRUE(loads->waitFor(local("info.html")));

    starts.clear();
    writeFile(path("disc/script.html"), "<html><body><script>location.href = 'command:CLOSE';</script></body></html>");
    window->NavigateToPage(QStringLiteral("script.html"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, WebTimeout));
}

} // namespace
