#include "platform/SaveFile.h"
#include "platform/FileNameBytes.h"

#include "support/FileHelpers.h"
#include "support/FullFileSystem.h"
#include "support/OtherUser.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

using namespace lumivox;
using lumivox::test::readFile;
using lumivox::test::writeFile;

namespace {

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

mode_t modeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

} // namespace

// A full disk must never empty the file it was to replace, whether the
// content is small enough to sit in a buffer or not.
TEST(SaveFile, FullDiskKeepsTheTargetAndLeavesNothingBehind)
{
    test::FullFileSystem fs;
    LUMIVOX_REQUIRE_MOUNT(fs);
    const QString target = fs.filePath(QStringLiteral("autorun.inf"));
    const QByteArray before(379, 'a');
    ASSERT_TRUE(writeFile(target, before));
    ASSERT_TRUE(fs.fill());
    for (const int size : {1, 100, 20000, 300000}) {
        SCOPED_TRACE(size);
        errno = 0;
        EXPECT_FALSE(saveFileContents(target, QByteArray(size, 'b')));
        EXPECT_EQ(errno, ENOSPC);
        EXPECT_EQ(readFile(target), before);
        EXPECT_EQ(entries(fs.path()), (QStringList{QStringLiteral("autorun.inf"), QStringLiteral("filler")}));
    }
}

TEST(SaveFile, ReplacesTheFileBehindALinkKeepingItsModeOrTheLinkWhenAsked)
{
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("real.txt"));
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    ASSERT_TRUE(writeFile(real, "old", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    ASSERT_TRUE(QFile::link(real, link));

    SaveFile file(link);
    ASSERT_TRUE(file.open());
    EXPECT_EQ(file.target(), real);
    ASSERT_TRUE(file.write("new ") && file.write("content"));
    EXPECT_EQ(readFile(real), "old"); // nothing shows before the commit
    ASSERT_TRUE(file.commit());

    EXPECT_EQ(readFile(real), "new content");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(modeOf(real), mode_t(0640));
    EXPECT_EQ(entries(dir.path()), (QStringList{QStringLiteral("link.txt"), QStringLiteral("real.txt")}));

    // Copies into a folder replace a link there instead of writing behind it.
    SaveFile copy(link, SaveFile::Sync::Durable, SaveFile::Link::Replace);
    ASSERT_TRUE(copy.open() && copy.write("copied") && copy.commit());
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readFile(link), "copied");
    EXPECT_EQ(readFile(real), "new content");

    SaveFile script(dir.filePath(QStringLiteral("run.sh")));
    ASSERT_TRUE(script.open() && script.write("#!/bin/sh\n") && script.setPermissions(0755) && script.commit());
    EXPECT_EQ(modeOf(dir.filePath(QStringLiteral("run.sh"))), mode_t(0755));
}

// Whatever stops a save before its commit leaves the previous file and no
// temporary file.
TEST(SaveFile, AnUnfinishedOrFailedSaveKeepsThePreviousFile)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("a.lvm"));
    ASSERT_TRUE(writeFile(target, "previous"));
    {
        SaveFile dropped(target);
        ASSERT_TRUE(dropped.open() && dropped.write("half"));
    }
    {
        SaveFile failed(target);
        ASSERT_TRUE(failed.open() && failed.write("written by the caller"));
        failed.fail(EIO);
        EXPECT_FALSE(failed.commit());
        EXPECT_EQ(failed.error(), EIO);
    }
    SaveFile discarded(target);
    ASSERT_TRUE(discarded.open() && discarded.write("dropped"));
    discarded.discard();
    EXPECT_FALSE(discarded.commit());
    EXPECT_EQ(readFile(target), "previous");
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("a.lvm")});
}

// A writer that died leaves its temporary file; the next save of the same
// target removes it, whatever bytes the target's name holds.
TEST(SaveFile, TheNextSaveRemovesADeadWritersLeftovers)
{
    const pid_t gone = [] {
        QFile max(QStringLiteral("/proc/sys/kernel/pid_max"));
        return max.open(QIODevice::ReadOnly) ? pid_t(max.readAll().trimmed().toInt() - 1) : pid_t(32767);
    }();
    ASSERT_NE(::kill(gone, 0), 0) << "pid " << gone << " is in use";
    for (const QByteArray &name : {QByteArray("a.lvm"), QByteArray("proj\xff.lvm")}) {
        SCOPED_TRACE(name.toStdString());
        QTemporaryDir dir;
        const QByteArray folder = QFile::encodeName(dir.path()) + '/';
        const QByteArray leftover = folder + '.' + name + '.' + QByteArray::number(gone) + ".x1";
        for (const QByteArray &path : {folder + name, leftover}) {
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            ASSERT_GE(fd, 0) << std::strerror(errno);
            ASSERT_EQ(::write(fd, "old", 3), 3);
            ::close(fd);
        }
        SaveFile save(fileNameFromBytes(folder + name));
        ASSERT_TRUE(save.open() && save.write("new") && save.commit());
        struct stat st {};
        EXPECT_NE(::lstat(leftover.constData(), &st), 0);
        EXPECT_EQ(::lstat((folder + name).constData(), &st), 0);
        EXPECT_EQ(st.st_size, 3);
        ::unlink((folder + name).constData()); // Qt cannot name it to remove it
        ::unlink(leftover.constData());
    }
}

// Root could write anything; a file whose owner may not write still counts
// as protected, and a folder is never replaced by a file.
TEST(SaveFile, RefusesAFolderAndAWriteProtectedFile)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("folder"));
    const QString locked = dir.filePath(QStringLiteral("locked.lvm"));
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_TRUE(writeFile(locked, "kept", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    struct Case { QString target; int error; };
    for (const Case &c : {Case{folder, EISDIR}, Case{locked, EACCES}}) {
        SCOPED_TRACE(c.target.toStdString());
        errno = 0;
        EXPECT_FALSE(saveFileContents(c.target, "x"));
        EXPECT_EQ(errno, c.error);
        EXPECT_FALSE(mayReplaceFile(c.target) && c.error == EACCES);
    }
    EXPECT_EQ(readFile(locked), "kept");
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(mayReplaceFile(dir.filePath(QStringLiteral("new.lvm"))));
}

namespace {

// Numeric ids only: they need not exist in /etc/passwd.
constexpr uid_t User = 65534;       // nobody
constexpr gid_t UserGroup = 65534;  // nogroup
constexpr uid_t Colleague = 64021;
constexpr gid_t ColleagueGroup = 64021;
constexpr gid_t Shared = 64022;

struct Owner {
    uid_t uid;
    gid_t gid;
    mode_t mode;
    bool operator==(const Owner &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Owner &o)
{
    return out << o.uid << ':' << o.gid << " 0" << std::oct << o.mode << std::dec;
}

Owner ownerOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {uid_t(-1), gid_t(-1), 0};
    return {st.st_uid, st.st_gid, st.st_mode & 07777};
}

bool setOwner(const QString &path, const Owner &o)
{
    const QByteArray name = QFile::encodeName(path);
    return ::chown(name.constData(), o.uid, o.gid) == 0 && ::chmod(name.constData(), o.mode) == 0;
}

// The saving user's side: "<file>\n<content>" saved through saveFileContents
// ("*<n>" as content: n bytes 'b'), or, with a third line, expected to fail
// with that errno.
void saveAsTheOtherUser(const QByteArray &role)
{
    const QList<QByteArray> parts = role.split('\n');
    ASSERT_GE(parts.size(), 2);
    const QByteArray content = parts[1].startsWith('*') ? QByteArray(parts[1].mid(1).toInt(), 'b') : parts[1];
    errno = 0;
    const bool saved = saveFileContents(QFile::decodeName(parts[0]), content);
    if (parts.size() == 2) EXPECT_TRUE(saved) << std::strerror(errno);
    else {
        EXPECT_FALSE(saved);
        EXPECT_EQ(errno, parts[2].toInt()) << std::strerror(errno);
    }
}

} // namespace

// A save leaves the file with its owner, group and mode, whoever saves it:
// root saving a user's private file, a user saving a colleague's
// group-writable one, a user saving their own file of a group they belong
// to, or of one they no longer belong to. The owner reads the new content.
TEST(SaveFile, TheReplacedFileKeepsItsOwnerGroupAndMode)
{
    if (const QByteArray role = test::otherUserRole(); !role.isEmpty()) return saveAsTheOtherUser(role);
    if (const QString why = test::otherUserUnavailable(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();

    struct Case {
        const char *name;
        bool byRoot; // else by User, with the groups below
        std::vector<gid_t> userGroups;
        Owner file;
    };
    const Case cases[] = {
        {"root saves a user's private project", true, {}, {User, UserGroup, 0600}},
        {"a user saves a colleague's group-writable project", false, {Shared}, {Colleague, Shared, 0664}},
        {"a user saves their own project of their group", false, {Shared}, {User, Shared, 0640}},
        {"a user saves their own project of a group they left", false, {}, {User, Shared, 0660}},
    };
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A folder everybody may write, as a shared one is.
        const QString folder = dir.filePath(QStringLiteral("shared%1").arg(++round));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
        const QString file = folder + QStringLiteral("/project.lvm");
        ASSERT_TRUE(writeFile(file, "previous content"));
        ASSERT_TRUE(setOwner(file, c.file));
        const QByteArray content = QByteArray("saved in case ") + c.name;

        if (c.byRoot) {
            ASSERT_TRUE(saveFileContents(file, content));
        } else {
            const test::OtherUser user{User, UserGroup, c.userGroups};
            test::runCurrentTestAs(user, QFile::encodeName(file) + '\n' + content,
                                   dir.filePath(QStringLiteral("user%1").arg(round)));
        }
        EXPECT_EQ(ownerOf(file), c.file);
        EXPECT_EQ(readFile(file), content);
        EXPECT_EQ(entries(folder), QStringList{QStringLiteral("project.lvm")});
        // The owner, with the file's group only, still reads it.
        const test::OtherUser owner{c.file.uid, c.file.gid, {}};
        const test::OtherUserRun read = test::runAs(owner, {QStringLiteral("cat"), file},
                                                    dir.filePath(QStringLiteral("owner%1").arg(round)));
        EXPECT_EQ(read.exitCode, 0);
        EXPECT_EQ(read.output.toUtf8(), content);
    }
}

// Written in place (a user saving a colleague's file), a save that does not
// fit on the disk still leaves the previous content whole and nothing
// beside it; one that fits goes through.
TEST(SaveFile, AColleaguesFileOnAFullDiskKeepsItsPreviousContent)
{
    if (const QByteArray role = test::otherUserRole(); !role.isEmpty()) return saveAsTheOtherUser(role);
    if (const QString why = test::otherUserUnavailable(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    test::FullFileSystem fs(1024);
    LUMIVOX_REQUIRE_MOUNT(fs);
    ASSERT_EQ(::chmod(QFile::encodeName(fs.path()).constData(), 01777), 0);
    const QString file = fs.filePath(QStringLiteral("project.lvm"));
    const QByteArray before(379, 'a');
    ASSERT_TRUE(writeFile(file, before));
    const Owner owner{Colleague, Shared, 0664};
    ASSERT_TRUE(setOwner(file, owner));
    ASSERT_TRUE(fs.fill());
    // Room for the new content beside the file (74 pages) and the copy of
    // the previous one (1), not for the new content in the file as well:
    // the reservation refuses before the file is touched.
    const QString filler = fs.filePath(QStringLiteral("filler"));
    ASSERT_EQ(::truncate(QFile::encodeName(filler).constData(), QFileInfo(filler).size() - 75 * 4096), 0);
    QTemporaryDir work;
    ASSERT_EQ(::chmod(QFile::encodeName(work.path()).constData(), 0755), 0);
    const test::OtherUser user{User, UserGroup, {Shared}};

    test::runCurrentTestAs(user, QFile::encodeName(file) + "\n*300000\n" + QByteArray::number(ENOSPC),
                           work.filePath(QStringLiteral("full")));
    EXPECT_EQ(readFile(file), before);
    EXPECT_EQ(ownerOf(file), owner);
    EXPECT_EQ(entries(fs.path()), (QStringList{QStringLiteral("filler"), QStringLiteral("project.lvm")}));

    // Shorter content needs no further block.
    test::runCurrentTestAs(user, QFile::encodeName(file) + "\nshort", work.filePath(QStringLiteral("fits")));
    EXPECT_EQ(readFile(file), "short");
    EXPECT_EQ(ownerOf(file), owner);
    EXPECT_EQ(entries(fs.path()), (QStringList{QStringLiteral("filler"), QStringLiteral("project.lvm")}));
}
