/*
 * Checks the update check from its text helpers up to what the user sees. The first tests call the
 * encoding, version, address and host name functions directly. The fixture tests let a TUpdater
 * talk to the loopback server: the server gets its answer first, then Check or Execute runs, and
 * the result is read from the updater's fields, the error counter, the server's request list or
 * the captured message boxes and hand-overs. Cases in a loop take a new updater, while the
 * captured lists belong to the fixture and have to be cleared between cases that count them.
 */
#include "UpdateFixture.h"

#include "platform/HttpClient.h"

#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>

using namespace lumivox;
using namespace lumivox::test;

namespace {

// All of these lie below U+0100 at places where Unicode and Windows-1252 agree, so the loop below
// can take a character's code point as its expected byte.
const QString Encoded40 = QStringLiteral(" öäüâôûîáóúíàòùìßÄÜÖÂÔÛÎÁÓÚÍÀÒÙÌ#!*<>?%:");

// Characters outside the set pass unchanged, both URL separators such as "&", "=", "+" and "/" and
// letters such as "é" or "ñ". The percent sign is in the set, so text that is already encoded is
// encoded again: "%20" becomes "%2520".
TEST(PercentEncode, EncodesTheFortyCharactersOnly)
{
    struct Case {
        QString in;
        QString out;
    } cases[] = {
        {"", ""},
        {"2.1.03", "2.1.03"},
        {"a b", "a%20b"},
        {"a&b=c+d/e", "a&b=c+d/e"},
        {"100%", "100%25"},
        {"%20", "%2520"},
        {"#!*<>?:", "%23%21%2A%3C%3E%3F%3A"},
        {QStringLiteral("Größe"), QStringLiteral("Gr%F6%DFe")},
        {QStringLiteral("ÄÖÜäöü"), QStringLiteral("%C4%D6%DC%E4%F6%FC")},
        {QStringLiteral("éÉçñ"), QStringLiteral("éÉçñ")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(PercentEncode(c.in), c.out);
    }
    // Each of the 40 becomes its Windows-1252 byte in upper-case hex.
    ASSERT_EQ(Encoded40.size(), 40);
    for (const QChar ch : Encoded40) {
        // "%%1" keeps its first percent sign and has "%1" replaced: "ö" is U+00F6, hence "%F6",
        // and the blank gives "%20".
        const QString expected = QStringLiteral("%%1").arg(QString::number(ch.unicode(), 16).toUpper().rightJustified(2, '0'));
        EXPECT_EQ(PercentEncode(QString(ch)), expected) << QString(ch).toStdString();
    }
}

TEST(VersionQueryValue, BuildNumberAfterBlankGetsTwoDigits)
{
    struct Case {
        QString in;
        QString out;
    } cases[] = {
        {"2.1 3", "2.1.03"},
        {"2.1.03", "2.1.03"},
        {"2.1 12", "2.1.12"},
        {"2.1 Build 7", "2.1.07"},
        {QStringLiteral("2.1ö 3"), "2.1.03"},
        {"2.1#beta", "2.1%23beta"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(VersionQueryValue(c.in), c.out);
    }
}

// A path with a scheme replaces the service address altogether, and its spelling is kept ("HTTPS"
// stays upper case). Other paths are appended to ServiceURL, an empty one giving the service
// itself. The question mark appears only when there are pieces to join with "&".
TEST(BuildRequestURL, AnySchemeIsAbsoluteOtherwiseAfterTheService)
{
    TUpdater u;
    u.ServiceURL = QStringLiteral("https://up.example/svc");
    struct Case {
        QString path;
        QStringList pieces;
        QString out;
    } cases[] = {
        {"https://up.example/svc", {}, "https://up.example/svc"},
        {"HTTPS://up.example/svc", {"a=1"}, "HTTPS://up.example/svc?a=1"},
        {"http://other/x", {"a=1", "b=2"}, "http://other/x?a=1&b=2"},
        {"ftp://other/x", {}, "ftp://other/x"},
        {"/more", {"a=1"}, "https://up.example/svc/more?a=1"},
        {"", {}, "https://up.example/svc"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(u.BuildRequestURL(c.path, c.pieces), c.out);
    }
}

TEST(SystemID, IsTheMD5OfTheFirstFifteenBytesOfTheHostName)
{
    // Eight letters are below the limit of fifteen, so the whole name goes into the digest. The
    // same digest is expected as sysID in the request line further down.
    SetComputerNameHook([] { return QStringLiteral("TESTHOST"); });
    EXPECT_EQ(GetSystemID(), QStringLiteral("a169697ffcf3cb671ecc2a0ea5144290"));
    // Twenty letters, of which the first fifteen, up to "O", remain.
    SetComputerNameHook([] { return QStringLiteral("ABCDEFGHIJKLMNOPQRST"); });
    EXPECT_EQ(GetComputerNameText(), QStringLiteral("ABCDEFGHIJKLMNO"));
    // Without a hook the name comes from the real machine, so the test can only ask that there is
    // one. This also keeps the made-up name from reaching later tests.
    SetComputerNameHook({});
    EXPECT_FALSE(GetComputerNameText().isEmpty());
}

TEST(IsWebAddress, OnlyHttpAndHttpsWithAHost)
{
    for (const char *yes : {"http://a.example/x", "HTTPS://a.example/dl?x=1"}) EXPECT_TRUE(IsWebAddress(yes)) << yes;
    for (const char *no : {"", "null", "file:///etc/passwd", "/usr/bin/xterm", "javascript:alert(1)", "http:///x",
                           "mailto:a@b.example", "smb://host/share", "ftp://a.example/x"})
        EXPECT_FALSE(IsWebAddress(no)) << no;
}

using UpdaterTest = UpdateFixture;

// The language is the one the program runs in: German (1031) here, and
// English (1033) once switched to it.
TEST_F(UpdaterTest, RequestLineAsTheServerReceivedIt)
{
    // An empty object is a readable answer without an update, so Check returns false and the test
    // can look at the request alone.
    server.setAnswer("{}");
    const auto requestLine = [&](bool manual) {
        server.clearRequests();
        TUpdater u;
        u.ManualCheck = manual;
        // Starts as true so that the test notices if Check leaves it untouched when there is no
        // update.
        bool mandatory = true;
        EXPECT_FALSE(u.Check(mandatory));
        EXPECT_FALSE(mandatory);
        const QStringList lines = server.requests();
        EXPECT_EQ(lines.size(), 1);
        // value(0) gives an empty string when no request arrived, so the comparison fails in the
        // ordinary way instead of indexing past the end.
        return lines.value(0);
    };
    const QString expected = QStringLiteral("GET /WebServices/UpdateService.aspx?productID=901&version=2.1.03&language=%1"
                                            "&sysID=a169697ffcf3cb671ecc2a0ea5144290&manualCheck=%2 HTTP/1.1");
    // The first arg fills "%1" with the language and the second fills "%2" with 0 or 1.
    for (const bool manual : {false, true}) EXPECT_EQ(requestLine(manual), expected.arg(1031).arg(manual ? 1 : 0));
    RunningEnglish english;
    ASSERT_TRUE(english.switched);
    EXPECT_EQ(requestLine(false), expected.arg(1033).arg(0));
}

// Three outcomes are told apart: an update, no update with nothing recorded, and a failure with
// exactly one record. A missing or unusable download address belongs to the second kind, even when
// UpdateAvailable is true.
TEST_F(UpdaterTest, AnswerTable)
{
    const QString serverError = QStringLiteral("Es ist ein Serverfehler aufgetreten:\r\nProblemdetails: %1");
    const QString unreadable = QStringLiteral("Antwort vom Server kann nicht ausgewertet werden:\r\nProblemdetails: %1");
    // Members without the enclosing braces, so that a case can put them behind an error or status
    // member and show whether that member blocks the update.
    const QByteArray update = R"("UpdateAvailable":true,"DownloadUrl":"http://dl.example/setup")";
    // For error_message, JSON null, the text "null" and an empty text all mean no error. An
    // operation_status of "failed" is an error even without a message, and the details then stay
    // empty. Comments inside the JSON are accepted, and the text "true" counts as true for
    // UpdateAvailable.
    struct Case {
        QByteArray body;
        bool available;
        QString record; // empty: nothing recorded
    } cases[] = {
        {"", false, "Keine Antwort vom Server erhalten."},
        {"[1,2]", false, unreadable.arg("[1,2]")},
        {"\"text\"", false, unreadable.arg("\"text\"")},
        {"kein JSON", false, unreadable.arg("kein JSON")},
        {"null", false, unreadable.arg("null")},
        {R"({"error_message":"Datenbank weg"})", false, serverError.arg("Datenbank weg")},
        {"{\"error_message\":null," + update + "}", true, {}},
        {"{\"error_message\":\"null\"," + update + "}", true, {}},
        {"{\"error_message\":\"\"," + update + "}", true, {}},
        {R"({"operation_status":"failed","message":"Wartung"})", false, serverError.arg("Wartung")},
        {R"({"operation_status":"failed"})", false, serverError.arg("")},
        {"{\"operation_status\":\"success\"," + update + "}", true, {}},
        {"{\"operation_status\":null," + update + "}", true, {}},
        {"{" + update + ", /* comment */ \"x\":1}", true, {}},
        {R"({"UpdateAvailable":true,"DownloadUrl":""})", false, {}},
        {R"({"UpdateAvailable":true,"DownloadUrl":"null"})", false, {}},
        {R"({"UpdateAvailable":true,"DownloadUrl":null})", false, {}},
        {R"({"UpdateAvailable":true})", false, {}},
        {R"({"UpdateAvailable":false,"DownloadUrl":"http://dl.example/setup"})", false, {}},
        {R"({"UpdateAvailable":null,"DownloadUrl":"http://dl.example/setup"})", false, {}},
        {R"({"UpdateAvailable":"true","DownloadUrl":"http://dl.example/setup"})", true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        server.setAnswer(c.body);
        TUpdater u;
        // The test keeps its own reference, because the records are read from the counter after
        // Check has returned.
        const Ref<IErrorCounter> counter = make<TErrorCounter>();
        u.SetErrorCounter(counter);
        bool mandatory = false;
        EXPECT_EQ(u.Check(mandatory), c.available);
        const QStringList recorded = records(counter);
        if (c.record.isEmpty()) {
            EXPECT_TRUE(recorded.isEmpty()) << recorded.join('|').toStdString();
        } else {
            // Stops here unless there is one record, since the next line indexes it.
            ASSERT_EQ(recorded.size(), 1);
            EXPECT_EQ(recorded[0], c.record);
        }
    }
}

TEST_F(UpdaterTest, AcceptedAnswerFillsTheFields)
{
    // The width comes as a number and the height as a text; both have to arrive as integers.
    server.setAnswer(R"({"UpdateAvailable":true,"IsMandatoryUpdate":true,"DownloadUrl":"http://dl.example/s",
        "ApplicationDisplayName":"Lumivox Plus","AdChannelUrl":"http://ad.example/","AdChannelWidth":640,
        "AdChannelHeight":"480"})");
    TUpdater u;
    bool mandatory = false;
    EXPECT_TRUE(u.Check(mandatory));
    EXPECT_TRUE(mandatory);
    EXPECT_EQ(u.DownloadUrl, "http://dl.example/s");
    EXPECT_EQ(u.DisplayName, "Lumivox Plus");
    EXPECT_EQ(u.AdChannelUrl, "http://ad.example/");
    EXPECT_EQ(u.AdChannelWidth, 640);
    EXPECT_EQ(u.AdChannelHeight, 480);

    // A name given as JSON null, as the text "null" or as an empty text must not replace the
    // built-in display name.
    for (const QByteArray &name : {QByteArray("null"), QByteArray("\"null\""), QByteArray("\"\"")}) {
        server.setAnswer("{\"ApplicationDisplayName\":" + name + ",\"AdChannelUrl\":null}");
        TUpdater v;
        EXPECT_FALSE(v.Check(mandatory));
        EXPECT_EQ(v.DisplayName, "Velmorin Lumivox") << name.constData();
        EXPECT_TRUE(v.AdChannelUrl.isEmpty());
    }
}

// A client whose whole request may take one second.
class TQuickUpdater : public TUpdater {
public:
    // Takes the client as the base class sets it up and changes only the time limit, so the rest
    // of the request runs as in the program.
    std::unique_ptr<platform::THttpClient> CreateHTTP() override
    {
        auto http = TUpdater::CreateHTTP();
        http->TotalTimeoutMs = 1000;
        return http;
    }
};

TEST_F(UpdaterTest, EveryFailureKindGivesItsText)
{
    // Listening without a port number picks a free one. The number has to be read before close,
    // after which serverPort returns 0; connecting to the closed port is then refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const int refusedPort = closed.serverPort();
    closed.close();

    // Follows the specific sentence in each record. The style tag opens the technical details,
    // whose wording varies, so the test compares only the beginning and looks for a fragment of
    // the details where one is given.
    const QString later = QStringLiteral("\r\nBitte probieren Sie es später nocheinmal.\r\n"
                                         "<style textcolor=\"#FF0000\">Problemdetails: ");
    // An HTTP error status is reported as a server error with the status in the details. A refused
    // connection and a request that exceeds the time limit share one text, while a connection
    // closed by the server has its own.
    struct Case {
        QString service;
        QString text;
        QString details; // contained in the details, when given
    } cases[] = {
        {server.url("/status/404/x"), "Es ist ein Serverfehler aufgetreten.", "404 Not Found"},
        {server.url("/status/500/x"), "Es ist ein Serverfehler aufgetreten.", "500"},
        {server.url("/close/x"), "Die Verbindung ist abgebrochen.", {}},
        {QStringLiteral("http://127.0.0.1:%1/x").arg(refusedPort),
         "Netzwerkfehler. Es kann keine Verbindung zum Server hergestellt werden.", {}},
        {server.url("/slow/x"), "Netzwerkfehler. Es kann keine Verbindung zum Server hergestellt werden.", {}},
        {server.url("/big/x"), "Es ist ein unbekannter Fehler aufgetreten.", "1048576"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.service.toStdString());
        TQuickUpdater u;
        // Set on this updater alone; the service address in the application info stays as the
        // fixture left it.
        u.ServiceURL = c.service;
        const Ref<IErrorCounter> counter = make<TErrorCounter>();
        u.SetErrorCounter(counter);
        bool mandatory = false;
        EXPECT_FALSE(u.Check(mandatory));
        const QStringList recorded = records(counter);
        ASSERT_EQ(recorded.size(), 1);
        EXPECT_TRUE(recorded[0].startsWith(c.text + later)) << recorded[0].toStdString();
        if (!c.details.isEmpty()) {
            EXPECT_TRUE(recorded[0].contains(c.details)) << recorded[0].toStdString();
        }
    }
}

// libcurl is opened at the first request. When its runtime library is
// missing or is no library at all, the check reports that in German through
// its usual record, sends nothing and leaves the next check working.
class TLibraryUpdater : public TUpdater {
public:
    // Name or path of the library to load. It has to be set before Check, since CreateHTTP hands
    // it to the client.
    QString Library;
    std::unique_ptr<platform::THttpClient> CreateHTTP() override
    {
        auto http = TUpdater::CreateHTTP();
        http->LibraryName = Library;
        return http;
    }
};

TEST_F(UpdaterTest, MissingNetworkLibraryIsReportedInGerman)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Bears the name of a real library but holds plain text, so the file is found and loading it
    // still fails.
    const QString notALibrary = dir.filePath(QStringLiteral("libcurl.so.4"));
    {
        // Lives in its own block so that the file is closed, and its text written out, before the
        // loader sees it.
        QFile f(notALibrary);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a shared object\n");
    }
    // The server would offer an update, so a false result below can only come from the library.
    server.setAnswer(R"({"UpdateAvailable":true,"DownloadUrl":"http://dl.example/s"})");
    // A name that cannot be found, a file that is no library, and a directory.
    for (const QString &library : {QStringLiteral("libcurl-lumivox-missing.so.4"), notALibrary, dir.path()}) {
        SCOPED_TRACE(library.toStdString());
        TLibraryUpdater u;
        u.Library = library;
        const Ref<IErrorCounter> counter = make<TErrorCounter>();
        u.SetErrorCounter(counter);
        bool mandatory = false;
        EXPECT_FALSE(u.Check(mandatory));
        const QStringList recorded = records(counter);
        ASSERT_EQ(recorded.size(), 1);
        const QString text = QStringLiteral("Die Netzwerkbibliothek \"%1\" konnte nicht geladen werden. "
                                            "Bitte installieren Sie libcurl (Paket \"libcurl4\").\r\n"
                                            "Bitte probieren Sie es später nocheinmal.\r\n")
                                 .arg(library);
        EXPECT_TRUE(recorded[0].startsWith(text)) << recorded[0].toStdString();
        EXPECT_TRUE(recorded[0].contains(library)) << recorded[0].toStdString();
    }
    // Covers all three rounds at once, and must stand before the working check, which does send a
    // request.
    EXPECT_TRUE(server.requests().isEmpty());
    // Uses the ordinary library in the same process: a failed load must not be remembered.
    TUpdater working;
    bool mandatory = false;
    EXPECT_TRUE(working.Check(mandatory));
    EXPECT_EQ(working.DownloadUrl, "http://dl.example/s");
}

// The server sees both requests, and the second shows that the query survives the redirect.
TEST_F(UpdaterTest, RedirectIsFollowed)
{
    setService(QStringLiteral("/redirect/WebServices/UpdateService.aspx"));
    server.setAnswer(R"({"UpdateAvailable":true,"DownloadUrl":"http://dl.example/s"})");
    TUpdater u;
    bool mandatory = false;
    EXPECT_TRUE(u.Check(mandatory));
    const QStringList lines = server.requests();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("GET /redirect/WebServices/UpdateService.aspx?productID=901&"));
    EXPECT_TRUE(lines[1].startsWith("GET /WebServices/UpdateService.aspx?productID=901&"));
}

// The answer itself is accepted in all cases; the address is judged only when Execute is about to
// open it. A refused address leads to one message that points to the manual download, and nothing
// is started.
TEST_F(UpdaterTest, ExecuteOpensOnlyAWebDownloadAddress)
{
    struct Case {
        QString url;
        bool opens;
    } cases[] = {
        {"http://dl.example/setup.deb", true},
        {"https://dl.example/setup.deb", true},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"FILE:///bin/sh", false},
        {"javascript:alert(1)", false},
        {"smb://host/share/setup.exe", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        // The hooks append to these lists for the whole test, so without clearing them the counts
        // would include earlier cases.
        messages.clear();
        opened.clear();
        server.setAnswer(QStringLiteral(R"({"UpdateAvailable":true,"DownloadUrl":"%1"})").arg(c.url).toUtf8());
        TUpdater u;
        u.ManualCheck = true;
        u.Execute();
        // Shows that a refused address is not mistaken for an answer without an update.
        EXPECT_TRUE(u.UpdateAvailable);
        if (c.opens) {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0].kind, ProgramStartRequest::Document);
            EXPECT_EQ(opened[0].target, c.url);
            EXPECT_TRUE(messages.empty());
        } else {
            EXPECT_TRUE(opened.empty());
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].text, "Es ist ein unbekannter Fehler aufgetreten.\r\n\r\n"
                                        "Bitte tätigen Sie einen manuellen Download aus Ihrem Kundenbereich.");
        }
    }
}

TEST_F(UpdaterTest, ExecuteWithoutUpdateSaysWhy)
{
    // No update: the menu command and the button say there is none.
    server.setAnswer(R"({"UpdateAvailable":false})");
    for (const bool manual : {false, true}) {
        messages.clear();
        TUpdater u;
        u.ManualCheck = manual;
        u.Execute();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, "Es ist z.Zt. keine neuere Version von \"Lumivox\" vorhanden.");
    }
    // A failed check from the button shows what went wrong; from the menu
    // command it keeps the old message.
    setService(QStringLiteral("/status/500/x"));
    messages.clear();
    TUpdater button;
    button.ManualCheck = true;
    button.Execute();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith("Es ist ein Serverfehler aufgetreten.\r\nBitte probieren")) << messages[0].text.toStdString();
    // The message box gets the readable sentences only; the details that the record carries behind
    // the style tag are cut off.
    EXPECT_FALSE(messages[0].text.contains("<style"));
    EXPECT_TRUE(opened.empty());

    messages.clear();
    // ManualCheck keeps its initial value here. The service still answers with status 500, yet the
    // user is only told that there is no newer version.
    TUpdater menu;
    menu.Execute();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Es ist z.Zt. keine neuere Version von \"Lumivox\" vorhanden.");
}

} // namespace

// The answer comes over plain HTTP: a deeply nested value is refused while
// it is read (no stack overflow), and only strings count as texts.
TEST_F(UpdaterTest, HostileAnswerShapesAreRefused)
{
    const QString unreadable = QStringLiteral("Antwort vom Server kann nicht ausgewertet werden:\r\nProblemdetails: %1");
    // The brackets are balanced, so only the depth of 30000 can make this answer unreadable.
    const QByteArray deep = "{\"UpdateAvailable\":true,\"DownloadUrl\":" + QByteArray(30000, '[') + QByteArray(30000, ']') + "}";
    // Flag and address are valid here and the deep value sits in a member the updater does not
    // need. The whole answer has to be refused all the same.
    const QByteArray deepObject = "{\"UpdateAvailable\":true,\"DownloadUrl\":\"http://dl.example/s\",\"x\":"
                                  + QByteArray(30000, '[') + "{}" + QByteArray(30000, ']') + "}";
    // Values of the wrong type are no reading errors. An array, object or number as DownloadUrl
    // counts as no address, giving no update and no record, and an array as error_message counts
    // as no error, so the update is accepted.
    struct Case {
        QByteArray body;
        bool available;
        bool unreadable;
    } cases[] = {
        {deep, false, true},
        {deepObject, false, true},
        {R"({"UpdateAvailable":true,"DownloadUrl":["http://dl.example/s"]})", false, false},
        {R"({"UpdateAvailable":true,"DownloadUrl":{"a":"http://dl.example/s"}})", false, false},
        {R"({"UpdateAvailable":true,"DownloadUrl":42})", false, false},
        {R"({"error_message":[1],"UpdateAvailable":true,"DownloadUrl":"http://dl.example/s"})", true, false},
        // A little nesting elsewhere in the answer is harmless.
        {R"({"UpdateAvailable":true,"DownloadUrl":"http://dl.example/s","x":[[[{"y":[1]}]]]})", true, false},
    };
    for (const Case &c : cases) {
        // The deep bodies are over 60000 characters long; the beginning is enough to recognise the
        // case.
        SCOPED_TRACE(c.body.left(120).toStdString());
        server.setAnswer(c.body);
        TUpdater u;
        const Ref<IErrorCounter> counter = make<TErrorCounter>();
        u.SetErrorCounter(counter);
        bool mandatory = false;
        EXPECT_EQ(u.Check(mandatory), c.available);
        const QStringList recorded = records(counter);
        if (c.unreadable) {
            ASSERT_EQ(recorded.size(), 1);
            // The record repeats the whole body, however long it is.
            EXPECT_EQ(recorded[0], unreadable.arg(QString::fromUtf8(c.body)));
        } else {
            EXPECT_TRUE(recorded.isEmpty()) << recorded.join('|').toStdString();
        }
        // An answer that brings no update must not leave an address behind in the updater.
        if (!c.available) {
            EXPECT_TRUE(u.DownloadUrl.isEmpty());
        }
    }
}
