/*
 * Checks how an installed player is found through the registry and how its files reach a disc
 * folder. A test builds an installation below the fixture's root, registers it under one of three
 * prefixes and runs the lookup or the copy. The copy relies on the lookup, so the registration has
 * to come first; the opening block of Failures leaves it out on purpose. Results are read from the
 * folder's listing and from a RecordingCounter, which gathers the errors.
 */
#include "ExportFixture.h"
#include "core/base/CoreStrings.h"
#include "wizard/LumivoxExportWizard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace lumivox;
using namespace lumivox::test;

namespace {

const QStringList FullPlayer = {"norvika.jpg", "fmod.dll",   "fmodex.dll", "lwf215p.dll",
                                "lwf_jp2.dll", "CalibrationTable2.txt",    "CalibrationTable8.txt",
                                "player.cfg",  "Player.exe", "readme.txt"};

class PlayerFiles : public PlayerFixture {};

} // namespace

TEST_F(PlayerFiles, FindPlayerFolderTriesVersionsThenPrefixes)
{
    // A null dir makes the key without an InstallDir value, while "" writes an empty one; the
    // lookup has to treat both alike.
    struct Reg { QString prefix; int version; QString dir; };
    struct Case { const char *name; std::vector<Reg> regs; QString expected; };
    // Together the rows fix the search order: higher versions first, and within a version quorra,
    // vessa, norvika. The first key found decides its version, even with an empty folder. In the
    // fifth row quorra 7 is empty, so vessa 7 is passed over and norvika 6 gives "/opt/n6/", with
    // a closing slash that the registered folder lacks.
    const Case cases[] = {
        {"nothing registered", {}, ""},
        {"6.x of the second prefix only", {{vessa(), 6, "/opt/vessa6"}}, "/opt/vessa6/"},
        {"the first prefix wins within a version",
         {{norvika(), 7, "/opt/n7/"}, {quorra(), 7, "/opt/q7"}}, "/opt/q7/"},
        {"a higher version wins over the first prefix",
         {{quorra(), 5, "/opt/q5"}, {norvika(), 6, "/opt/n6"}}, "/opt/n6/"},
        {"an empty folder ends its version, not the next lower",
         {{quorra(), 7, ""}, {vessa(), 7, "/opt/v7"}, {norvika(), 6, "/opt/n6"}}, "/opt/n6/"},
        {"a key without the value counts as empty",
         {{vessa(), 6, QString()}, {norvika(), 6, "/opt/n6"}, {quorra(), 5, "/opt/q5"}}, "/opt/q5/"},
    };
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh machine hive per case.
        const QString machine = root() + QStringLiteral("m%1").arg(++round);
        XdgConfigFixture::Scope scope(userFolder(), machine);
        for (const Reg &r : c.regs) {
            // With the machine folder in both places, the seeded keys land in the hive that the
            // lookup reads as the machine's. This scope ends with each pass, so the lookup runs
            // under the outer one.
            XdgConfigFixture::Scope asMachine(machine, machine);
            TRegistry seed;
            ASSERT_TRUE(seed.OpenKey(r.prefix + QStringLiteral("\\%1.x").arg(r.version), true));
            if (!r.dir.isNull()) {
                ASSERT_TRUE(seed.WriteString(QStringLiteral("InstallDir"), r.dir));
            }
        }
        EXPECT_EQ(FindPlayerFolder(), c.expected);
    }
}

TEST_F(PlayerFiles, ReplacesTheFolderByTheInstalledFiles)
{
    const QString install = makePlayer("Norvika Vessa", FullPlayer);
    writeFile(install + "Player", "#!/bin/sh\n", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    registerPlayer(vessa(), 6, install);

    // An old "Player" folder with read-only files and a sub-folder.
    const QString playerDir = root() + "disc/Player/";
    // Write protection on the old files must not stop the emptying: neither old.dll nor sub may
    // show in the listing below.
    writeFile(playerDir + "old.dll", "old", QFile::ReadOwner);
    writeFile(playerDir + "sub/deep.txt", "deep", QFile::ReadOwner);

    RecordingCounter counter;
    CopyPlayerFiles(playerDir, counter.get());
    EXPECT_EQ(counter.entries(), Entries{});
    EXPECT_EQ(listing(playerDir), QStringList({"CalibrationTable2.txt", "CalibrationTable8.txt", "Player",
                                               "Player.exe", "fmod.dll", "lwf215p.dll", "lwf_jp2.dll",
                                               "norvika.jpg", "player.cfg"}));
    EXPECT_EQ(readFile(playerDir + "Player.exe"), "Player.exe");
    EXPECT_TRUE(QFileInfo(playerDir + "Player").isExecutable());
}

// Without fmod.dll the copy takes fmodex.dll instead. Names match in any case and keep their
// spelling on disk. The tables and player.cfg are absent without an error, so they are optional.
TEST_F(PlayerFiles, FmodExInsteadOfFmodAndNamesInAnyCase)
{
    const QString install = makePlayer("p", {"NORVIKA.JPG", "fmodex.dll", "LWF215P.dll", "lwf_jp2.dll", "player.exe"});
    registerPlayer(norvika(), 5, install);
    const QString playerDir = root() + "disc/Player/";
    QDir().mkpath(root() + "disc");

    RecordingCounter counter;
    CopyPlayerFiles(playerDir, counter.get());
    EXPECT_EQ(counter.entries(), Entries{});
    EXPECT_EQ(listing(playerDir),
              QStringList({"LWF215P.dll", "NORVIKA.JPG", "fmodex.dll", "lwf_jp2.dll", "player.exe"}));
}

// One missing required file gives one critical error, yet the four files that exist are still
// copied and stay.
TEST_F(PlayerFiles, AMissingRequiredFileFailsItsCopy)
{
    const QString install = makePlayer("p", {"norvika.jpg", "fmod.dll", "lwf215p.dll", "lwf_jp2.dll"});
    registerPlayer(quorra(), 7, install);
    const QString playerDir = root() + "Player/";

    RecordingCounter counter;
    CopyPlayerFiles(playerDir, counter.get());
    const QString copyFailed = CoreStrings::FileCopyFailed;
    EXPECT_EQ(counter.entries(), Entries({{etCriticalError, 108, copyFailed.arg(install + "Player.exe", playerDir)}}));
    EXPECT_EQ(listing(playerDir), QStringList({"fmod.dll", "lwf215p.dll", "lwf_jp2.dll", "norvika.jpg"}));
}

TEST_F(PlayerFiles, Failures)
{
    const QString install = makePlayer("p", FullPlayer);
    const QString noPlayer = "Der Norvika-Player konnte in Ihrem System nicht gefunden werden!";

    {
        SCOPED_TRACE("no player installed");
        RecordingCounter counter;
        CopyPlayerFiles(root() + "a/Player/", counter.get());
        EXPECT_EQ(counter.entries(), Entries({{etCriticalError, 201, noPlayer}}));
        EXPECT_FALSE(QFileInfo::exists(root() + "a/Player"));
    }
    registerPlayer(quorra(), 7, install);
    {
        SCOPED_TRACE("the folder cannot be emptied");
        const QString playerDir = root() + "b/Player/";
        writeFile(playerDir + "x", "x");
        RecordingCounter counter;
        // The third argument stands in for the removal; returning false plays a failed one, which
        // file permissions could not bring about for root.
        CopyPlayerFiles(playerDir, counter.get(), [](const QString &) { return false; });
        EXPECT_EQ(counter.entries(),
                  Entries({{etCriticalError, 204,
                            QString("Das Verzeichnis \"%1\" kann nicht gelöscht werden.").arg(playerDir)}}));
        EXPECT_EQ(listing(playerDir), QStringList({"x"}));
    }
    {
        SCOPED_TRACE("the parent is a regular file");
        writeFile(root() + "c", "file");
        const QString playerDir = root() + "c/Player/";
        RecordingCounter counter;
        CopyPlayerFiles(playerDir, counter.get());
        EXPECT_EQ(counter.entries(),
                  Entries({{etCriticalError, 202,
                            QString("Das Verzeichnis \"%1\" kann nicht erstellt werden.").arg(playerDir)}}));
    }
    {
        SCOPED_TRACE("an earlier critical error stops before the copy");
        const QString playerDir = root() + "d/Player/";
        RecordingCounter counter;
        // The player is registered by now, so the missing folder can be put down to this earlier
        // error alone.
        counter.get()->AddError("früher", 1, etCriticalError);
        CopyPlayerFiles(playerDir, counter.get());
        EXPECT_EQ(counter.entries().size(), 1u);
        EXPECT_FALSE(QFileInfo::exists(playerDir));
    }
}

TEST_F(PlayerFiles, NeverEmptiesAFolderOutsideTheDestination)
{
    const QString install = makePlayer("p", FullPlayer);
    registerPlayer(vessa(), 7, install);
    QDir().mkpath(root() + "disc");

    {
        SCOPED_TRACE("a link to another folder is replaced, its target kept");
        writeFile(root() + "elsewhere/keep.txt", "keep");
        ASSERT_TRUE(QFile::link(root() + "elsewhere", root() + "disc/Player"));
        RecordingCounter counter;
        // The closing slash makes the system follow the link, so emptying by this path would
        // delete keep.txt. The checks below leave the slash out to see the link itself.
        CopyPlayerFiles(root() + "disc/Player/", counter.get());
        EXPECT_EQ(counter.entries(), Entries{});
        EXPECT_EQ(readFile(root() + "elsewhere/keep.txt"), "keep");
        EXPECT_FALSE(QFileInfo(root() + "disc/Player").isSymLink());
        EXPECT_EQ(readFile(root() + "disc/Player/Player.exe"), "Player.exe");
    }
    {
        SCOPED_TRACE("the installation itself is the player folder");
        RecordingCounter counter;
        // Source and target are one folder here; emptying it would destroy the very files to be
        // copied, so all ten must remain.
        CopyPlayerFiles(install, counter.get());
        EXPECT_EQ(counter.entries(), Entries{});
        EXPECT_EQ(listing(install).size(), FullPlayer.size());
        EXPECT_EQ(readFile(install + "readme.txt"), "readme.txt");
    }
}
