#include "platform/Registry.h"

#include "support/TestSupport.h"
#include "support/WaitUntil.h"
#include "support/XdgConfigFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <fstream>
#include <spawn.h>
#include <sqlite3.h>
#include <thread>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

using namespace lumivox;
using lumivox::test::XdgConfigFixture;

namespace {

const QString Key = QStringLiteral("\\Software\\Velmorin\\Lumivox\\2.x\\");

// Whether the thread is asleep, waiting for something ("S" in its stat).
bool threadAsleep(pid_t tid)
{
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    const std::string line((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t end = line.rfind(") ");
    return end != std::string::npos && end + 2 < line.size() && line[end + 2] == 'S';
}

} // namespace

TEST(RegistryHiveFile, FollowsTheXdgFolders)
{
    XdgConfigFixture::Scope scope(QStringLiteral("/x/home"), QStringLiteral("/x/sys1:/x/sys2"));
    EXPECT_EQ(registryHiveFile(HKEY_CURRENT_USER), QStringLiteral("/x/home/Velmorin/registry.db"));
    EXPECT_EQ(registryHiveFile(HKEY_LOCAL_MACHINE), QStringLiteral("/x/sys1/Velmorin/registry.db"));
    // Relative or empty entries do not count.
    XdgConfigFixture::Scope defaults(QStringLiteral("relative"), QString());
    EXPECT_EQ(registryHiveFile(HKEY_LOCAL_MACHINE), QStringLiteral("/etc/xdg/Velmorin/registry.db"));
    EXPECT_TRUE(registryHiveFile(HKEY_CURRENT_USER).endsWith(QStringLiteral("/.config/Velmorin/registry.db")));
}

class Registry : public XdgConfigFixture {};

TEST_F(Registry, EveryValueTypeRoundTrips)
{
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(Key, true));
        EXPECT_EQ(reg.CurrentPath(), QStringLiteral("Software\\Velmorin\\Lumivox\\2.x"));
        EXPECT_TRUE(reg.WriteString(QStringLiteral("Text"), QStringLiteral("Grüße")));
        EXPECT_TRUE(reg.WriteString(QStringLiteral("Empty"), QString()));
        EXPECT_TRUE(reg.WriteExpandString(QStringLiteral("Expand"), QStringLiteral("%HOME%/x")));
        EXPECT_TRUE(reg.WriteInteger(QStringLiteral("Dword"), -2));
        EXPECT_TRUE(reg.WriteInt64(QStringLiteral("Qword"), std::int64_t(1) << 40));
        EXPECT_TRUE(reg.WriteBinaryData(QStringLiteral("Bytes"), QByteArray("\x00\x01\xFF", 3)));
        EXPECT_TRUE(reg.WriteBinaryData(QStringLiteral("NoBytes"), QByteArray()));
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(Key));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Text")), QStringLiteral("Grüße"));
    EXPECT_EQ(reg.GetDataType(QStringLiteral("Text")), REG_SZ);
    EXPECT_EQ(reg.GetDataSize(QStringLiteral("Text")), 12);
    EXPECT_TRUE(reg.ValueExists(QStringLiteral("Empty")));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Empty"), QStringLiteral("dflt")), QString());
    EXPECT_EQ(reg.ReadString(QStringLiteral("Expand")), QStringLiteral("%HOME%/x"));
    EXPECT_EQ(reg.GetDataType(QStringLiteral("Expand")), REG_EXPAND_SZ);
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Dword")), -2);
    EXPECT_EQ(reg.GetDataType(QStringLiteral("Dword")), REG_DWORD);
    EXPECT_EQ(reg.ReadInt64(QStringLiteral("Qword")), std::int64_t(1) << 40);
    EXPECT_EQ(reg.GetDataType(QStringLiteral("Qword")), REG_QWORD);
    QByteArray bytes;
    EXPECT_TRUE(reg.ReadBinaryData(QStringLiteral("Bytes"), bytes));
    EXPECT_EQ(bytes, QByteArray("\x00\x01\xFF", 3));
    EXPECT_EQ(reg.GetDataSize(QStringLiteral("Bytes")), 3);
    EXPECT_TRUE(reg.ReadBinaryData(QStringLiteral("NoBytes"), bytes));
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_EQ(reg.GetDataType(QStringLiteral("NoBytes")), REG_BINARY);
    EXPECT_EQ(reg.GetValueNames(),
              QStringList({"Text", "Empty", "Expand", "Dword", "Qword", "Bytes", "NoBytes"}));
    // A read-only key refuses writes.
    EXPECT_FALSE(reg.WriteInteger(QStringLiteral("Dword"), 1));
    EXPECT_FALSE(reg.DeleteValue(QStringLiteral("Dword")));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Dword")), -2);
}

TEST_F(Registry, NamesCompareWithoutCase)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Velmorin"), true));
    EXPECT_TRUE(reg.WriteString(QStringLiteral("Language"), QStringLiteral("DE")));
    EXPECT_TRUE(reg.WriteString(QStringLiteral("LANGUAGE"), QStringLiteral("EN")));
    EXPECT_EQ(reg.GetValueNames(), QStringList({"Language"}));

    TRegistry other;
    ASSERT_TRUE(other.OpenKey(QStringLiteral("\\SOFTWARE\\velmorin"), false));
    EXPECT_EQ(other.ReadString(QStringLiteral("language")), QStringLiteral("EN"));
    EXPECT_TRUE(other.OpenKey(QStringLiteral("\\software\\VELMORIN\\Sub"), true));
    ASSERT_TRUE(other.OpenKey(QStringLiteral("\\Software"), false));
    EXPECT_EQ(other.GetKeyNames(), QStringList({"Velmorin"}));
    EXPECT_TRUE(other.KeyExists(QStringLiteral("VELMORIN\\SUB")));
}

TEST_F(Registry, WrongTypeReadsAsTheDefault)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(Key, true));
    reg.WriteString(QStringLiteral("S"), QStringLiteral("12"));
    reg.WriteInteger(QStringLiteral("D"), 12);
    reg.WriteInt64(QStringLiteral("Q"), 12);
    reg.WriteBinaryData(QStringLiteral("B"), QByteArray("12"));
    for (const char *name : {"S", "Q", "B", "Missing"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(reg.ReadInteger(QString::fromLatin1(name), 77), 77);
    }
    for (const char *name : {"D", "Q", "B", "Missing"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(reg.ReadString(QString::fromLatin1(name), QStringLiteral("dflt")), QStringLiteral("dflt"));
    }
    for (const char *name : {"S", "D", "B", "Missing"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(reg.ReadInt64(QString::fromLatin1(name), 77), 77);
    }
    for (const char *name : {"S", "D", "Q", "Missing"}) {
        SCOPED_TRACE(name);
        QByteArray data("stale");
        EXPECT_FALSE(reg.ReadBinaryData(QString::fromLatin1(name), data));
        EXPECT_TRUE(data.isEmpty());
    }
    EXPECT_EQ(reg.GetDataType(QStringLiteral("Missing")), REG_NONE);
    EXPECT_EQ(reg.GetDataSize(QStringLiteral("Missing")), -1);
}

TEST_F(Registry, RelativeKeysEnumerationAndDeletion)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Velmorin"), true));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Lumivox\\2.x"), true));
    EXPECT_EQ(reg.CurrentPath(), QStringLiteral("Software\\Velmorin\\Lumivox\\2.x"));
    EXPECT_TRUE(reg.WriteInteger(QStringLiteral("A"), 1));
    EXPECT_TRUE(reg.CreateKey(QStringLiteral("folders")));
    EXPECT_TRUE(reg.CreateKey(QStringLiteral("\\Software\\Velmorin\\Lumivox\\2.x\\Forms\\Main")));
    EXPECT_TRUE(reg.HasSubKeys());
    EXPECT_EQ(reg.GetKeyNames(), QStringList({"folders", "Forms"}));
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("Missing"), false));
    EXPECT_EQ(reg.CurrentPath(), QStringLiteral("Software\\Velmorin\\Lumivox\\2.x"));

    EXPECT_TRUE(reg.DeleteValue(QStringLiteral("a")));
    EXPECT_FALSE(reg.DeleteValue(QStringLiteral("a")));
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("A")));

    // Deleting a key takes its sub-keys and values; a key opened elsewhere
    // stops answering and refuses writes.
    TRegistry forms;
    ASSERT_TRUE(forms.OpenKey(QStringLiteral("\\Software\\Velmorin\\Lumivox\\2.x\\Forms\\Main"), false));
    EXPECT_TRUE(forms.WriteInteger(QStringLiteral("Left"), 10));
    EXPECT_TRUE(reg.DeleteKey(QStringLiteral("\\Software\\Velmorin\\Lumivox")));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("\\Software\\Velmorin\\Lumivox")));
    EXPECT_FALSE(forms.ValueExists(QStringLiteral("Left")));
    EXPECT_FALSE(forms.WriteInteger(QStringLiteral("Left"), 11));
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("\\Software\\Velmorin")));
    EXPECT_FALSE(reg.DeleteKey(QStringLiteral("\\Software\\Velmorin\\Lumivox")));
}

TEST_F(Registry, ReadingAMissingUserHiveCreatesNothing)
{
    TRegistry reg;
    EXPECT_FALSE(reg.OpenKeyReadOnly(Key));
    EXPECT_FALSE(reg.OpenKey(Key, false));
    EXPECT_FALSE(reg.KeyExists(Key));
    EXPECT_FALSE(QFileInfo::exists(registryHiveFile(HKEY_CURRENT_USER)));
}

// The program keeps its connection to a hive open; a hive file removed
// behind its back (the user resetting the settings) must not go on
// answering from the old, unlinked database.
TEST_F(Registry, AHiveFileRemovedWhileTheProgramRunsIsNotReadThroughItsOldConnection)
{
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(Key, true));
        ASSERT_TRUE(reg.WriteInteger(QStringLiteral("Preset"), 1031));
    }
    const QString file = registryHiveFile(HKEY_CURRENT_USER);
    for (const char *suffix : {"", "-wal", "-shm"}) QFile::remove(file + QLatin1String(suffix));

    TRegistry reg;
    EXPECT_FALSE(reg.KeyExists(Key));
    ASSERT_TRUE(reg.OpenKey(Key, true));
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("Preset")));
    ASSERT_TRUE(reg.WriteInteger(QStringLiteral("Preset"), 7));
    EXPECT_TRUE(QFileInfo::exists(file));
    TRegistry again;
    ASSERT_TRUE(again.OpenKey(Key, false));
    EXPECT_EQ(again.ReadInteger(QStringLiteral("Preset")), 7);
}

TEST_F(Registry, MachineHiveIsReadOnlyAndAbsentMeansEmpty)
{
    TRegistry machine(HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(machine.OpenKey(Key, true));
    EXPECT_FALSE(machine.KeyExists(Key));

    // Fill the machine's hive file through a user hive at the same place.
    {
        XdgConfigFixture::Scope asMachine(machineFolder(), machineFolder());
        TRegistry seed;
        ASSERT_TRUE(seed.OpenKey(Key, true));
        ASSERT_TRUE(seed.WriteInteger(QStringLiteral("Preset"), 1031));
    }
    ASSERT_TRUE(machine.OpenKey(Key, false));
    EXPECT_EQ(machine.ReadInteger(QStringLiteral("preset")), 1031);
    EXPECT_FALSE(machine.WriteInteger(QStringLiteral("Preset"), 1));
    EXPECT_FALSE(machine.DeleteValue(QStringLiteral("Preset")));
    EXPECT_FALSE(machine.CreateKey(QStringLiteral("Sub")));
    EXPECT_FALSE(machine.DeleteKey(Key));
    EXPECT_EQ(machine.ReadInteger(QStringLiteral("Preset")), 1031);

    // The user's hive is a separate file.
    TRegistry user;
    EXPECT_FALSE(user.OpenKey(Key, false));
}

TEST_F(Registry, TwoProcessesWritingLoseNothing)
{
    constexpr int PerProcess = 200;
    // The hive exists before the children start, as it does for two
    // running programs.
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(Key, true));
    }
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            bool ok = true;
            for (int i = 0; i < PerProcess; ++i) {
                TRegistry reg;
                ok = reg.OpenKey(Key, true) && ok;
                ok = reg.WriteInteger(QStringLiteral("p%1_%2").arg(c).arg(i), i) && ok;
                // Both write the rest together: each goes on once it sees
                // the other's first value.
                if (i == 0 && !test::waitUntil([&] {
                        TRegistry other;
                        return other.OpenKeyReadOnly(Key) && other.ReadInteger(QStringLiteral("p%1_0").arg(1 - c), -1) == 0;
                    }))
                    _exit(2);
            }
            _exit(ok ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(Key));
    EXPECT_EQ(reg.GetValueNames().size(), 2 * PerProcess);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < PerProcess; ++i)
            ASSERT_EQ(reg.ReadInteger(QStringLiteral("P%1_%2").arg(c).arg(i), -1), i);
}

// Programs started together create the user's hive together. While one of
// them writes the fresh file, the switch of another to WAL answers "busy" at
// once, without waiting in SQLite's busy handler: the hive must wait for the
// file, not open it read-only and drop every write of that program.
TEST_F(Registry, AFreshHiveLockedByAnotherCreatorIsWaitedFor)
{
    const QString file = registryHiveFile(HKEY_CURRENT_USER);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; CREATE TABLE creating(a);", nullptr, nullptr, nullptr), SQLITE_OK);
    // The other creator finishes once this thread waits inside OpenKey.
    const pid_t opener = ::gettid();
    std::atomic<bool> opening{false}, opened{false}, finishedWhileOpening{false};
    std::thread finisher([&] {
        test::waitUntil([&] { return opening && threadAsleep(opener); });
        finishedWhileOpening = !opened;
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    });
    {
        TRegistry reg;
        opening = true;
        EXPECT_TRUE(reg.OpenKey(Key, true));
        opened = true;
        EXPECT_TRUE(reg.WriteInteger(QStringLiteral("Written"), 7));
    }
    finisher.join();
    EXPECT_TRUE(finishedWhileOpening) << "OpenKey returned before the other creator was through";
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(Key, false));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Written"), -1), 7);
    // A write through a hive that cannot be written answers false.
    reg.CloseKey();
    ASSERT_TRUE(reg.OpenKeyReadOnly(Key));
    EXPECT_FALSE(reg.WriteInteger(QStringLiteral("Written"), 8));
}

// The same race between real processes: four small writer processes (they
// start faster than forks of the test program) create a fresh hive at once,
// over enough rounds to catch a fault of one round in fifty, on a RAM disk
// where there is one (the race is on the locks, not on the disk).
TEST_F(Registry, FourProcessesCreatingAFreshHiveLoseNothing)
{
    constexpr int Rounds = 150;
    constexpr int Processes = 4;
    QTemporaryDir ram(QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm/lumivox-XXXXXX")
                                                                         : QString());
    ASSERT_TRUE(ram.isValid());
    const QByteArray key = Key.toUtf8();
    // The writers' own leak check at exit would only slow the rounds down.
    std::vector<QByteArray> env;
    for (char **e = environ; *e; ++e)
        if (!QByteArray(*e).startsWith("ASAN_OPTIONS=") && !QByteArray(*e).startsWith("XDG_CONFIG_HOME=")) env.emplace_back(*e);
    env.emplace_back("ASAN_OPTIONS=detect_leaks=0");
    env.emplace_back();
    int failedRounds = 0;
    for (int round = 0; round < Rounds; ++round) {
        const QString home = ram.path() + QStringLiteral("/round%1").arg(round);
        // The folder exists, the hive does not: the writers race for the file.
        ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/Velmorin")));
        env.back() = "XDG_CONFIG_HOME=" + QFile::encodeName(home);
        std::vector<char *> envp;
        for (QByteArray &e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        // The writers wait for the end of this pipe, so they open the
        // missing hive as nearly at once as they can.
        int gate[2];
        ASSERT_EQ(pipe(gate), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, gate[0], 0);
        posix_spawn_file_actions_addclose(&actions, gate[1]);
        pid_t children[Processes];
        for (int c = 0; c < Processes; ++c) {
            const QByteArray name = QByteArray("p") + QByteArray::number(c);
            char *argv[] = {const_cast<char *>(LUMIVOX_TEST_HIVE_WRITER), const_cast<char *>(key.constData()),
                            const_cast<char *>(name.constData()), nullptr};
            ASSERT_EQ(posix_spawn(&children[c], LUMIVOX_TEST_HIVE_WRITER, &actions, nullptr, argv, envp.data()), 0);
        }
        posix_spawn_file_actions_destroy(&actions);
        close(gate[0]);
        close(gate[1]);
        bool allWrote = true;
        for (pid_t child : children) {
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            allWrote = allWrote && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        XdgConfigFixture::Scope scope(home, machineFolder());
        TRegistry reg;
        const bool complete = reg.OpenKeyReadOnly(Key) && reg.GetValueNames().size() == Processes;
        if (!allWrote || !complete) ++failedRounds;
        reg.CloseKey();
        QDir(home).removeRecursively();
    }
    EXPECT_EQ(failedRounds, 0) << "of " << Rounds << " rounds";
}
