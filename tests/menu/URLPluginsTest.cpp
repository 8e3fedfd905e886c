/*
 * Checks which handler takes a link from the menu's browser and what it sets off: a window
 * command, the start of a program or document, or nothing, so that the browser follows the link.
 * Links go in through OfferURLToPlugins; starts are only queued there and run from the event loop,
 * so the tests deliver posted events before they look. A fake main application records the
 * commands and holds the configuration, while hooks catch starts and message boxes. One test
 * removes the start hook to run a real program. The last test checks the splitting of the
 * startable types by itself.
 */
#include "menu/LumivoxMainApplicationInt.h"
#include "menu/LumivoxURLPlugins.h"

#include "core/object/InterfaceFactoryInt.h"
#include "platform/ProgramStart.h"
#include "MenuFixture.h"
#include "ui/dialogs/MessageBox.h"
#include "project/MenuConfig.h"
#include "project/MenuProject.h"
#include "support/FileHelpers.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <cerrno>
#include <cstring>

using namespace lumivox;

namespace {

using lumivox::test::writeFile;

// Stands in for the menu window: records the commands it is given.
class TFakeMainApplication : public Implements<TInterfaceImp, ILumivoxMainApplication> {
public:
    // The fake owns its project: created here, released with free() in the destructor, and only
    // lent out by GetMenuProject.
    TFakeMainApplication() : project_(create<TMenuProject>()) {}
    ~TFakeMainApplication() override { project_->free(); }

    // Each command adds just its own name. The link table compares the whole list, so a command
    // given twice, or a second one beside it, fails as well.
    void GoBack() override { Calls << "GoBack"; }
    void GoForward() override { Calls << "GoForward"; }
    void GoHome() override { Calls << "GoHome"; }
    void ShowInfoPage() override { Calls << "ShowInfoPage"; }
    void PrintPage() override { Calls << "PrintPage"; }
    void ShowOptions() override { Calls << "ShowOptions"; }
    void CloseMenu() override { Calls << "CloseMenu"; }
    TMenuProject *GetMenuProject() override { return project_; }

    QStringList Calls;

private:
    TMenuProject *project_;
};

// The two differ only in the owner's execute bit, which decides whether "Player/Player" may be
// used and whether a real start succeeds.
constexpr auto Exec = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr auto NoExec = QFile::ReadOwner | QFile::WriteOwner;

// Puts the fake in the place of the menu window and makes an empty temporary folder the current
// one. Tests write their files there with absolute paths from base_.
class URLPluginsTest : public test::MenuProgramFixture {
protected:
    void SetUp() override
    {
        MenuProgramFixture::SetUp();
        // Kept under its own type, so that the tests can reach Calls and the project; the factory
        // gets it as a plain interface.
        app_ = make<TFakeMainApplication>();
        GetInterfaceFactory()->RegisterSingleton(ILumivoxMainApplication::iid, Ref<IInterface>(app_),
                                                 thisModuleHandle());
        oldFolder_ = QDir::currentPath();
        // The player is looked for below the current folder, so a "Player/Player" written under
        // base_ is the one found. It also keeps a player elsewhere on the machine out of the
        // tests.
        ASSERT_TRUE(QDir::setCurrent(base_.path()));
        // Records the request and starts nothing; the handler sees answer_ as the outcome.
        SetProgramStartHook([this](const ProgramStartRequest &r) {
            requests_.push_back(r);
            return answer_;
        });
        // Answers at once, so that no dialog waits for a user.
        SetMessageBoxHook([this](const MessageBoxRequest &r) {
            messages_ << r.text;
            return int(IDOK);
        });
    }
    void TearDown() override
    {
        // Both hooks capture this fixture, so they are emptied before it goes away.
        SetProgramStartHook({});
        SetMessageBoxHook({});
        // Leaves the temporary folder before base_ is destroyed and removes it.
        QDir::setCurrent(oldFolder_);
        app_.reset();
        MenuProgramFixture::TearDown();
    }

    // The handlers reach the same project through the registered application, so a setting changed
    // here holds for the next link.
    TMenuConfig *config() { return app_->GetMenuProject()->MenuConfig(); }
    // The class name of the handler that took url, "" when none did.
    QString handlerOf(const QString &url)
    {
        // The reference keeps the handler alive while the queued starts run, so its class name can
        // still be asked for below.
        const Ref<IURLPlugin> h = OfferURLToPlugins(url);
        // The starts a handler asked for run from the event loop.
        QCoreApplication::sendPostedEvents();
        return h ? dynamic_cast<TObject *>(h.get())->className() : QString();
    }

    QTemporaryDir base_;
    QString oldFolder_;
    Ref<TFakeMainApplication> app_;
    std::vector<ProgramStartRequest> requests_;
    // What the start hook returns: 0 for a start that worked, else an errno value whose text goes
    // into the message box.
    int answer_ = 0;
    QStringList messages_;
};

} // namespace

TEST_F(URLPluginsTest, LinkTable)
{
    // The player is the only file this test writes. The targets under /cd are not created, so they
    // are expected in the link's own spelling.
    writeFile(base_.filePath("Player/Player"), "#!/bin/sh\n", Exec);
    const QString player = base_.filePath("Player/Player");
    // The same text as the default of Case::types. A case that sets nvs, the last field, has to
    // fill in types before it.
    const QString defaultTypes = "exe;pdf;chm;hlp;doc";
    enum What { None, Program, Document, Command };
    struct Case {
        QString link;
        QString handler; // "" = the browser follows the link
        What what;
        QString target;  // program, document or command
        QStringList args;
        // Endings are compared whole and without regard to letter case: "doc" does not take
        // notes.docx, and "c++" takes main.c++ but not main.c. An empty list leaves even a pdf to
        // the browser.
        QString types = "exe;pdf;chm;hlp;doc";
        // Value of StartNorvikas for the case; with false a link to a show stays with the browser.
        bool nvs = true;
    };
    // A program link is decoded first and then cut behind ".exe": tool.exe%20-x%20'a%20b' becomes
    // tool.exe -x 'a b', which gives the target tool.exe and the arguments "-x" and "a b", the
    // quotes holding the second together. Decoding happens once, so a%2520b.exe names the file
    // a%20b.exe. A single byte such as %E4 turns into ä only when written in capitals; %e4 stays
    // as it is.
    const Case cases[] = {
        // command: links, any letter case; unknown words stay with the browser
        {"command:home", "TCommandPlugin", Command, "GoHome", {}},
        {"COMMAND:Back", "TCommandPlugin", Command, "GoBack", {}},
        {"command:NEXT", "TCommandPlugin", Command, "GoForward", {}},
        {"command:Info", "TCommandPlugin", Command, "ShowInfoPage", {}},
        {"command:options", "TCommandPlugin", Command, "ShowOptions", {}},
        {"command:print", "TCommandPlugin", Command, "PrintPage", {}},
        {"command:cLoSe", "TCommandPlugin", Command, "CloseMenu", {}},
        {"command:reload", "", None, "", {}},
        {"command:", "", None, "", {}},
        {QString::fromUtf8("command:höme"), "", None, "", {}},
        // only a link whose scheme is "command" is a command
        {"http://host.dom/x?command:INFO", "", None, "", {}},
        {"http://host.dom/x#command:CLOSE", "", None, "", {}},
        {"file:///cd/command:home.html", "", None, "", {}},
        {"xcommand:home", "", None, "", {}},
        // programs, started without a shell
        {"file:///cd/tools/tool.exe", "TExecuteURLPlugin", Program, "/cd/tools/tool.exe", {}},
        {"file:///cd/tools/tool.exe%20-x%20'a%20b'", "TExecuteURLPlugin", Program, "/cd/tools/tool.exe", {"-x", "a b"}},
        {"/cd/tools/tool.exe -x 'a b'", "TExecuteURLPlugin", Program, "/cd/tools/tool.exe", {"-x", "a b"}},
        {"file:///cd/tools/tool.exe%20--name=%22a%20b%22%20%20", "TExecuteURLPlugin", Program, "/cd/tools/tool.exe",
         {"--name=a b"}},
        {"file:///cd/my%20tools/Tool.EXE", "TExecuteURLPlugin", Program, "/cd/my tools/Tool.EXE", {}},
        {"/cd/my tools/a%20b.exe", "TExecuteURLPlugin", Program, "/cd/my tools/a b.exe", {}},
        {"file:///cd/t%C3%B6ol.exe", "TExecuteURLPlugin", Program, QString::fromUtf8("/cd/töol.exe"), {}},
        {"/cd/x%E4.exe", "TExecuteURLPlugin", Program, QString::fromUtf8("/cd/xä.exe"), {}},
        {"/cd/x%e4.exe", "TExecuteURLPlugin", Program, "/cd/x%e4.exe", {}},
        {"file:///cd/x%E4.exe", "TExecuteURLPlugin", Program, QString::fromUtf8("/cd/xä.exe"), {}},
        {"file:///cd/x%e4.exe", "TExecuteURLPlugin", Program, "/cd/x%e4.exe", {}},
        {"file:///cd/100%25.exe", "TExecuteURLPlugin", Program, "/cd/100%.exe", {}},
        {"file:///cd/a%2520b.exe", "TExecuteURLPlugin", Program, "/cd/a%20b.exe", {}},
        {"file://localhost/cd/tool.exe", "TExecuteURLPlugin", Program, "/cd/tool.exe", {}},
        {"C:\\Tools\\SETUP.EXE /S", "TExecuteURLPlugin", Program, "C:/Tools/SETUP.EXE", {"/S"}},
        {"file://server/share/tool.exe", "", None, "", {}},
        {"tools/tool.exe", "", None, "", {}},
        // addresses on the net never start anything, whatever they end with
        {"http://host.dom/tools/x.exe", "", None, "", {}},
        {"https://host.dom/tools/x.exe", "", None, "", {}},
        {"ftp://host.dom/x.exe", "", None, "", {}},
        {"HTTP://host.dom:8080/x.exe -s", "", None, "", {}},
        {"http://host.dom/manual.pdf", "", None, "", {}},
        {"file:///cd/go?u=http://evil.dom/x.exe", "", None, "", {}},
        {"mailto:someone@host.exe", "", None, "", {}},
        // a path with characters outside the path characters names no file
        {"file:///cd/%C5%81%C3%B3d%C5%BA/x.exe", "", None, "", {}},
        // documents of the startable types
        {"file:///cd/docs/manual.pdf", "TLumivoxURLPlugin", Document, "/cd/docs/manual.pdf", {}},
        {"file:///cd/docs/MANUAL.PDF", "TLumivoxURLPlugin", Document, "/cd/docs/MANUAL.PDF", {}},
        {"file:///cd/docs/manual.pdf#page=2", "TLumivoxURLPlugin", Document, "/cd/docs/manual.pdf", {}},
        // the browser's URL text may come decoded already
        {QString::fromUtf8("file:///cd/my tools/Präsentation.pdf"), "TLumivoxURLPlugin", Document,
         QString::fromUtf8("/cd/my tools/Präsentation.pdf"), {}},
        {"file:///cd/tools/tool.exe -x 'a b'", "TExecuteURLPlugin", Program, "/cd/tools/tool.exe", {"-x", "a b"}},
        {"file:///cd/docs/manual.pdf", "", None, "", {}, ""},
        {"file:///cd/brief.doc", "TLumivoxURLPlugin", Document, "/cd/brief.doc", {}, "pdf; doc"},
        {"file:///cd/docs/manual.pdf", "TLumivoxURLPlugin", Document, "/cd/docs/manual.pdf", {}, "pdf; doc"},
        {"file:///cd/src/main.c++", "TLumivoxURLPlugin", Document, "/cd/src/main.c++", {}, "c++;pdf"},
        {"file:///cd/docs/manual.pdf", "TLumivoxURLPlugin", Document, "/cd/docs/manual.pdf", {}, "c++;pdf"},
        {"file:///cd/src/main.c", "", None, "", {}, "c++;pdf"},
        {"file:///cd/index.html", "", None, "", {}, "pdf;;doc;"},
        {"file:///cd/notes.docx", "", None, "", {}},
        // slide-show projects go to the player while allowed
        {"file:///cd/shows/my%20show.nvs", "TNVSURLPlugin", Program, player, {"/cd/shows/my show.nvs", "-s"}},
        {"file:///cd/shows/my%20show.nvs", "", None, "", {}, defaultTypes, false},
        {"C:\\shows/sub/Urlaub%20Bilder.NVS", "TNVSURLPlugin", Program, player, {"C:/shows/sub/Urlaub Bilder.NVS", "-s"}},
        // local pages stay in the browser
        {"file:///cd/index.html", "", None, "", {}},
        {"file:///cd/setup.exe.html", "", None, "", {}},
        {"file:///cd/pdf-liste.html", "", None, "", {}},
        {"file:///cd/exe/index.htm", "", None, "", {}},
        {"file:///cd/bilder/foto.jpg", "", None, "", {}},
        {"http://www.velmorin.de/", "", None, "", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.link.toStdString() + " types=" + c.types.toStdString());
        // The fixture is shared by the whole table, so each case sets both options anew and clears
        // what the one before recorded.
        config()->StartableTypes = c.types;
        config()->StartNorvikas = c.nvs;
        requests_.clear();
        app_->Calls.clear();
        // Has to come before the checks below: handlerOf also delivers the queued start they look
        // for.
        EXPECT_EQ(handlerOf(c.link), c.handler);
        if (c.what == Command) {
            EXPECT_EQ(app_->Calls, QStringList{c.target});
        } else {
            EXPECT_TRUE(app_->Calls.isEmpty());
        }
        if (c.what == Program || c.what == Document) {
            // Stops here when the count is wrong, as the lines below read the first request.
            ASSERT_EQ(requests_.size(), 1u);
            EXPECT_EQ(requests_[0].kind, c.what == Program ? ProgramStartRequest::Program : ProgramStartRequest::Document);
            EXPECT_EQ(requests_[0].target, c.target);
            EXPECT_EQ(requests_[0].arguments, c.args);
        } else {
            EXPECT_TRUE(requests_.empty());
        }
    }
    // The hook answered 0 to each start, so no message box may have appeared in the whole table.
    EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(URLPluginsTest, FailedStartsAreReportedAndTheLinkStaysHandled)
{
    // From here on the hook refuses starts. The handler is still returned: it answered before the
    // start was tried, so the browser does not follow the link after a failure.
    answer_ = EACCES;
    EXPECT_EQ(handlerOf("file:///cd/tool.exe"), "TExecuteURLPlugin");
    answer_ = ENOENT;
    EXPECT_EQ(handlerOf("file:///cd/manual.pdf"), "TLumivoxURLPlugin");
    EXPECT_EQ(handlerOf("file:///cd/show.nvs"), "TNVSURLPlugin");
    ASSERT_EQ(messages_.size(), 3);
    // The text is the target, an empty line and the system's words for the error.
    EXPECT_EQ(messages_[0], "/cd/tool.exe\r\n\r\n" + QString::fromLocal8Bit(std::strerror(EACCES)));
    EXPECT_EQ(messages_[1], "/cd/manual.pdf\r\n\r\n" + QString::fromLocal8Bit(std::strerror(ENOENT)));
    // The show exists; what is missing is the player that was looked for.
    EXPECT_EQ(messages_[2], base_.filePath("Player/Player.exe") + "\r\n\r\n" + QString::fromLocal8Bit(std::strerror(ENOENT)));
}

// The engine waits for the answer to a link: nothing is started inside
// the call, only afterwards from the event loop.
TEST_F(URLPluginsTest, StartsRunAfterTheHandlersAnswerNotInsideTheCall)
{
    writeFile(base_.filePath("Player/Player"), "#!/bin/sh\n", Exec);
    for (const char *link : {"file:///cd/tool.exe", "file:///cd/manual.pdf", "file:///cd/show.nvs"}) {
        SCOPED_TRACE(link);
        requests_.clear();
        // Called directly, since handlerOf would deliver the queued start itself and hide the
        // moment of the call.
        EXPECT_TRUE(OfferURLToPlugins(link));
        EXPECT_TRUE(requests_.empty());
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(requests_.size(), 1u);
    }
}

// Pages made on Windows name files in any letter case: the exact name
// first, else the one entry of its folder that matches without regard to case.
TEST_F(URLPluginsTest, LinkTargetsAreFoundWhateverTheirLetterCase)
{
    writeFile(base_.filePath("disc/setup.exe"), "#!/bin/sh\n", Exec);
    writeFile(base_.filePath("disc/Docs/handbuch.pdf"), "%PDF", NoExec);
    // A decoy: it begins with the name in the link but goes on, so only a comparison of whole
    // names passes it by.
    writeFile(base_.filePath("disc/Docs/Handbuch.PDF.txt"), "", NoExec);
    writeFile(base_.filePath("disc/shows/demo.nvs"), "", NoExec);
    writeFile(base_.filePath("Player/Player"), "#!/bin/sh\n", Exec);
    const QString disc = QUrl::fromLocalFile(base_.filePath("disc")).toString();
    struct Case {
        QString link;
        QString target;
        QStringList args;
    };
    // Folders are matched like files: for /docs/Handbuch.PDF, "docs" finds "Docs" and then
    // "Handbuch.PDF" finds "handbuch.pdf". For a show the corrected path is the player's argument,
    // not the target.
    const Case cases[] = {
        {disc + "/Setup.EXE", base_.filePath("disc/setup.exe"), {}},
        {disc + "/SETUP.exe%20-x", base_.filePath("disc/setup.exe"), {"-x"}},
        {disc + "/docs/Handbuch.PDF", base_.filePath("disc/Docs/handbuch.pdf"), {}},
        {disc + "/SHOWS/Demo.NVS", base_.filePath("Player/Player"), {base_.filePath("disc/shows/demo.nvs"), "-s"}},
        // nothing of that name: the link's own spelling
        {disc + "/Fehlt.exe", base_.filePath("disc/Fehlt.exe"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.link.toStdString());
        requests_.clear();
        // Which handler took the link does not matter here, only that one did.
        EXPECT_NE(handlerOf(c.link), "");
        ASSERT_EQ(requests_.size(), 1u);
        EXPECT_EQ(requests_[0].target, c.target);
        EXPECT_EQ(requests_[0].arguments, c.args);
    }
}

TEST_F(URLPluginsTest, PlayerFallsBackToPlayerExeAndIgnoresLetterCase)
{
    // No executable "Player/Player": the ".exe" (here in other letter case) is started.
    writeFile(base_.filePath("player/Player"), "not executable", NoExec);
    // This one has no execute bit either. That rules out "Player" but not the ".exe", which is
    // chosen by name alone.
    writeFile(base_.filePath("player/PLAYER.EXE"), "", NoExec);
    EXPECT_EQ(handlerOf("file:///cd/a.nvs"), "TNVSURLPlugin");
    ASSERT_EQ(requests_.size(), 1u);
    // The target carries the spelling found on disk, for the folder as well as for the file.
    EXPECT_EQ(requests_[0].target, base_.filePath("player/PLAYER.EXE"));

    // Now both candidates are there and the executable "Player" wins. The result changes between
    // two links, so the player is looked for anew each time.
    QFile::setPermissions(base_.filePath("player/Player"), Exec);
    requests_.clear();
    EXPECT_EQ(handlerOf("file:///cd/a.nvs"), "TNVSURLPlugin");
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(requests_[0].target, base_.filePath("player/Player"));
}

TEST_F(URLPluginsTest, WithoutTheMenuWindowTheLookupRaises)
{
    // With no application registered even the plain page raises, though no handler would take it:
    // the lookup needs the window whatever the link is.
    GetInterfaceFactory()->Unregister(ILumivoxMainApplication::iid);
    EXPECT_THROW(OfferURLToPlugins("command:home"), Exception);
    EXPECT_THROW(OfferURLToPlugins("file:///cd/index.html"), Exception);
}

// The real path: a program is started with its arguments, a file that may
// not be executed is reported and not started.
TEST_F(URLPluginsTest, RealProgramsStartAndNonExecutablesAreReported)
{
    // Without the hook the start reaches the system. The message box hook stays, so a failure is
    // still caught in messages_.
    SetProgramStartHook({});
    const QString out = base_.filePath("args.txt");
    // The script writes each argument in brackets to a ".part" file and renames it when done. The
    // final name therefore appears only with its full content, and waiting for it to exist is
    // enough.
    writeFile(base_.filePath("tool.exe"),
              "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > \"" + out.toUtf8() + ".part\"\nmv \""
                  + out.toUtf8() + ".part\" \"" + out.toUtf8() + "\"\n",
              Exec);
    const QString url = QUrl::fromLocalFile(base_.filePath("tool.exe")).toString(QUrl::FullyEncoded);
    EXPECT_EQ(handlerOf(url + "%20-x%20'a%20b'"), "TExecuteURLPlugin");
    // The program runs on its own after handlerOf returns, so its result has to be waited for.
    lumivox::test::waitUntil([&] { return QFile::exists(out); });
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Two pairs of brackets show that "a b" arrived as one argument.
    EXPECT_EQ(f.readAll(), QByteArray("[-x][a b]"));

    writeFile(base_.filePath("plain.exe"), "MZ", NoExec);
    EXPECT_EQ(handlerOf(QUrl::fromLocalFile(base_.filePath("plain.exe")).toString()), "TExecuteURLPlugin");
    // Exactly one message: the first start reported nothing, and this failure is known as soon as
    // handlerOf returns, without waiting.
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0], base_.filePath("plain.exe") + "\r\n\r\n" + QString::fromLocal8Bit(std::strerror(EACCES)));
}

// A plain TEST: the function works on its text alone and needs neither window nor hooks.
TEST(StartableTypes, SplitAtSemicolonsTrimmedATrailingOneAddingNothing)
{
    struct Case {
        QString types;
        QStringList entries;
    };
    // Empty entries keep their place, except for one behind the last semicolon. "pdf; ;" splits
    // into "pdf", a blank and nothing: the last is dropped, the blank is trimmed and stays as an
    // empty entry. Text of blanks alone gives no entry at all.
    const Case cases[] = {
        {"exe;pdf;chm;hlp;doc", {"exe", "pdf", "chm", "hlp", "doc"}},
        {"  pdf ; doc\t", {"pdf", "doc"}},
        {"pdf;", {"pdf"}},
        {"pdf;;doc", {"pdf", "", "doc"}},
        {";pdf", {"", "pdf"}},
        {"pdf; ;", {"pdf", ""}},
        {" \t ", {}},
        {"", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.types.toStdString());
        EXPECT_EQ(SplitStartableTypes(c.types), c.entries);
    }
}
