/*
 * Checks the texts that come from Qt and the web engine: a dialog button, the print dialog's
 * title, two page actions and the page shown for a failed load. The dialogs are built before a
 * window is opened, so the German texts have to be in place by then.
 */
#include "MenuWindowSupport.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTcpServer>
#include <QWebEnginePage>

using namespace lumivox;
using namespace lumivox::test;

namespace {

using GermanUserInterfaceTest = MenuWindowFixture;

// Besides our own texts, the user meets Qt's dialogs, the page's context
// menu and the engine's error pages: all of them speak German.
TEST_F(GermanUserInterfaceTest, QtsDialogsThePagesMenuAndTheEnginesErrorPagesSpeakGerman)
{
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
    QPrinter printer;
    QPrintDialog print(&printer);
    EXPECT_EQ(print.windowTitle(), QStringLiteral("Drucken"));

    writeFile(path("disc/autorun.inf"), "[Lumivox]\nTitle=Probe\n");
    open(path("disc"));
    QWebEnginePage *page = window->WebBrowser->view()->page();
    EXPECT_EQ(page->action(QWebEnginePage::Back)->text(), QStringLiteral("Zurück"));
    EXPECT_EQ(page->action(QWebEnginePage::Copy)->text(), QStringLiteral("Kopieren"));

    // A port where nothing answers: the engine's own error page.
    QTcpServer probe;
    // Port 0 lets the system pick a free port. The number is read before close(), after which
    // nothing listens there and the connection is refused.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const QUrl nowhere(QStringLiteral("http://127.0.0.1:%1/").arg(probe.serverPort()));
    probe.close();
    LoadRecorder loads(window->WebBrowser);
    window->show();
    window->WebBrowser->Navigate(nowhere);
    // Looks at the list itself, because waitFor accepts only successful loads and this one has to
    // fail.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loads.loads.empty() && loads.loads.back().url == nowhere; }, WebTimeout));
    QString text;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // The text may appear after the load is reported, so it is polled; a document without
            // a body counts as empty.
            text = evalJs(window->WebBrowser, QStringLiteral("document.body ? document.body.innerText : ''")).toString();
            return !text.isEmpty();
        },
        WebTimeout));
    EXPECT_TRUE(text.contains(QStringLiteral("nicht erreichbar"))) << text.toStdString();
}

} // namespace
