#include "platform/SaveFile.h"

#include "support/FileHelpers.h"
#include "support/FullFileSystem.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <sys/stat.h>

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
