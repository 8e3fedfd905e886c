// Hives that the process can read but not write: the machine's hive written
// by root and read by a user, a hive on a read-only file system, a hive on a
// full disk. Every value on disk is read, and a write fails leaving the
// stored values as they were.
#include "platform/Registry.h"

#include "support/TestSupport.h"
#include "support/XdgConfigFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace lumivox;
using lumivox::test::XdgConfigFixture;

namespace {

const QString Key = QStringLiteral("\\Software\\Velmorin\\Lumivox\\2.x\\");
const QStringList Names = {QStringLiteral("InstallDir"), QStringLiteral("Preset"), QStringLiteral("Volume")};

// The child could not set up what the test needs (no permission to mount).
constexpr int Unavailable = 77;

// Writes each of Names (value 1) into the user's hive under home through a
// process of its own, which closes the hive as a program does at its end.
void seedHive(const QString &home)
{
    std::vector<QByteArray> env;
    for (char **e = environ; *e; ++e)
        if (!QByteArray(*e).startsWith("XDG_CONFIG_HOME=") && !QByteArray(*e).startsWith("ASAN_OPTIONS="))
            env.emplace_back(*e);
    env.emplace_back("ASAN_OPTIONS=detect_leaks=0");
    env.emplace_back("XDG_CONFIG_HOME=" + QFile::encodeName(home));
    std::vector<char *> envp;
    for (QByteArray &e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const QByteArray key = Key.toUtf8();
    for (const QString &name : Names) {
        const QByteArray n = name.toUtf8();
        char *argv[] = {const_cast<char *>(LUMIVOX_TEST_HIVE_WRITER), const_cast<char *>(key.constData()),
                        const_cast<char *>(n.constData()), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, LUMIVOX_TEST_HIVE_WRITER, &actions, nullptr, argv, envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // The writers closed the hive: no WAL files are left to read through.
    ASSERT_FALSE(QFileInfo::exists(home + QStringLiteral("/Velmorin/registry.db-shm")));
}

// In a child: every seeded value is read from the hive of root, a write
// fails, and the values read afterwards are unchanged. 0 when all holds.
int readEverythingAndFailToWrite(HKEY root)
{
    TRegistry reg(root);
    if (!reg.OpenKey(Key, false)) return 10;
    for (const QString &name : Names)
        if (reg.ReadInteger(name, -1) != 1) return 11;
    if (reg.WriteInteger(Names[0], 2)) return 12;
    if (reg.DeleteValue(Names[1])) return 13;
    if (reg.CreateKey(QStringLiteral("Sub"))) return 14;
    TRegistry again(root);
    if (!again.OpenKeyReadOnly(Key)) return 15;
    for (const QString &name : Names)
        if (again.ReadInteger(name, -1) != 1) return 16;
    return 0;
}

// Runs body in a forked child and answers its exit code.
template <class F>
int inChild(F body)
{
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// A mount namespace of the child's own, so that nothing it mounts is seen
// outside it (and everything goes when it ends).
bool privateMounts()
{
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

} // namespace

class UnwritableHive : public XdgConfigFixture {};

// Root registers the install folder in the machine's hive; a user's program
// reads it, in a folder where it cannot make the WAL's shared-memory file.
TEST_F(UnwritableHive, TheMachineHiveWrittenByRootIsReadByAnotherUser)
{
    seedHive(machineFolder());
    for (const QString &folder : {dir_.path(), machineFolder(), machineFolder() + QStringLiteral("/Velmorin")})
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    const int code = inChild([] {
        if (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0)
            return Unavailable;
        return readEverythingAndFailToWrite(HKEY_LOCAL_MACHINE);
    });
    if (code == Unavailable) GTEST_SKIP() << "cannot become another user";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(QDir(machineFolder() + QStringLiteral("/Velmorin")).entryList(QDir::Files), QStringList{"registry.db"});
}

// The user's own hive on a file system mounted read-only.
TEST_F(UnwritableHive, AUserHiveOnAReadOnlyFileSystemIsRead)
{
    seedHive(userFolder());
    const QByteArray folder = QFile::encodeName(userFolder());
    const int code = inChild([&] {
        if (!privateMounts() || mount(folder.constData(), folder.constData(), nullptr, MS_BIND, nullptr) != 0
            || mount(nullptr, folder.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            return Unavailable;
        return readEverythingAndFailToWrite(HKEY_CURRENT_USER);
    });
    if (code == Unavailable) GTEST_SKIP() << "mounting is not permitted here";
    EXPECT_EQ(code, 0);
}

// The user's hive on a disk with no room left for the shared-memory file.
TEST_F(UnwritableHive, AUserHiveOnAFullDiskIsReadAndKeepsItsValues)
{
    const QString seeded = dir_.path() + QStringLiteral("/seed");
    seedHive(seeded);
    const QString hiveFolder = userFolder() + QStringLiteral("/Velmorin");
    ASSERT_TRUE(QDir().mkpath(hiveFolder));
    const QByteArray source = QFile::encodeName(seeded + QStringLiteral("/Velmorin/registry.db"));
    const QByteArray folder = QFile::encodeName(hiveFolder);
    const int code = inChild([&] {
        if (!privateMounts() || mount("tmpfs", folder.constData(), "tmpfs", 0, "size=256k") != 0) return Unavailable;
        const QString hive = QFile::decodeName(folder) + QStringLiteral("/registry.db");
        if (!QFile::copy(QFile::decodeName(source), hive)) return 20;
        // Fill the disk to the last byte.
        QFile filler(QFile::decodeName(folder) + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly)) return 21;
        const QByteArray block(512, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        QByteArray byte(1, 'x');
        while (filler.write(byte) == 1 && filler.flush()) {
        }
        filler.close();
        const int first = readEverythingAndFailToWrite(HKEY_CURRENT_USER);
        if (first != 0) return first;
        // A program started later on the same full disk reads them too.
        const pid_t later = fork();
        if (later == 0) _exit(readEverythingAndFailToWrite(HKEY_CURRENT_USER));
        int status = 0;
        if (waitpid(later, &status, 0) != later || !WIFEXITED(status)) return 22;
        return WEXITSTATUS(status) == 0 ? 0 : 30 + WEXITSTATUS(status);
    });
    if (code == Unavailable) GTEST_SKIP() << "mounting is not permitted here";
    EXPECT_EQ(code, 0);
}
