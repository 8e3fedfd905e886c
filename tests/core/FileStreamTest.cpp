#include "core/stream/FileStream.h"

#include "support/TestSupport.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lumivox;

namespace {
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
QByteArray memoryBytes(TMemoryStream &m)
{
    return QByteArray(static_cast<const char *>(m.Memory()), qsizetype(m.GetSize()));
}
} // namespace

// The buffer must never show stale bytes: random writes (small patches far
// behind, sequential runs, blocks larger than the buffer), seeks and reads
// are checked against a memory stream doing the same.
TEST(FileStream, BufferedAccessMatchesAMemoryModel)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("random.bin"));
    QRandomGenerator rng(1234);
    TFileStream *file = create<TFileStream>(path, TFileOpenMode::fmCreate);
    TMemoryStream model;
    std::vector<std::uint8_t> data(3000000);
    for (auto &b : data) b = std::uint8_t(rng.generate());
    std::vector<std::uint8_t> a(2000000), b(2000000);
    for (int step = 0; step < 3000; ++step) {
        const std::int64_t size = model.GetSize();
        const int op = int(rng.bounded(10));
        const std::int64_t pos = rng.bounded(int(size + 100));
        int count = int(rng.bounded(op == 0 ? 1500000 : 40));
        file->SetPosition(pos);
        model.SetPosition(pos);
        if (op < 5) {
            const int from = int(rng.bounded(1000000));
            ASSERT_EQ(file->Write(data.data() + from, count), model.Write(data.data() + from, count));
        } else if (op < 9) {
            count = int(rng.bounded(op == 5 ? 1200000 : 200));
            const int got = file->Read(a.data(), count);
            ASSERT_EQ(got, model.Read(b.data(), count)) << "step " << step;
            ASSERT_TRUE(std::equal(a.begin(), a.begin() + got, b.begin())) << "step " << step;
        } else {
            // Sequential values, the way a container is written.
            file->Seek(0, TSeekOrigin::soEnd);
            model.Seek(0, TSeekOrigin::soEnd);
            for (int i = 0; i < 500; ++i) {
                file->WriteBuffer(&i, 4);
                model.WriteBuffer(&i, 4);
            }
        }
        ASSERT_EQ(file->GetSize(), model.GetSize());
        ASSERT_EQ(file->GetPosition(), model.GetPosition());
    }
    file->Flush();
    EXPECT_EQ(fileBytes(path), memoryBytes(model));
    file->SetSize(10);
    file->free();
    EXPECT_EQ(fileBytes(path), memoryBytes(model).left(10));
}

TEST(FileStream, FoldersAndMissingFilesAreRefused)
{
    QTemporaryDir dir;
    EXPECT_THROW(create<TFileStream>(dir.path(), TFileOpenMode::fmOpenRead), EFOpenError);
    EXPECT_THROW(create<TFileStream>(dir.filePath(QStringLiteral("none")), TFileOpenMode::fmOpenRead), EFOpenError);
    try {
        create<TFileStream>(dir.filePath(QStringLiteral("no/such/folder/x")), TFileOpenMode::fmCreate);
        FAIL() << "created";
    } catch (const EFCreateError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Datei \"")));
        EXPECT_TRUE(e.message().contains(QStringLiteral("kann nicht erstellt werden.")));
    }
}

TEST(SaveFileStream, ReplacesTheTargetOnlyOnCommit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.lvm"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    ::chmod(path.toLocal8Bit().constData(), 0640);

    TSaveFileStream *dropped = create<TSaveFileStream>(path);
    dropped->WriteBuffer("new", 3);
    dropped->free(); // without Commit
    EXPECT_EQ(fileBytes(path), QByteArray("old"));

    TSaveFileStream *saved = create<TSaveFileStream>(path);
    saved->WriteBuffer("newer", 5);
    saved->Commit();
    saved->free();
    EXPECT_EQ(fileBytes(path), QByteArray("newer"));
    struct stat st {};
    ASSERT_EQ(::stat(path.toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("doc.lvm")});

    // Saving through a link replaces the file behind it and keeps the link.
    const QString link = dir.filePath(QStringLiteral("link.lvm"));
    ASSERT_TRUE(QFile::link(path, link));
    TSaveFileStream *viaLink = create<TSaveFileStream>(link);
    viaLink->WriteBuffer("linked", 6);
    viaLink->Commit();
    viaLink->free();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(fileBytes(path), QByteArray("linked"));

    EXPECT_THROW(create<TSaveFileStream>(dir.path()), EFCreateError);
}

// A read-only file (the owner may not write) stays as it is, also for root:
// the save is refused before anything is written beside it.
TEST(SaveFileStream, AReadOnlyTargetIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.lvm"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    for (const mode_t mode : {mode_t(0444), mode_t(0466)}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(path.toLocal8Bit().constData(), mode), 0);
        try {
            create<TSaveFileStream>(path)->free();
            ADD_FAILURE() << "a read-only file was opened for replacing";
        } catch (const EFCreateError &e) {
            EXPECT_TRUE(e.message().contains(path));
        }
        EXPECT_EQ(fileBytes(path), QByteArray("old"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("doc.lvm")});
    }
}

// A save killed at any moment leaves the previous file or the new one, and
// nothing else beside it once the next save of the same file has run.
TEST(SaveFileStream, ASaveKilledHalfWayLeavesNothingBehind)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("doc.lvm"));
    constexpr int Size = 256 * 1024;
    // Every save writes one byte value throughout, so a torn file shows.
    auto save = [&](char fill) {
        TSaveFileStream *s = create<TSaveFileStream>(path);
        const QByteArray block(4096, fill);
        for (int written = 0; written < Size; written += block.size()) s->WriteBuffer(block.constData(), block.size());
        s->Commit();
        s->free();
    };
    save('a');
    for (int kill = 0; kill < 40; ++kill) {
        SCOPED_TRACE(kill);
        // The kill falls at a random moment after the child began to save.
        test::ForkSignal saving;
        ASSERT_TRUE(saving.ok());
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            saving.raise();
            for (char fill = 'b';; fill = fill == 'z' ? 'b' : char(fill + 1)) save(fill);
        }
        const bool began = saving.waitRaised();
        ::usleep(useconds_t(1000 + QRandomGenerator::global()->bounded(20000)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(began) << "the child did not start";
        const QByteArray bytes = fileBytes(path);
        ASSERT_EQ(bytes.size(), Size);
        ASSERT_EQ(bytes.count(bytes[0]), Size);
    }
    save('a');
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{QStringLiteral("doc.lvm")});
    EXPECT_EQ(fileBytes(path), QByteArray(Size, 'a'));
}
