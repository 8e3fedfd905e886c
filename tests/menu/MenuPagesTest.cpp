// The menu's local pages as a disc made on Windows names them: links, the
// start page and the settings file, whatever their letter case, encoding or
// kind of file; what cannot be shown is said in German and never looked up
// on the network; a settings file that cannot be read leaves a warning.
#include "MenuWindowSupport.h"

#include "support/FileHelpers.h"
#include "support/WarningRecorder.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStringEncoder>
#include <QTest>

#include <sys/stat.h>
#include <sys/types.h>

using namespace lumivox;
using namespace lumivox::test;

namespace {

class MenuPagesTest : public MenuWindowFixture {
protected:
    // Every address the browser was asked to go to.
    void recordRequests()
    {
        QObject::connect(window->WebBrowser, &TWebBrowser::navigationRequested, window.get(),
                         [this](const TNavigationRequest &r, bool *) { requested.push_back(r.url); });
    }
    // Waits for a page whose text holds text; its text.
    QString waitForText(const QString &text)
    {
        QString shown;
        (void)QTest::qWaitFor(
            [&] {
                shown = evalJs(window->WebBrowser, QStringLiteral("document.body ? document.body.innerText : ''"))
                            .toString();
                return shown.contains(text);
            },
            WebTimeout);
        return shown;
    }
    std::vector<QUrl> requested;
};

// A link, the start page as a file: address and a link with a fragment all
// reach sub/page2.html whatever the letter case of the folder and the name.
TEST_F(MenuPagesTest, LinksToPagesIgnoreLetterCaseLikeProgramsAndDocuments)
{
    writeFile(path("disc/autorun.inf"), "[Lumivox]\nStartPage=start.html\n");
    writeFile(path("disc/start.html"), "<html><body><a id='upper' href='SUB/Page2.HTML'>1</a>"
                                       "<a id='mixed' href='Sub/page2.html#unten'>2</a></body></html>");
    writeFile(path("disc/sub/page2.html"), "<html><body><p id='unten'>Seite zwei</p></body></html>");
    open(path("disc"));
    LoadRecorder loads(window->WebBrowser);
    window->show();
    const QUrl start = QUrl::fromLocalFile(path("disc/start.html"));
    const QUrl page2 = QUrl::fromLocalFile(path("disc/sub/page2.html"));
    ASSERT_TRUE(loads.waitFor(start));

    clickElement(window->WebBrowser, QStringLiteral("upper"));
    ASSERT_TRUE(loads.waitFor(page2)) << "SUB/Page2.HTML";
    EXPECT_EQ(waitForText(QStringLiteral("Seite zwei")), QStringLiteral("Seite zwei"));

    window->NavigateToPage(QStringLiteral("start.html"));
    ASSERT_TRUE(loads.waitFor(start));
    clickElement(window->WebBrowser, QStringLiteral("mixed"));
    QUrl withFragment = page2;
    withFragment.setFragment(QStringLiteral("unten"));
    ASSERT_TRUE(loads.waitFor(withFragment)) << "Sub/page2.html#unten";

    // A start page given as a file: address of another letter case.
    window->NavigateToPage(QUrl::fromLocalFile(path("disc/SUB/PAGE2.html")).toString());
    ASSERT_TRUE(loads.waitFor(page2)) << "file: address";
    for (const LoadRecorder::Load &l : loads.loads) EXPECT_TRUE(l.ok) << l.url.toString().toStdString();
}

// A start page that is missing, a folder or a pipe shows a German page that
// names it; nothing is asked of the network and the pipe is never opened
// (opening it would block until a writer came).
TEST_F(MenuPagesTest, AStartPageThatCannotBeShownIsNamedInGermanNotLookedUpOnTheNetwork)
{
    QDir().mkpath(path("disc/ordner.html"));
    QDir().mkpath(path("disc"));
    ASSERT_EQ(mkfifo(QFile::encodeName(path("disc/pipe.html")).constData(), 0600), 0);
    struct Case {
        const char *startPage;
        const char *text;
    } cases[] = {
        {"indx.html", "Die Seite \u201eindx.html\u201c wurde nicht gefunden."},
        {"ordner.html", "\u201eordner.html\u201c ist keine Datei und kann nicht angezeigt werden."},
        {"pipe.html", "\u201epipe.html\u201c ist keine Datei und kann nicht angezeigt werden."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.startPage);
        writeFile(path("disc/autorun.inf"), QByteArray("[Lumivox]\nStartPage=") + c.startPage + "\n");
        open(path("disc"));
        requested.clear();
        recordRequests();
        window->show();
        const QString shown = waitForText(QString::fromUtf8(c.text));
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.text))) << shown.toStdString();
        // The home button asks again: the same page, still no web address.
        window->HomeAction->trigger();
        waitForText(QString::fromUtf8(c.text));
        for (const QUrl &url : requested) EXPECT_EQ(url.scheme(), QStringLiteral("data")) << url.toString().toStdString();
        window.reset();
    }
}

// A settings file written by a Windows editor in UTF-16 with a byte-order
// mark is read as text; files that cannot be read keep the defaults and
// leave a warning that names the file and why.
TEST_F(MenuPagesTest, SettingsFilesAreReadInUtf16OrLeaveAWarningThatNamesThem)
{
    const QString text = QStringLiteral("[Lumivox]\r\nTitle=Men\u00fc in UTF-16\r\nWidth=700\r\n");
    QStringEncoder little(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    QStringEncoder big(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom);
    writeFile(path("le/autorun.inf"), little(text));
    writeFile(path("be/autorun.inf"), big(text));
    for (const char *disc : {"le", "be"}) {
        SCOPED_TRACE(disc);
        open(path(disc));
        EXPECT_EQ(config()->Title, QStringLiteral("Men\u00fc in UTF-16"));
        EXPECT_EQ(config()->Width, 700);
        window.reset();
    }

    QByteArray big17(17 * 1024 * 1024, ' ');
    big17.prepend("[Lumivox]\nTitle=Zu gross\n");
    writeFile(path("large/autorun.inf"), big17);
    QDir().mkpath(path("pipe"));
    ASSERT_EQ(mkfifo(QFile::encodeName(path("pipe/autorun.inf")).constData(), 0600), 0);
    QDir().mkpath(path("folder/autorun.inf"));
    writeFile(path("nosection/autorun.inf"), "[Menu]\nTitle=Falscher Abschnitt\n");
    struct Case {
        const char *disc;
        const char *why;
    } cases[] = {
        {"large", "more than"},
        {"pipe", "no regular file"},
        {"folder", "folder"},
        {"nosection", "no section [Lumivox]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.disc);
        WarningRecorder recorder;
        open(path(c.disc));
        EXPECT_EQ(config()->Title, QStringLiteral("Unbenannt")) << "the defaults";
        const QString file = path(QString::fromLatin1(c.disc) + QStringLiteral("/autorun.inf"));
        bool named = false;
        for (const QString &w : recorder.warnings())
            named = named || (w.contains(file) && w.contains(QLatin1String(c.why)));
        EXPECT_TRUE(named) << recorder.warnings().join(QLatin1Char('\n')).toStdString();
        window.reset();
    }
}

} // namespace
