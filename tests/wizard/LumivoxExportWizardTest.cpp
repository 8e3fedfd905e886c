/*
 * Runs the export of a menu project on real files below root() and compares the entries it
 * records, in order, with what then lies in the destination. SetUp builds a project that exports
 * without complaint, and the tests spoil or extend parts of it before calling run(), which drives
 * Execute with a recording counter and returns the entries. TestExport overrides steps of the
 * export to drop its pause, force a failure or look at the folder halfway. Message boxes are
 * caught by a hook and land in messages, so a box is something to assert and does not block the
 * run.
 */
#include "ExportFixture.h"
#include "support/FullFileSystem.h"
#include "support/WaitUntil.h"
#include "core/base/CoreStrings.h"
#include "core/services/DirManagerImp.h"
#include "core/object/Units.h"
#include "ui/shell/ImWorkingForm.h"
#include "ui/shell/ImWorkingImp.h"
#include "ui/dialogs/MessageBox.h"
#include "wizard/LumivoxExportWizard.h"
#include "project/MainConfig.h"
#include "project/MenuConfig.h"
#include "project/MenuProject.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <algorithm>
#include <atomic>
#include <functional>
#include <stdexcept>
#include <sys/stat.h>

using namespace lumivox;
using namespace lumivox::test;

namespace {

// The expected texts are spelled out here, so a changed wording in the export shows up as a failed
// comparison.
const QString NoStartPage = "Es wurde keine Start-Seite festgelegt. Dies ist zwingend erforderlich!";
const QString NoIcon = "Die Zusammenstellung besitzt kein Icon!";
const QString NoDestination = "Es wurde kein Zielverzeichnis bestimmt. Dies ist zwingend erforderlich!";
const QString NoPlayer = "Der Norvika-Player konnte in Ihrem System nicht gefunden werden!";

// The export names the folder with its trailing slash even where the project lacks one, so callers
// pass it that way: a project holding "plain" is announced with done(root() + "plain/").
QString done(const QString &folder)
{
    return QString("Wenn die Zusammenstellung alle benötigten Dateien enthält, können Sie den Inhalt des "
                   "Ordners\r\r\"%1\"\r\r nun auf eine CD oder DVD brennen.")
        .arg(folder);
}

// The length is given because the literal contains a zero byte, at which a plain conversion would
// stop: 4 letters, 3 control bytes and 6 more characters make 13.
const QByteArray IconBytes("ICON\0\x01\x02 bytes", 13);
// The script writes its working directory to a relative path, so one file proves both that the
// program ran and that it ran in the right folder.
const QByteArray MenuProgram = "#!/bin/sh\necho \"$(pwd)\" > started.txt\n";
// The expected content of each player file is its own name. The list is not in sorted order, so
// tests sort a copy before comparing it with a listing.
const QStringList PlayerFiles = {"norvika.jpg", "fmod.dll", "lwf215p.dll", "lwf_jp2.dll", "player.cfg", "Player.exe"};

// The export without its one-second pause; optionally a folder that cannot
// be emptied, or a wait of the test's own in its place.
class TestExport : public TLumivoxExportWizard {
public:
    // Called in place of the pause while Execute is still running, which lets a test hold the
    // export open at that point.
    std::function<void()> beforeFinish;
    bool refuseEmptying = false;
    // Makes the pause throw, standing in for a called routine that fails after the files are
    // written. It is checked first, so beforeFinish is then not called.
    bool failAtTheEnd = false;
    // The sync reports failure without reaching the real one; what the folder held is still
    // recorded.
    bool failSync = false;
    // What the folder held at each sync of the destination.
    std::vector<QStringList> synced;

protected:
    // Records names relative to the folder, such as "Start" and "Player/Player.exe", before
    // success or failure is decided. Hidden files are included, so a temporary file left under a
    // dotted name would show up too. The path is built by plain joining and therefore needs the
    // folder's trailing slash.
    bool SyncDestination(const QString &folder) override
    {
        QStringList names;
        for (const QString &sub : {QString(), QStringLiteral("Player/")})
            for (const QString &name : QDir(folder + sub).entryList(QDir::Files | QDir::Hidden)) names << sub + name;
        synced.push_back(names);
        return !failSync && TLumivoxExportWizard::SyncDestination(folder);
    }
    void WaitBeforeFinish() override
    {
        if (failAtTheEnd) throw std::runtime_error("kaputt");
        if (beforeFinish) beforeFinish();
    }
    bool EmptyFolder(const QString &folder) override
    {
        // With refuseEmptying set, the base method is not called, so the folder keeps its contents
        // and the export sees a failed emptying.
        return !refuseEmptying && TLumivoxExportWizard::EmptyFolder(folder);
    }
};

class Export : public PlayerFixture {
public:
    // The core units are initialised before the directory manager is registered, and TearDown
    // finalizes them after the project and the manager are released. Keep the two orders mirrored
    // when adding to either.
    void SetUp() override
    {
        PlayerFixture::SetUp();
        units_.append(coreUnits());
        units_.initialize();
        registerStreamCreators();
        dirs_ = make<TDirManager>();
        GetInterfaceFactory()->RegisterSingleton(IDirManager::iid, dirs_, thisModuleHandle());
        // Folder paths here end in a slash because file names are simply appended to them.
        home = root() + "program/";
        writeFile(home + "Lumivox", MenuProgram);
        // The export takes the menu program "Lumivox" from this directory; the case that deletes
        // the file expects an error naming exactly this path.
        dirs_->SetDir("HomeDir", home, 0);

        project = create<TMenuProject>();
        menu()->StartPage = "index.html";
        icon = root() + "art/menu.ico";
        writeFile(icon, IconBytes);
        menu()->Icon = icon;
        // The folder is not created here. Whether the export creates it is part of what the tests
        // check.
        dest = root() + "disc/";
        main()->DestinationFolder = dest;

        // Answers OK at once. The lambda captures the fixture, so TearDown has to remove the hook
        // before the fixture goes.
        SetMessageBoxHook([this](const MessageBoxRequest &r) {
            messages << r.text;
            return int(IDOK);
        });
    }
    void TearDown() override
    {
        SetMessageBoxHook({});
        FreeWorkProgress();
        freeAndNil(project);
        dirs_ = nullptr;
        units_.finalize();
        PlayerFixture::TearDown();
    }

    TMenuConfig *menu() const { return project->MenuConfig(); }
    TMainConfig *main() const { return project->MainConfig(); }

    // Creates a folder holding PlayerFiles and registers it as the installed player. Without this
    // call an export with CopyPlayer set ends with the NoPlayer error. The returned path ends in a
    // slash.
    QString installPlayer()
    {
        const QString install = makePlayer("Norvika", PlayerFiles);
        registerPlayer(quorra(), 7, install);
        return install;
    }

    // Puts a warning into the counter first to prove that Execute clears it. The recorded list
    // still has that warning at its front, while the counter's totals must not: an export with one
    // warning of its own has to give GetCount(etWarning) == 1, and 2 would mean the old one
    // survived.
    Entries run(TestExport &exporter)
    {
        RecordingCounter counter;
        counter.get()->AddError("vorher", 7, etWarning); // cleared by the export
        exporter.Execute(project, counter.get());
        // Skips the entry added above, which is not the export's.
        Entries after(counter.entries().begin() + 1, counter.entries().end());
        // The counter holds exactly what the export recorded.
        for (TErrorType kind : {etCriticalError, etWarning, etHint}) {
            const auto n = std::count_if(after.begin(), after.end(), [kind](const Entry &e) { return e.kind == kind; });
            EXPECT_EQ(counter.get()->GetCount(kind), n);
        }
        return after;
    }
    // Uses a fresh exporter with no failure switched on; pass your own to set one or to read
    // synced afterwards.
    Entries run()
    {
        TestExport exporter;
        return run(exporter);
    }

    UnitList units_;
    Ref<TDirManager> dirs_;
    // Owned by the fixture and freed in TearDown; Execute only borrows it.
    TMenuProject *project = nullptr;
    // dest repeats the project's DestinationFolder for use in expectations. A test that changes
    // one and still uses dest must change the other as well.
    QString home, icon, dest;
    QStringList messages;
};

} // namespace

// Each case spoils one export, and the recorded entries show how far it got. The first case yields
// three entries from one run, so a missing start page does not keep the icon and the destination
// from being checked; once files are being written, the first failure ends the export.
TEST_F(Export, StopsAtTheFirstStepWithACriticalError)
{
    const QString copyFailed = CoreStrings::FileCopyFailed;
    struct Case {
        // setUp runs after dest is assigned and may replace it. expected is evaluated after the
        // run, so it sees the final dest.
        const char *name;
        std::function<void(Export &)> setUp;
        std::function<Entries(Export &)> expected;
        // False for the cases that fail before the folder exists, true for those that fail while
        // files are written into it.
        bool destinationCreated;
    };
    const Case cases[] = {
        {"no start page, no icon, no destination",
         [](Export &t) {
             // Empty strings and strings of blanks or tabs both count as not set.
             t.menu()->StartPage = "";
             t.menu()->Icon = " \t";
             t.main()->DestinationFolder = " ";
         },
         [](Export &) {
             return Entries{{etCriticalError, 0, NoStartPage}, {etWarning, 0, NoIcon},
                            {etCriticalError, 201, NoDestination}};
         },
         false},
        {"a missing icon",
         [](Export &t) { t.menu()->Icon = t.root() + "art/missing.ico"; },
         [](Export &t) {
             return Entries{{etCriticalError, 101,
                             QString("Das Icon \"%1\" konnte nicht gefunden werden!").arg(t.root() + "art/missing.ico")}};
         },
         false},
        {"an icon that is a folder",
         [](Export &t) { t.menu()->Icon = t.root() + "art"; },
         [](Export &t) {
             // A folder under the icon's name is reported with the same number and text as a
             // missing file.
             return Entries{
                 {etCriticalError, 101, QString("Das Icon \"%1\" konnte nicht gefunden werden!").arg(t.root() + "art")}};
         },
         false},
        {"no installed player", [](Export &t) { t.main()->CopyPlayer = true; },
         [](Export &) { return Entries{{etCriticalError, 201, NoPlayer}}; }, false},
        {"the destination's parent is a regular file",
         [](Export &t) {
             // A regular file in the middle of the path makes creating the folder impossible
             // whatever the user's rights. dest is changed along with the project because the
             // existence check after the run uses it.
             writeFile(t.root() + "file", "x");
             t.dest = t.root() + "file/disc/";
             t.main()->DestinationFolder = t.dest;
         },
         [](Export &t) {
             return Entries{{etCriticalError, 202, QString("Das Verzeichnis \"%1\" kann nicht erstellt werden.").arg(t.dest)}};
         },
         false},
        {"a folder named autorun.inf", [](Export &t) { QDir().mkpath(t.dest + "autorun.inf"); },
         [](Export &t) {
             // A folder occupying the file's name makes the write fail, and by then the
             // destination itself exists.
             return Entries{
                 {etCriticalError, 102, QString("Die Datei \"%1\" kann nicht erstellt werden.").arg(t.dest + "autorun.inf")}};
         },
         true},
        {"a folder named autorun.sh", [](Export &t) { QDir().mkpath(t.dest + "autorun.sh"); },
         [](Export &t) {
             return Entries{
                 {etCriticalError, 102, QString("Die Datei \"%1\" kann nicht erstellt werden.").arg(t.dest + "autorun.sh")}};
         },
         true},
        {"no menu program in the program folder", [](Export &t) { QFile::remove(t.home + "Lumivox"); },
         [copyFailed](Export &t) { return Entries{{etCriticalError, 108, copyFailed.arg(t.home + "Lumivox", t.dest)}}; },
         true},
        {"a folder named Start", [](Export &t) { QDir().mkpath(t.dest + "Start"); },
         [](Export &t) {
             // The menu program is copied under its own name and renamed last. A folder in the way
             // shows up as a failed rename, number 113, whereas a protected old file gives a
             // failed deletion, number 112.
             return Entries{
                 {etCriticalError, 113, QString("Die Datei \"%1\" kann nicht umbenannt werden.").arg(t.dest + "Lumivox")}};
         },
         true},
        {"a write-protected old Start",
         [](Export &t) { writeFile(t.dest + "Start", "old", QFile::ReadOwner | QFile::ExeOwner); },
         [](Export &t) {
             // The folder would allow the deletion, so it is the old file's own write protection
             // that stops the export here.
             return Entries{
                 {etCriticalError, 112, QString("Die Datei \"%1\" kann nicht gelöscht werden.").arg(t.dest + "Start")}};
         },
         true},
    };
    // Numbers the destinations from 1, so "disc9" belongs to the folder named Start and "disc10"
    // to the write-protected Start. The checks after the loop rely on this; a case inserted
    // earlier shifts them.
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before setUp, since several cases plant files or folders in the new
        // destination.
        dest = root() + QString("disc%1/").arg(++round);
        main()->DestinationFolder = dest;
        c.setUp(*this);
        EXPECT_EQ(run(), c.expected(*this));
        EXPECT_EQ(QFileInfo::exists(dest), c.destinationCreated);
        // Failures reach the user through the counter; the export opens no box of its own for
        // them.
        EXPECT_TRUE(messages.isEmpty());
        // Restore the project for the next case.
        menu()->StartPage = "index.html";
        menu()->Icon = icon;
        main()->CopyPlayer = false;
        // One case deletes the program, and the later cases need it to get as far as the rename.
        writeFile(home + "Lumivox", MenuProgram);
    }
    // The partial exports stay as they are: the menu program keeps its name.
    EXPECT_TRUE(QFileInfo::exists(root() + "disc9/Lumivox"));
    EXPECT_TRUE(QFileInfo::exists(root() + "disc10/Lumivox"));
    EXPECT_EQ(readFile(root() + "disc10/Start"), "old");
}

// The single entry and the untouched old.dll show that no player file is copied into a folder that
// could not be emptied first.
TEST_F(Export, APlayerFolderThatCannotBeEmptied)
{
    installPlayer();
    main()->CopyPlayer = true;
    writeFile(dest + "Player/old.dll", "old");
    TestExport exporter;
    exporter.refuseEmptying = true;
    EXPECT_EQ(run(exporter),
              Entries({{etCriticalError, 204,
                        QString("Das Verzeichnis \"%1\" kann nicht gelöscht werden.").arg(dest + "Player/")}}));
    EXPECT_EQ(listing(dest + "Player"), QStringList({"old.dll"}));
}

// A warning does not stop the export: it runs to the final hint, and the folder simply lacks a
// menu.ico.
TEST_F(Export, ABlankIconIsOnlyAWarning)
{
    menu()->Icon = "  ";
    EXPECT_EQ(run(), Entries({{etWarning, 0, NoIcon}, {etHint, -1, done(dest)}}));
    EXPECT_EQ(listing(dest), QStringList({"Start", "autorun.inf", "autorun.sh"}));
}

TEST_F(Export, ACompleteExport)
{
    const QString install = installPlayer();
    // Lies in the install folder without being on the player's file list, so it must not turn up
    // on the disc.
    writeFile(install + "readme.txt", "not a player file");
    main()->CopyPlayer = true;
    // Three levels are missing at once, so the export has to create the whole path and not just
    // its last folder.
    dest = root() + "new/deep/disc/";
    main()->DestinationFolder = dest;

    EXPECT_EQ(run(), Entries({{etHint, -1, done(dest)}}));
    EXPECT_EQ(listing(dest), QStringList({"Player/", "Start", "autorun.inf", "autorun.sh", "menu.ico"}));
    EXPECT_EQ(readFile(dest + "menu.ico"), readFile(icon));
    EXPECT_EQ(readFile(dest + "Start"), MenuProgram);
    // rwxr-xr-x (owner, group, others).
    EXPECT_EQ(QFileInfo(dest + "Start").permissions() & 0x7077, QFile::Permissions(0x7055));
    // The rename to "Start" applies to the copy; the program folder keeps its original.
    EXPECT_EQ(readFile(home + "Lumivox"), MenuProgram);
    QStringList players = PlayerFiles;
    players.sort();
    EXPECT_EQ(listing(dest + "Player"), players);
    for (const QString &f : PlayerFiles) EXPECT_EQ(readFile(dest + "Player/" + f), f.toUtf8()) << f.toStdString();

    const QByteArray inf = readFile(dest + "autorun.inf");
    EXPECT_TRUE(inf.contains("open=Start")) << inf.toStdString();
    // The icon is given by file name alone, so the entry still holds once the folder's contents
    // are on a disc.
    EXPECT_TRUE(inf.contains("icon=menu.ico")) << inf.toStdString();
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Export, TheWrittenFilesAreMadeDurableOnceAfterTheLastCopy)
{
    const QString install = installPlayer();
    // Larger than any copy buffer, so that a copy in pieces would show.
    QByteArray big(3 * 1024 * 1024 + 17, Qt::Uninitialized);
    // The product alone repeats every 256 bytes. Mixing in the index shifted by 9 changes the
    // pattern every 512, so neighbouring blocks differ and a misplaced piece is noticed.
    for (qsizetype i = 0; i < big.size(); ++i) big[i] = char((i * 131) ^ (i >> 9));
    writeFile(install + "Player.exe", big);
    main()->CopyPlayer = true;
    TestExport exporter;
    EXPECT_EQ(run(exporter), Entries({{etHint, -1, done(dest)}}));
    // An assertion that ends the test, because synced[0] is read below.
    ASSERT_EQ(exporter.synced.size(), 1u);
    // "Start" is expected and "Lumivox" is not, so the sync has to come after the rename as well
    // as after the copies.
    QStringList expected = {"Start", "autorun.inf", "autorun.sh", "menu.ico"};
    for (const QString &f : PlayerFiles) expected << "Player/" + f;
    // Both lists are sorted because the recorded names come folder by folder, with the player's
    // files at the end.
    expected.sort();
    QStringList seen = exporter.synced[0];
    seen.sort();
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(readFile(dest + "Player/Player.exe"), big);
}

TEST_F(Export, AFailedSyncIsACriticalErrorAndTheExportIsNotAnnounced)
{
    TestExport exporter;
    exporter.failSync = true;
    const QString text = QString("Die Dateien in \"%1\" konnten nicht vollständig auf den Datenträger geschrieben "
                                 "werden.").arg(dest);
    // The sync error is the sole entry: the final hint must not follow it although the files are
    // in place.
    EXPECT_EQ(run(exporter), Entries({{etCriticalError, 108, text}}));
    EXPECT_EQ(exporter.synced.size(), 1u);
    // An export that stops early still syncs what it wrote; one that never
    // made the folder has nothing to sync.
    menu()->StartPage.clear();
    main()->DestinationFolder = root() + "never/";
    TestExport early;
    EXPECT_EQ(run(early), Entries({{etCriticalError, 0, NoStartPage}}));
    // The missing start page ends this export before "never/" is created, so SyncDestination is
    // not reached.
    EXPECT_TRUE(early.synced.empty());
}

TEST_F(Export, ASecondExportUpdatesTheFirst)
{
    installPlayer();
    main()->CopyPlayer = true;
    // Ends the test on failure, as the second run would otherwise not be an update of anything.
    ASSERT_EQ(run(), Entries({{etHint, -1, done(dest)}}));

    // The user edits "autorun.inf" by hand and leaves things in "Player/".
    QFile inf(dest + "autorun.inf");
    ASSERT_TRUE(inf.open(QIODevice::Append));
    inf.write("ShowCloseButton=0\r\n");
    inf.close();
    // Both stray files are read-only and one lies in a subfolder, so emptying "Player/" has to
    // cope with protected files and with depth.
    writeFile(dest + "Player/stray.txt", "stray", QFile::ReadOwner);
    writeFile(dest + "Player/sub/deep.txt", "deep", QFile::ReadOwner);
    menu()->Title = "Zweite Fassung";

    EXPECT_EQ(run(), Entries({{etHint, -1, done(dest)}}));
    const QByteArray text = readFile(dest + "autorun.inf");
    // The hand-written key survives next to the new title, which shows that an existing
    // autorun.inf is merged and not replaced by a fresh one.
    EXPECT_TRUE(text.contains("ShowCloseButton=0")) << text.toStdString();
    EXPECT_TRUE(text.contains("Title=Zweite Fassung")) << text.toStdString();
    EXPECT_EQ(listing(dest), QStringList({"Player/", "Start", "autorun.inf", "autorun.sh", "menu.ico"}));
    QStringList players = PlayerFiles;
    players.sort();
    EXPECT_EQ(listing(dest + "Player"), players);
}

// A second export into a disc folder whose file system is full reports the
// file it could not write and leaves the first export's files whole.
TEST_F(Export, ASecondExportOntoAFullDiskKeepsTheFirst)
{
    FullFileSystem fs;
    LUMIVOX_REQUIRE_MOUNT(fs);
    dest = fs.path() + "/disc/";
    main()->DestinationFolder = dest;
    // The first export runs while there is still room; the disk is filled only after its files
    // have been read for comparison.
    ASSERT_EQ(run(), Entries({{etHint, -1, done(dest)}}));
    const QStringList files = {"Start", "autorun.inf", "autorun.sh", "menu.ico"};
    std::vector<QByteArray> before;
    for (const QString &f : files) before.push_back(readFile(dest + f));
    ASSERT_TRUE(fs.fill());

    // Gives autorun.inf new content, so the second export has something to write that differs from
    // the first.
    menu()->Title = "Zweite Fassung";
    const QString inf = dest + "autorun.inf";
    // autorun.inf is where the full disk is first noticed, and the error ends the export before
    // the program and the icon are touched.
    EXPECT_EQ(run(), Entries({{etCriticalError, 102, QString("Die Datei \"%1\" kann nicht erstellt werden.").arg(inf)}}));
    for (qsizetype i = 0; i < files.size(); ++i)
        EXPECT_EQ(readFile(dest + files[i]), before[std::size_t(i)]) << files[i].toStdString();
    EXPECT_EQ(listing(dest), files);
}

// Links that another user planted in a shared disc folder lead nowhere:
// every file the export writes there replaces the link, nothing is read or
// written through it, and the files behind the links keep bytes and modes.
TEST_F(Export, LinksPlantedInTheDiscFolderAreReplacedNotWrittenThrough)
{
    // name is a file the export writes in the disc folder, victim the file behind the link.
    // "Lumivox" is among them because the program is copied under that name before it becomes
    // "Start".
    struct Planted {
        const char *name;
        const char *victim;
        QByteArray bytes;
        mode_t mode;
    };
    const Planted planted[] = {
        {"autorun.inf", "notes.txt", "[Notizen]\nGeheim=1\n", 0644},
        {"autorun.sh", "tool.sh", "#!/bin/sh\necho tool\n", 0700},
        // Read-only: a copy that fails is tried again once made writable.
        {"menu.ico", "picture.ico", "the victim's picture", 0444},
        {"Lumivox", "program", "the victim's program", 0500},
        {"Start", "start", "the victim's start", 0400},
    };
    const QString victims = root() + "home/";
    ASSERT_TRUE(QDir().mkpath(dest));
    // Writable for everyone with the sticky bit set, as shared temporary folders usually are,
    // which is how another user could place links there.
    ASSERT_EQ(::chmod(QFile::encodeName(dest).constData(), 01777), 0);
    for (const Planted &p : planted) {
        writeFile(victims + p.victim, p.bytes);
        // Follows the write because several of these modes would not allow the file to be written
        // afterwards.
        ASSERT_EQ(::chmod(QFile::encodeName(victims + p.victim).constData(), p.mode), 0);
        ASSERT_TRUE(QFile::link(victims + p.victim, dest + p.name));
    }

    EXPECT_EQ(run(), Entries({{etHint, -1, done(dest)}}));
    for (const Planted &p : planted) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(readFile(victims + p.victim), p.bytes);
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(victims + p.victim).constData(), &st), 0);
        // The mask keeps the permission bits with setuid, setgid and sticky, and drops the file
        // type that st_mode also carries.
        EXPECT_EQ(st.st_mode & 07777, p.mode);
    }
    EXPECT_EQ(listing(dest), QStringList({"Start", "autorun.inf", "autorun.sh", "menu.ico"}));
    for (const QString &f : listing(dest)) {
        struct stat st {};
        // lstat does not follow links, so a regular file here proves that the link itself was
        // replaced; stat would report the file behind it.
        ASSERT_EQ(::lstat(QFile::encodeName(dest + f).constData(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode)) << f.toStdString();
    }
    const QByteArray inf = readFile(dest + "autorun.inf");
    EXPECT_TRUE(inf.contains("open=Start")) << inf.toStdString();
    // Since an existing autorun.inf is merged, reading it through the link would carry the
    // victim's keys onto the disc.
    EXPECT_FALSE(inf.contains("Geheim")) << "read through the link: " << inf.toStdString();
    EXPECT_TRUE(readFile(dest + "autorun.sh").startsWith("#!/bin/sh\n# Started by"));
    EXPECT_TRUE(QFileInfo(dest + "autorun.sh").isExecutable());
    EXPECT_EQ(readFile(dest + "menu.ico"), IconBytes);
    EXPECT_EQ(readFile(dest + "Start"), MenuProgram);
}

TEST_F(Export, MendedCases)
{
    {
        SCOPED_TRACE("the icon already lies in the destination");
        // Source and target of the icon are now the same file; a copy that opened its target for
        // writing first would empty it.
        main()->DestinationFolder = root() + "art/";
        EXPECT_EQ(run(), Entries({{etHint, -1, done(root() + "art/")}}));
        EXPECT_EQ(readFile(icon), IconBytes);
    }
    {
        SCOPED_TRACE("the destination is the program folder");
        // Here the copied program is the original itself, so merely renaming it to "Start" would
        // take it out of the program folder. Both names must exist afterwards.
        main()->DestinationFolder = home;
        EXPECT_EQ(run(), Entries({{etHint, -1, done(home)}}));
        EXPECT_EQ(readFile(home + "Lumivox"), MenuProgram);
        EXPECT_EQ(readFile(home + "Start"), MenuProgram);
        EXPECT_TRUE(QFileInfo(home + "Start").isExecutable());
        // And once more, over the first.
        EXPECT_EQ(run(), Entries({{etHint, -1, done(home)}}));
        EXPECT_EQ(readFile(home + "Lumivox"), MenuProgram);
    }
    {
        SCOPED_TRACE("a destination without trailing delimiter");
        installPlayer();
        main()->CopyPlayer = true;
        main()->DestinationFolder = root() + "plain";
        EXPECT_EQ(run(), Entries({{etHint, -1, done(root() + "plain/")}}));
        EXPECT_TRUE(QFileInfo(root() + "plain/Player/Player.exe").isFile());
        // These are the names that joining "plain" and a file name without a slash would produce.
        EXPECT_FALSE(QFileInfo::exists(root() + "plainPlayer"));
        EXPECT_FALSE(QFileInfo::exists(root() + "plainautorun.inf"));
    }
}

TEST_F(Export, StartsTheFinishedMenuInItsFolder)
{
    main()->StartAfterExport = true;
    menu()->Icon = "";
    EXPECT_EQ(run(), Entries({{etWarning, 0, NoIcon}, {etHint, -1, done(dest)}}));
    // The program runs on its own after Execute returns, and the shell creates the file before it
    // writes the line. Waiting for the line end avoids reading an empty file.
    waitUntil([&] { return readFile(dest + "started.txt").endsWith('\n'); });
    // pwd prints no trailing slash, so "disc/" is expected as "disc".
    EXPECT_EQ(readFile(dest + "started.txt"), (root() + "disc\n").toUtf8());
    EXPECT_TRUE(messages.isEmpty());

    {
        SCOPED_TRACE("a menu program that does not run");
        // Executable text without an interpreter line is refused by the system with ENOEXEC.
        writeFile(home + "Lumivox", "no program");
        EXPECT_EQ(run(), Entries({{etWarning, 0, NoIcon}, {etHint, -1, done(dest)}}));
        // The export itself still counts as finished, so the failed start is shown in a box and
        // does not appear among the entries.
        EXPECT_EQ(messages, QStringList({dest + "Start\r\n\r\n" + QString::fromLocal8Bit(std::strerror(ENOEXEC))}));
    }
    {
        SCOPED_TRACE("no start after a critical error");
        // The box from the block above is still in the list.
        messages.clear();
        menu()->StartPage = "";
        EXPECT_EQ(run(), Entries({{etCriticalError, 0, NoStartPage}, {etWarning, 0, NoIcon}}));
        EXPECT_TRUE(messages.isEmpty());
    }
}

TEST_F(Export, AFailureOfACalledRoutineIsNeverReportedAsFinished)
{
    main()->StartAfterExport = true;
    menu()->Icon = "";
    TestExport exporter;
    exporter.failAtTheEnd = true;
    // Uses its own counter and not run(), because the exception would leave run() before it could
    // return the entries.
    RecordingCounter counter;
    EXPECT_THROW(exporter.Execute(project, counter.get()), std::runtime_error);
    // What was recorded reaches the caller; no final hint, no start.
    EXPECT_EQ(counter.entries(), Entries({{etWarning, 0, NoIcon}}));
    // Gives a wrongly started program time to write its file; checking at once would pass even if
    // it had been started.
    QThread::msleep(200);
    EXPECT_FALSE(QFileInfo::exists(dest + "started.txt"));
    // The failure comes after the rename, so the finished program is already in place.
    EXPECT_TRUE(QFileInfo(dest + "Start").isExecutable());
    // The busy window must be gone even though an exception ended Execute; the cast gives null for
    // widgets of other types.
    for (QWidget *w : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<TImWorkingForm *>(w), nullptr);
}

// The probe timer fires from the event loop, so it sees the window only if events are handled
// while Execute is running.
TEST_F(Export, TheBusyWindowShowsAndKeepsMovingDuringTheExport)
{
    dirs_->SetDir("DataDir", QStringLiteral(LUMIVOX_TEST_DATA "/ui/"), 0);
    QStringList captions;
    // -1 means the window has not been seen yet; a count of 0 would be a valid first reading.
    int firstFrames = -1;
    std::atomic<int> moved{0};
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *form = qobject_cast<TImWorkingForm *>(w);
            if (!form || !form->isVisible()) continue;
            if (!captions.contains(form->CaptionText())) captions << form->CaptionText();
            // The first reading is the base for moved: a window first seen at 3 frames and now at
            // 7 has moved by 4.
            if (firstFrames < 0) firstFrames = form->Animator()->PaintedFrames();
            moved = form->Animator()->PaintedFrames() - firstFrames;
        }
    });
    probe.start(20);
    // The export's last step lasts until the window has moved on four frames.
    TestExport exporter;
    exporter.beforeFinish = [&] { waitUntil([&] { return moved >= 4; }); };
    EXPECT_EQ(run(exporter), Entries({{etHint, -1, done(dest)}}));
    probe.stop();

    // Repeated sightings add nothing to the list, so a single entry means the caption stayed the
    // same throughout.
    EXPECT_EQ(captions, QStringList({"Erstelle Menü-Struktur"}));
    EXPECT_GE(moved.load(), 4);
    for (QWidget *w : QApplication::topLevelWidgets()) EXPECT_EQ(qobject_cast<TImWorkingForm *>(w), nullptr);
}
