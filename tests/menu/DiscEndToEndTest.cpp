/*
 * Exports a sample project into a disc folder, then opens the menu window on that disc and clicks
 * through the links of its pages. The player, the desktop's document handler and the linked
 * program are shell scripts that write their arguments to files under records/, which the test
 * waits for and reads back. The player is installed before the export, which copies it, and the
 * pages are written after the export and before the window opens.
 */
#include "MenuWindowSupport.h"

#include "core/services/DirManagerInt.h"
#include "core/services/ErrorCounterImp.h"
#include "platform/Registry.h"
#include "wizard/LumivoxExportWizard.h"
#include "project/MainConfig.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

using namespace lumivox;
using namespace lumivox::test;

namespace {

// The export without its closing pause.
class QuickExport : public TLumivoxExportWizard {
protected:
    void WaitBeforeFinish() override {}
};

// Every page of the sample disc carries the same links.
QByteArray pageWith(const char *title)
{
    // The spellings differ from what they refer to: "COMMAND:NEXT" is in capitals, and
    // "Record.EXE" and "Handbuch.PDF" are lower case on the disc. The program link quotes 'a b',
    // which has to arrive as one argument.
    return QByteArray("<html><head><title>") + title + "</title></head><body><h1>" + title + "</h1>"
           "<a id='home' href='command:HOME'>Startseite</a> "
           "<a id='info' href='command:INFO'>Info</a> "
           "<a id='back' href='command:back'>Zurück</a> "
           "<a id='next' href='COMMAND:NEXT'>Vor</a> "
           "<a id='options' href='command:OPTIONS'>Optionen</a> "
           "<a id='foo' href='command:foo'>foo</a> "
           "<a id='program' href=\"tools/Record.EXE -x 'a b'\">Programm</a> "
           "<a id='document' href='docs/Handbuch.PDF'>Handbuch</a> "
           "<a id='show' href='shows/demo.nvs'>Diaschau</a> "
           "<a id='page' href='seite2.html'>Seite 2</a> "
           "<a id='close' href='command:CLOSE'>Beenden</a>"
           "</body></html>";
}

// A shell script that writes its arguments, one per line, to record.
QByteArray recorder(const QString &record)
{
    // printf repeats its format for each argument, so -x and "a b" give two lines. The text goes
    // to a .tmp file that mv then renames; a test waiting for the record to exist would otherwise
    // catch it half written.
    return "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record.toUtf8() + ".tmp' && mv '" + record.toUtf8() + ".tmp' '"
           + record.toUtf8() + "'\n";
}

void writeExecutable(const QString &path, const QByteArray &content)
{
    writeFile(path, content);
    // Set after writing, since the file has to exist before its permissions can change.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                    | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
}

QStringList recorded(const QString &record)
{
    QFile f(record);
    // A record that does not exist reads as an empty list. Skipping empty parts drops the piece
    // after the last newline, so "-x\na b\n" gives two entries; an empty argument would be dropped
    // too.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

class DiscEndToEndTest : public MenuWindowFixture {
protected:
    void SetUp() override
    {
        MenuWindowFixture::SetUp();
        oldPath_ = qgetenv("PATH");
        // The desktop's handler: a fake first on the search path.
        writeExecutable(path("bin/xdg-open"), recorder(path("records/document")));
        // The old path stays behind the fake folder because the recorder scripts still need tools
        // such as mv from it.
        qputenv("PATH", QFile::encodeName(path("bin")) + ':' + oldPath_);
        // The scripts do not create this folder, and their redirection fails without it.
        QDir().mkpath(path("records"));
    }
    void TearDown() override
    {
        // PATH belongs to the whole process: left as it is, later tests in the same run would
        // still look in this test's folder first.
        qputenv("PATH", oldPath_);
        MenuWindowFixture::TearDown();
    }

    // A player installation as its installer leaves it, registered in the
    // machine's hive; its program records how it was started.
    void installPlayer()
    {
        // folder() ends in a slash, unlike path(), so file names are appended to it directly.
        const QString install = folder("Norvika");
        for (const char *name : {"norvika.jpg", "fmod.dll", "lwf215p.dll", "lwf_jp2.dll", "Player.exe"})
            writeFile(install + name, name);
        writeExecutable(install + "Player", recorder(path("records/player")));
        // Declared before the registry object and alive to the end of the function, so both
        // registry calls run within it. A failed ASSERT here leaves only this helper; the calling
        // test goes on.
        XdgConfigFixture::Scope asMachine(machineFolder(), machineFolder());
        TRegistry seed;
        ASSERT_TRUE(seed.OpenKey(QStringLiteral("\\SOFTWARE\\Velmorin\\Norvika Quorra\\7.x"), true));
        ASSERT_TRUE(seed.WriteString(QStringLiteral("InstallDir"), install));
    }

    QByteArray oldPath_;
};

TEST_F(DiscEndToEndTest, AnExportedDiscShowsItsPagesAndItsLinksDriveTheMenu)
{
    // The authoring side: a sample project exported into an empty folder.
    installPlayer();
    const QString home = folder("program");
    QDir().mkpath(home);
    // QFile::copy creates no folders, hence the mkpath before it. It does carry the permissions
    // over, so the copy stays executable.
    ASSERT_TRUE(QFile::copy(QStringLiteral(LUMIVOX_MENU_PROGRAM), home + "Lumivox"));
    GetDirManager()->SetDir(QStringLiteral("HomeDir"), home, 0);
    QDir().mkpath(path("art"));
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(Qt::darkBlue);
    ASSERT_TRUE(icon.save(path("art/menu.png")));

    const QString disc = folder("disc");
    TMenuProject *project = lumivox::create<TMenuProject>();
    TMenuConfig *menu = project->MenuConfig();
    menu->Title = QStringLiteral("Beispiel-CD");
    menu->StartPage = QStringLiteral("index.html");
    menu->InfoPage = QStringLiteral("info.html");
    menu->Icon = path("art/menu.png");
    project->MainConfig()->DestinationFolder = disc;
    project->MainConfig()->CopyPlayer = true;
    const Ref<TErrorCounterImp> errors = make<TErrorCounterImp>();
    QuickExport exporter;
    exporter.Execute(project, errors.get());
    // Nothing below needs the project: the menu side works from what the export left on the disc.
    project->free();
    ASSERT_EQ(errors->GetCount(etCriticalError), 0);
    ASSERT_TRUE(QFileInfo(disc + "Start").isExecutable());
    ASSERT_TRUE(QFileInfo(disc + "Player/Player").isExecutable());

    // Linux desktops start "autorun.sh" at the disc's root: it starts
    // "./Start" from the disc's folder, wherever it is called from.
    const QFileInfo autorun(disc + "autorun.sh");
    ASSERT_TRUE(autorun.isFile());
    EXPECT_TRUE(autorun.isExecutable());
    {
        const QString fake = folder("fake-disc");
        QDir().mkpath(fake);
        ASSERT_TRUE(QFile::copy(disc + "autorun.sh", fake + "autorun.sh"));
        // Writes the folder it was started in. No .tmp step is needed, as the test reads the
        // record only after the process has ended.
        writeExecutable(fake + "Start", "#!/bin/sh\npwd > '" + path("records/autorun").toUtf8() + "'\n");
        QProcess run;
        // Started from records/, so the recorded folder can be fake-disc only if the script itself
        // changes to it.
        run.setWorkingDirectory(path("records"));
        run.start(fake + "autorun.sh", {});
        ASSERT_TRUE(run.waitForFinished(WebTimeout));
        EXPECT_EQ(run.exitCode(), 0);
        EXPECT_EQ(recorded(path("records/autorun")), QStringList{path("fake-disc")});
    }

    // The user's pages and files go onto the disc.
    writeFile(disc + "index.html", pageWith("Start"));
    writeFile(disc + "info.html", pageWith("Info"));
    writeFile(disc + "seite2.html", pageWith("Seite 2"));
    writeExecutable(disc + "tools/record.exe", recorder(path("records/program")));
    // Made on Windows: the pages link "Record.EXE" and "Handbuch.PDF".
    writeFile(disc + "docs/handbuch.pdf", "%PDF-1.4 sample");
    writeFile(disc + "shows/demo.nvs", "show");

    // The menu side: the window as "Start" opens it from the disc.
    open(disc);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Beispiel-CD - Velmorin Lumivox"));
    // The project named the icon by its path under art/; the export put it at the disc's root, and
    // the window has to find it there.
    EXPECT_EQ(window->IconFile(), disc + "menu.png");
    LoadRecorder loads(window->WebBrowser);
    const auto page = [&](const char *name) { return QUrl::fromLocalFile(disc + name); };
    window->show();
    ASSERT_TRUE(loads.waitFor(page("index.html")));

    const auto click = [&](const char *id) { clickElement(window->WebBrowser, QString::fromLatin1(id)); };
    click("info");
    // waitFor counts only loads completed since the previous wait, so each click needs its own.
    // The return to index.html below is therefore not satisfied by the first load of that page.
    ASSERT_TRUE(loads.waitFor(page("info.html")));
    click("back");
    ASSERT_TRUE(loads.waitFor(page("index.html")));
    // Going back has left info.html ahead in the history, which is where this link leads.
    click("next");
    ASSERT_TRUE(loads.waitFor(page("info.html")));
    click("home");
    ASSERT_TRUE(loads.waitFor(page("index.html")));

    click("options");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.isEmpty(); }, WebTimeout));
    EXPECT_EQ(messages, QStringList{"Es existieren keine Property-Sheets!"});

    click("program");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(path("records/program")); }, WebTimeout));
    EXPECT_EQ(recorded(path("records/program")), (QStringList{"-x", "a b"}));

    click("document");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(path("records/document")); }, WebTimeout));
    // The handler receives the full path in the spelling found on the disc, not the link's
    // "Handbuch.PDF".
    EXPECT_EQ(recorded(path("records/document")), QStringList{disc + "docs/handbuch.pdf"});

    click("show");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(path("records/player")); }, WebTimeout));
    EXPECT_EQ(recorded(path("records/player")), (QStringList{disc + "shows/demo.nvs", "-s"}));

    // An unknown command is no link the browser can follow: the page stays.
    click("foo");
    click("page");
    ASSERT_TRUE(loads.waitFor(page("seite2.html")));
    // The recorder keeps failed loads as well, so a command link that reached the engine and
    // completed as a failed page would show up here.
    for (const auto &load : loads.loads) EXPECT_NE(load.url.scheme(), QStringLiteral("command"));
    // The list was never cleared: its one entry is the answer to the options link above.
    EXPECT_EQ(messages.size(), 1) << "nothing failed to start";

    click("close");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, WebTimeout));
}

} // namespace
