/*
 * Tests the settings object that chooses the folder for temporary files, locks it and cleans up
 * below it. Each settings object holds a lock on its current root. The first holder clears
 * leftovers from vq_Managed, later ones leave it alone, and the last one to let go clears it
 * again. Managed folders inside it disappear with their last reference unless they are marked to
 * stay. Helpers build settings on a test root and start a second process that shares the lock, and
 * one test loads a crafted record in a forked child with a time limit.
 */
#include "core/base/FileTools.h"
#include "core/object/InterfaceFactoryInt.h"
#include "core/settings/TempProperties.h"
#include "core/stream/Stream.h"
#include "platform/NamedMutex.h"

#include "support/SettingsFixture.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace lumivox;
using namespace lumivox::test;

namespace {

const QString MutexGuid = QStringLiteral("{A72BD267-0F22-42C1-9CCF-5C66C727E953}");

// Creates a one-byte file together with its parent folders. A failed ASSERT leaves just this
// helper, not the test that called it.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// Gives settings that use and lock the given root. A new object starts on the system's folder, so
// the path has to be set and that default switched off.
OwnedPtr<TTempProperties> onRoot(const QString &root)
{
    OwnedPtr<TTempProperties> temp(create<TTempProperties>());
    temp->SetTempDir(root);
    temp->SetUseWindowsTemp(false);
    return temp;
}

// A second process holding the lock of a root until told to go.
class Holder {
public:
    explicit Holder(const QString &root)
    {
        process_.start(QStringLiteral(LUMIVOX_TEST_TEMPDIR_HOLDER), {root});
        // Waits for the child's "ready" line before going on, so the checks that follow do not
        // race with its start. The deadline keeps a silent child from hanging the test.
        ready_ = process_.waitForReadyRead(test::OtherSideDeadlineMs) && process_.readLine().trimmed() == "ready";
    }
    ~Holder() { stop(); }
    bool ready() const { return ready_; }
    // Can be called twice: the destructor calls it again and returns at once when the process has
    // ended.
    bool stop()
    {
        if (process_.state() == QProcess::NotRunning) return true;
        // The line break tells the child to finish. Waiting for its exit means that its cleaning
        // is done before the test looks at the folder.
        process_.write("\n");
        process_.closeWriteChannel();
        return process_.waitForFinished(test::OtherSideDeadlineMs) && process_.exitCode() == 0;
    }

private:
    QProcess process_;
    bool ready_ = false;
};

using TempProperties = SettingsFixture;

} // namespace

TEST(TempMutexName, GuidPrefixSeparatorsRemovedAndCutTo260)
{
    // Colon, slashes and backslashes are dropped while other characters stay, so the hyphen in
    // "lumivox-0" survives.
    EXPECT_EQ(TTempProperties::MutexName(QStringLiteral("C:\\Temp\\")), MutexGuid + QStringLiteral("CTemp"));
    EXPECT_EQ(TTempProperties::MutexName(QStringLiteral("/tmp/lumivox-0/")), MutexGuid + QStringLiteral("tmplumivox-0"));
    // The GUID has 38 characters, and 300 a's and the z bring the name to 339. It keeps its first
    // 259 characters and, as number 260, the last one.
    const QString longRoot = QLatin1Char('/') + QString(300, QLatin1Char('a')) + QStringLiteral("z/");
    const QString name = TTempProperties::MutexName(longRoot);
    EXPECT_EQ(name.size(), 260);
    EXPECT_EQ(name.left(259), (MutexGuid + QString(300, QLatin1Char('a'))).left(259));
    EXPECT_EQ(name.back(), QLatin1Char('z')) << "the last character stays";
    // The limit from both sides: 38 + 222 is exactly 260, and 38 + 221 stays at 259.
    EXPECT_EQ(TTempProperties::MutexName(QString(222, QLatin1Char('b'))).size(), 260);
    EXPECT_EQ(TTempProperties::MutexName(QString(221, QLatin1Char('b'))).size(), 259);
    // Lock files keep short names and shorten long ones to a hash.
    EXPECT_EQ(platform::NamedMutex::FileNameOf(MutexGuid + QStringLiteral("CTemp")), MutexGuid + QStringLiteral("CTemp"));
    const QString file = platform::NamedMutex::FileNameOf(name);
    EXPECT_TRUE(file.startsWith(MutexGuid));
    EXPECT_LT(file.toUtf8().size(), 100);
    // After the cut the two names differ in the last character alone, x against z, so the
    // shortened file name must depend on the whole name.
    EXPECT_NE(file, platform::NamedMutex::FileNameOf(TTempProperties::MutexName(longRoot + QStringLiteral("x/"))));
}

TEST_F(TempProperties, DefaultsUseThePrivateSystemFolderAndItIsRegistered)
{
    TTempProperties *temp = GetTempProperties();
    ASSERT_NE(temp, nullptr);
    EXPECT_TRUE(temp->UseWindowsTemp());
    EXPECT_EQ(temp->TempDir(), QString());
    const QString root = GetUserTempPath();
    EXPECT_TRUE(root.startsWith(systemTemp() + QStringLiteral("/lumivox-")));
    // The mask must come out empty: no reading by group or others, and no writing by others.
    EXPECT_EQ(QFileInfo(root).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);
    EXPECT_EQ(temp->TempRoot(), root);
    EXPECT_EQ(temp->LockedRoot(), root);
    // An empty subfolder name stands for the root itself.
    EXPECT_EQ(getInterface<ITempDir>()->GetTempDir(QString(), false), root);
    EXPECT_TRUE(sameObject(getInterface<IManagedTempDir>().get(), getInterface<ITempDir>().get()));
    // The second argument asks for the folder to be created, nested levels included. The result
    // ends with a slash, as the root does.
    EXPECT_EQ(temp->GetTempDir(QStringLiteral("sub/dir"), true), root + QStringLiteral("sub/dir/"));
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("sub/dir")).isDir());
    QString names;
    temp->EditorFrameClassNames(names);
    // The name is appended behind a line break, even to an empty string.
    EXPECT_EQ(names, QStringLiteral("\r\nTTempPropertyEditorFrame"));

    // No folder given: the system's, never the current folder.
    OwnedPtr<TTempProperties> custom(create<TTempProperties>());
    custom->SetUseWindowsTemp(false);
    EXPECT_EQ(custom->TempRoot(), root);
    EXPECT_EQ(custom->LockedRoot(), root);
}

TEST_F(TempProperties, ManagedFoldersAreUniqueAndGoWithTheirLastReference)
{
    const QString root = tmp_.filePath(QStringLiteral("root"));
    OwnedPtr<TTempProperties> temp = onRoot(root);
    QString a, b;
    {
        // The first argument says whether the folder outlives its reference. The two Job folders
        // share a prefix and must still get different paths.
        const Ref<IManagedDir> first = temp->CreateManagedDir(false, QStringLiteral("Job"), true);
        const Ref<IManagedDir> second = temp->CreateManagedDir(false, QStringLiteral("Job"), true);
        const Ref<IManagedDir> kept = temp->CreateManagedDir(true, QStringLiteral("Keep"), true);
        a = first->GetPath();
        b = second->GetPath();
        EXPECT_NE(a, b);
        EXPECT_TRUE(a.startsWith(root + QStringLiteral("/vq_Managed/Job")));
        EXPECT_TRUE(a.endsWith(QLatin1Char('/')));
        EXPECT_TRUE(QFileInfo(a).isDir() && QFileInfo(b).isDir());
        touch(a + QStringLiteral("deep/file.txt"));
        // A write-protected file in a subfolder must not stop the removal.
        QFile(a + QStringLiteral("deep/file.txt")).setPermissions(QFile::ReadOwner);
        touch(kept->GetPath() + QStringLiteral("stays.txt"));
        // A managed folder keeps its settings object alive: freeing it is refused.
        EXPECT_THROW(temp->free(), Exception);
    }
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_FALSE(QFileInfo::exists(b));
    // One entry is left, the Keep folder, whose reference has ended like the others.
    EXPECT_EQ(QDir(root + QStringLiteral("/vq_Managed")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

TEST_F(TempProperties, AManagedFolderWithALinkOutsideIsRemovedWithoutTouchingTheOutside)
{
    const QString outside = tmp_.filePath(QStringLiteral("outside"));
    touch(outside + QStringLiteral("/precious.txt"));
    OwnedPtr<TTempProperties> temp = onRoot(tmp_.filePath(QStringLiteral("root")));
    QString path;
    {
        const Ref<IManagedDir> dir = temp->CreateManagedDir(false, QStringLiteral("Linked"), true);
        path = dir->GetPath();
        // One link to a folder and one to a file. The removal has to delete the links themselves;
        // following the first would empty the outside folder.
        ASSERT_TRUE(QFile::link(outside, path + QStringLiteral("link")));
        ASSERT_TRUE(QFile::link(outside + QStringLiteral("/precious.txt"), path + QStringLiteral("filelink")));
    }
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/precious.txt")));
}

TEST_F(TempProperties, TheFirstHolderCleansTheSecondDoesNotAndTheLastOneOutCleans)
{
    const QString root = tmp_.filePath(QStringLiteral("shared"));
    const QString managed = root + QStringLiteral("/vq_Managed/");
    // Placed before any holder exists, as if left behind by an earlier run.
    touch(managed + QStringLiteral("Old123/leftover.txt"));
    OwnedPtr<TTempProperties> first = onRoot(root);
    EXPECT_FALSE(QFileInfo::exists(managed + QStringLiteral("Old123"))) << "the first holder empties leftovers";

    // Created after the first holder has done its cleaning, so from now on a cleaning by the
    // second process would show.
    touch(managed + QStringLiteral("Work1/data.txt"));
    Holder second(root);
    ASSERT_TRUE(second.ready());
    EXPECT_TRUE(QFileInfo::exists(managed + QStringLiteral("Work1/data.txt"))) << "the second process must not clean";

    // Giving up the lock while the other process still holds it must not clean.
    first.reset();
    EXPECT_TRUE(QFileInfo::exists(managed + QStringLiteral("Work1/data.txt"))) << "another holder is still running";
    ASSERT_TRUE(second.stop());
    EXPECT_FALSE(QFileInfo::exists(managed + QStringLiteral("Work1"))) << "the last one out cleans";
    EXPECT_TRUE(QFileInfo(managed).isDir()) << "the managed folder itself stays";
}

TEST_F(TempProperties, TheLockFollowsTheRootAlsoWhenLoaded)
{
    const QString rootA = tmp_.filePath(QStringLiteral("a"));
    const QString rootB = tmp_.filePath(QStringLiteral("b"));
    OwnedPtr<TTempProperties> temp = onRoot(rootA);
    EXPECT_EQ(temp->LockedRoot(), rootA + QLatin1Char('/'));
    temp->SetTempDir(rootA); // unchanged: nothing moves
    EXPECT_EQ(temp->LockedRoot(), rootA + QLatin1Char('/'));

    // Assigning settings of another root moves the lock there; the old root,
    // now without holder, is emptied.
    touch(rootA + QStringLiteral("/vq_Managed/Mine1/x"));
    // Locks B before Assign runs, so afterwards both objects hold B and nobody holds A.
    OwnedPtr<TTempProperties> other = onRoot(rootB);
    temp->Assign(other.get());
    EXPECT_EQ(temp->TempDir(), rootB);
    EXPECT_EQ(temp->LockedRoot(), rootB + QLatin1Char('/'));
    EXPECT_FALSE(QFileInfo::exists(rootA + QStringLiteral("/vq_Managed/Mine1")));

    // While another object still holds B, releasing this one leaves B alone.
    touch(rootB + QStringLiteral("/vq_Managed/Busy1/x"));
    temp.reset();
    EXPECT_TRUE(QFileInfo::exists(rootB + QStringLiteral("/vq_Managed/Busy1/x")));
    // The root it held is the one tested on release, whatever its fields say.
    other->SetUseWindowsTemp(true);
    EXPECT_FALSE(QFileInfo::exists(rootB + QStringLiteral("/vq_Managed/Busy1")));
    EXPECT_EQ(other->LockedRoot(), GetUserTempPath());
}

TEST_F(TempProperties, AStoredFolderWithANulCharacterIsNotTheRootAndEmptiesNothing)
{
    // The folder as the system would see the stored name, cut at the NUL.
    const QString victim = tmp_.filePath(QStringLiteral("Eigene Dateien"));
    touch(victim + QStringLiteral("/Brief.txt"));
    // The stored name runs on past the NUL with an "x". Code that treats it as a C string would
    // end up at the victim folder.
    const QByteArray folder = (victim + QChar(u'\0') + QStringLiteral("x")).toUtf8();
    QByteArray value;
    const auto int32 = [&](std::int32_t v) { value.append(reinterpret_cast<const char *>(&v), 4); };
    // The record's length counts itself: 4 bytes for the length, 1 for the flag, 4 for the size of
    // the name, then the name. A name of 30 bytes gives 39.
    int32(4 + 1 + 4 + std::int32_t(folder.size()));
    value.append(char(0)); // not the system's folder
    int32(std::int32_t(folder.size()));
    value.append(folder);

    // In a child, so that a load that never ends fails the test.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        OwnedPtr<TTempProperties> temp(create<TTempProperties>());
        TMemoryStream m;
        m.WriteBuffer(value.constData(), std::int32_t(value.size()));
        m.SetPosition(0);
        const bool loaded = temp->LoadFromStream(&m, 0, 0);
        const bool systemRoot = temp->TempRoot() == GetUserTempPath() && temp->LockedRoot() == GetUserTempPath();
        // Released before the exit, so that cleaning on release has also happened when the parent
        // checks the victim folder.
        temp.reset();
        // _exit skips destructors and exit handlers, so the child does not tear down the fixture
        // and its files, which belong to the parent. The result travels back as the exit code.
        _exit(loaded && systemRoot ? 0 : 1);
    }
    int status = 0;
    pid_t done = 0;
    // waitpid with WNOHANG returns 0 while the child runs. 600 rounds of 100 ms make a minute.
    for (int waited = 0; waited < 600 && (done = ::waitpid(child, &status, WNOHANG)) == 0; ++waited) ::usleep(100000);
    // Still running: the child is killed and then waited for, so that no zombie process remains.
    if (done == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "loading the settings did not end within a minute";
    }
    // Tells a normal exit from death by a signal, for which the exit code below would mean
    // nothing.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "loaded, on the system's folder";
    EXPECT_TRUE(QFileInfo::exists(victim + QStringLiteral("/Brief.txt")));
}
