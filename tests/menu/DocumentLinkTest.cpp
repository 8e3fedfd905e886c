// A link to a document of the disc, opened by the desktop's handler (a
// stand-in first on the search path, as xdg-open is found): a file that
// nothing opens is said as such, apart from a missing one, and the answer
// is told however late the handler gives it.
#include "MenuWindowSupport.h"

#include <QFile>
#include <cstring>

using namespace lumivox;
using namespace lumivox::test;

namespace {

constexpr auto Exec = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

class DocumentLinkTest : public MenuWindowFixture {
protected:
    void SetUp() override
    {
        MenuWindowFixture::SetUp();
        oldPath_ = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(path("bin")) + ':' + oldPath_);
    }
    void TearDown() override
    {
        qputenv("PATH", oldPath_);
        MenuWindowFixture::TearDown();
    }

    QByteArray oldPath_;
};

// As xdg-open on a desktop without a PDF viewer: 2 for a missing file,
// else "no method available" (3), here only once the test lets it end,
// which is after the window has gone back to its event loop.
TEST_F(DocumentLinkTest, AFileNothingOpensIsToldApartFromAMissingOneHoweverLateTheAnswer)
{
    const QByteArray started = QFile::encodeName(path("started"));
    const QByteArray gate = QFile::encodeName(path("gate"));
    writeFile(path("bin/xdg-open"),
              "#!/bin/sh\n[ -e \"$1\" ] || exit 2\n: > '" + started + "'\n"
              "i=0\nwhile [ ! -e '" + gate + "' ] && [ $i -lt 1200 ]; do sleep 0.05; i=$((i + 1)); done\nexit 3\n",
              Exec);
    const QString disc = folder("disc");
    writeFile(disc + "AutoRun.inf", "[Lumivox]\nStartPage=index.html\nStartableTypes=pdf\n");
    writeFile(disc + "index.html", "<html><body><a id='manual' href='docs/handbuch.pdf'>Handbuch</a> "
                                   "<a id='missing' href='docs/fehlt.pdf'>Fehlt</a></body></html>");
    writeFile(disc + "docs/handbuch.pdf", "%PDF-1.4 sample");

    open(disc);
    LoadRecorder loads(window->WebBrowser);
    window->show();
    ASSERT_TRUE(loads.waitFor(QUrl::fromLocalFile(disc + "index.html")));

    clickElement(window->WebBrowser, QStringLiteral("missing"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.isEmpty(); }, WebTimeout));
    EXPECT_EQ(messages.takeFirst(), disc + "docs/fehlt.pdf\r\n\r\n" + QString::fromLocal8Bit(std::strerror(ENOENT)));

    clickElement(window->WebBrowser, QStringLiteral("manual"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(path("started")); }, WebTimeout));
    // The window is back in its event loop while the handler still runs.
    ASSERT_TRUE(writeFile(path("gate"), {}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.isEmpty(); }, WebTimeout)) << "the late failure was lost";
    EXPECT_EQ(messages, QStringList{QString::fromUtf8("Für die Datei „%1“ ist kein Programm zum Öffnen eingerichtet.")
                                        .arg(disc + "docs/handbuch.pdf")});
}

} // namespace
