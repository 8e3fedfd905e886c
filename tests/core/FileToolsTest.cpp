/*
 * Checks the path, file and desktop helpers against the real file system rather than mocks. The
 * pure string functions run through tables of inputs and expected results. The file functions get
 * a small tree built under a temporary folder, then the test looks at the return value, the
 * reported errors and what is left on disk. Permissions, times, links and odd byte names are set
 * up with POSIX calls, so the tests expect a Unix file system. The desktop opener is a setting
 * that outlasts a single call, so the test that changes it also puts it back.
 */
#include "core/base/CRLFItems.h"
#include "core/services/ErrorCounterImp.h"
#include "platform/FileNameBytes.h"
#include "core/base/FileTools.h"
#include "core/base/StringListImp.h"
#include "platform/DesktopOpen.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace lumivox;

namespace {

// GoogleTest builds a new fixture object for each test, so every test starts with an empty folder
// of its own, and QTemporaryDir removes that folder when the fixture is destroyed. Tests can
// therefore reuse names such as "d" or "dest" without meeting each other's files.
class FileToolsFixture : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running. That matters because tmp_.path() is
    // empty when the folder could not be made, and path("d") would then mean "/d" in the real
    // root.
    void SetUp() override { ASSERT_TRUE(tmp_.isValid()); }

    // Only joins strings and creates nothing, so it also serves for names that must be missing. An
    // empty rel gives the temporary folder with a trailing slash.
    QString path(const QString &rel) const { return tmp_.path() + QLatin1Char('/') + rel; }
    // Creates the file (and its folders) with the content.
    QString file(const QString &rel, const QByteArray &content = "x")
    {
        const QString p = path(rel);
        // QFile does not create missing parent folders, so they have to exist before the open.
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The data is flushed and the file closed when f goes out of scope, so a caller can read
        // the size or change the mode at once.
        f.write(content);
        return p;
    }
    QString folder(const QString &rel)
    {
        QDir().mkpath(path(rel));
        return path(rel);
    }
    // On POSIX systems, deleting a file needs write permission on its folder, not on the file. A
    // refusal to delete a file made read-only here therefore comes from the tested function
    // looking at the mode, not from the kernel.
    static void setReadOnly(const QString &p, bool readOnly)
    {
        struct stat st;
        ASSERT_EQ(stat(QFile::encodeName(p).constData(), &st), 0);
        // Setting clears the write bit for owner, group and others; clearing gives back the
        // owner's bit only. A file with mode 0664 thus becomes 0444 and then 0644, not 0664 again.
        const mode_t mode = readOnly ? (st.st_mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) : (st.st_mode | S_IWUSR);
        ASSERT_EQ(chmod(QFile::encodeName(p).constData(), mode), 0);
    }
    // Sets access and modification time to a whole second with zero nanoseconds, so two files
    // given the same value compare as exactly equal. It follows a symbolic link to its target.
    static void setTime(const QString &p, time_t seconds)
    {
        const struct timespec t[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(p).constData(), t, 0), 0);
    }
    // QFileInfo::exists follows links and answers false for a link whose target is gone. The
    // second test counts such a link as present, so a link left behind by a deletion is noticed.
    static bool exists(const QString &p) { return QFileInfo::exists(p) || QFileInfo(p).isSymLink(); }
    static QByteArray content(const QString &p)
    {
        QFile f(p);
        // The marker keeps a file that cannot be opened apart from an empty one, which gives an
        // empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir tmp_;
};

// Flattens all errors of one type into "number text|number text", in the counter's order, so that
// one comparison checks count, order and wording together.
QString errors(IErrorCounter *c, TErrorType t)
{
    QStringList list;
    // The text is inserted last, so a percent placeholder inside a message is not taken for one of
    // the format's own.
    for (int i = 0; i < c->GetCount(t); ++i)
        list << QStringLiteral("%1 %2").arg(ErrorCounterErrorNr(c, i, t)).arg(ErrorCounterText(c, i, t));
    return list.join(QLatin1Char('|'));
}

} // namespace

TEST(PathTools, TrailingDelimitersExtensionsAndRoots)
{
    struct Case {
        const char *in, *trailing, *noExt, *noRoot;
    };
    // An empty path gets no slash, since that would turn it into the root, and an existing slash
    // is not doubled. The extension starts at the last dot of the last path part: "dir.d/name" and
    // ".bashrc" keep theirs, while "x." loses its lone dot. StripDrive takes off both leading
    // slashes of "//srv".
    const Case cases[] = {
        {"", "", "", ""},
        {"/x", "/x/", "/x", "x"},
        {"/x/", "/x/", "/x/", "x/"},
        {"//srv/share/a.b.txt", "//srv/share/a.b.txt/", "//srv/share/a.b", "srv/share/a.b.txt"},
        {"dir.d/name", "dir.d/name/", "dir.d/name", "dir.d/name"},
        {"/home/u/.bashrc", "/home/u/.bashrc/", "/home/u/.bashrc", "home/u/.bashrc"},
        {"x.", "x./", "x", "x."},
    };
    for (const Case &c : cases) {
        // Adds the row's input to any failure message, since the assertions in the loop share the
        // same lines for every row.
        SCOPED_TRACE(c.in);
        const QString in = QString::fromUtf8(c.in);
        EXPECT_EQ(IncludeTrailingPathDelimiterEx(in), QString::fromUtf8(c.trailing));
        EXPECT_EQ(AddTrailingBackslash(in), QString::fromUtf8(c.trailing));
        EXPECT_EQ(RemoveFileExt(in), QString::fromUtf8(c.noExt));
        EXPECT_EQ(StripDrive(in), QString::fromUtf8(c.noRoot));
    }
    EXPECT_TRUE(GetTempPathEx().endsWith(QLatin1Char('/')));
    EXPECT_EQ(GetTempFolder(), GetTempPathEx());
}

TEST(PathTools, FileMasks)
{
    struct Case {
        const char *name, *mask;
        bool match;
    };
    // The rows fix the less obvious rules: "*.*" also matches a name without a dot, case is
    // ignored even for "Ü", "!" negates a set, and a "[" that is never closed stands for itself.
    // "a*.*" matches "abc", but "*." does not.
    const Case cases[] = {
        {"abc", "*.*", true},         {".profile", "*.*", true},   {"a.tmp", "*.TMP", true},
        {"a.tmpx", "*.tmp", false},   {"abc", "a?c", true},        {"ac", "a?c", false},
        {"abc", "[a-c]bc", true},     {"dbc", "[!a-c]bc", true},   {"abc", "[!a-c]bc", false},
        {"a[b", "a[b", true},         {"", "*", true},             {"xabcx", "*b*", true},
        {"abc", "a*.*", true},        {"bbc", "a*.*", false},      {"Über.TXT", "über.txt", true},
        {"a.b.c", "*.c", true},       {"abc", "*.", false},        {"aXbXc", "*X*X*", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " ~ " + c.mask);
        EXPECT_EQ(MatchesMask(QString::fromUtf8(c.name), QString::fromUtf8(c.mask)), c.match);
    }
}

TEST(PathTools, CRLFItems)
{
    struct Case {
        const char *text;
        int count;
        QStringList items; // items 0 .. count, the last one past the end
    };
    // Only the pair CR LF separates items; a lone CR or LF stays part of its item. The count is
    // not simply the number of pairs plus one: "a\r\n" gives 2, but "\r\n\r\n" gives 2 as well and
    // an empty text gives 0.
    const Case cases[] = {
        {"", 0, {""}},
        {"a", 1, {"a", ""}},
        {"a\r\nb", 2, {"a", "b", ""}},
        {"a\r\n", 2, {"a", "", ""}},
        {"\r\n\r\n", 2, {"", "", ""}},
        {"a\nb\r", 1, {"a\nb\r", ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(CountCRLFItems(text), c.count);
        for (int i = 0; i < c.items.size(); ++i) EXPECT_EQ(GetCRLFItem(text, i), c.items[i]) << i;
        // An index far past the end gives an empty string instead of failing.
        EXPECT_EQ(GetCRLFItem(text, 99), QString());
    }
}

TEST_F(FileToolsFixture, ExistenceSizesAndEmptiness)
{
    const QString a = file(QStringLiteral("d/a.txt"), "12345");
    // A folder whose name fits "*.txt" lets the wildcard checks below show that folders are passed
    // over.
    folder(QStringLiteral("d/sub.txt"));
    EXPECT_TRUE(FileExistsNoDir(a));
    EXPECT_FALSE(FileExistsNoDir(path(QStringLiteral("d/sub.txt"))));
    EXPECT_FALSE(FileExistsNoDir(path(QStringLiteral("d/missing"))));
    // A plain name is compared with its case, unlike the masks in MatchesMask.
    EXPECT_FALSE(FileExistsNoDir(path(QStringLiteral("d/A.TXT"))));
    EXPECT_TRUE(FileExistsNoDir(path(QStringLiteral("d/?.txt"))));
    EXPECT_FALSE(FileExistsNoDir(path(QStringLiteral("d/*.none"))));
    EXPECT_TRUE(DirectoryExistsEx(path(QStringLiteral("d/sub.txt"))));
    EXPECT_FALSE(DirectoryExistsEx(a));

    EXPECT_EQ(GetFileSize64(a), 5);
    EXPECT_EQ(GetFileSize64(path(QStringLiteral("d/*.txt"))), 5); // the folder does not count
    // The answer -1 tells a folder or a missing file from an empty file, whose size is 0.
    EXPECT_EQ(GetFileSize64(path(QStringLiteral("d/sub.txt"))), -1);
    EXPECT_EQ(GetFileSize64(path(QStringLiteral("d/missing"))), -1);
    // Beyond 4 GB (a sparse file).
    const QString big = file(QStringLiteral("big.bin"), "");
    // The cast makes the shift 64 bits wide; in a 32-bit int it would overflow. The size is
    // 5368709127, and cut to 32 bits it would read 1073741831, so a narrowed result cannot pass.
    ASSERT_EQ(truncate(QFile::encodeName(big).constData(), (std::int64_t(5) << 30) + 7), 0);
    EXPECT_EQ(GetFileSize64(big), (std::int64_t(5) << 30) + 7);

    const QString e = folder(QStringLiteral("e"));
    file(QStringLiteral("e/.hidden"));
    folder(QStringLiteral("e/sub"));
    file(QStringLiteral("e/sub/inner"));
    // Empty here means without visible files: a dot file and a subfolder with a file in it do not
    // count, nor does a missing folder. A true answer is no promise that rmdir would succeed.
    EXPECT_TRUE(DirectoryIsEmpty(e));
    EXPECT_TRUE(DirectoryIsEmpty(path(QStringLiteral("nowhere"))));
    file(QStringLiteral("e/visible"));
    EXPECT_FALSE(DirectoryIsEmpty(e));
}

TEST_F(FileToolsFixture, EraseFileRaisesOnFailure)
{
    const QString a = file(QStringLiteral("a"));
    EXPECT_TRUE(EraseFile(a));
    EXPECT_FALSE(exists(a));
    // Erasing a file that is already gone raises an error rather than returning false.
    EXPECT_THROW(EraseFile(a), EInOutError);
    EXPECT_THROW(EraseFile(folder(QStringLiteral("dir"))), EInOutError);
    const QString ro = file(QStringLiteral("ro"));
    setReadOnly(ro, true);
    try {
        EraseFile(ro);
        // Without this line a call that did not throw would skip the catch block and leave only
        // the check after it to notice.
        FAIL() << "a read-only file was erased";
    } catch (const EInOutError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("E/A-Fehler %1 (%2)").arg(EACCES).arg(ro));
    }
    EXPECT_TRUE(exists(ro));
}

TEST_F(FileToolsFixture, DeleteTreeMasksAndReadOnlyFiles)
{
    const QString d = folder(QStringLiteral("d"));
    const QString tmpFile = file(QStringLiteral("d/a.tmp"));
    const QString keep = file(QStringLiteral("d/b.txt"));
    const QString inSub = file(QStringLiteral("d/sub/c.tmp"));
    // Non-recursive, first matching mask wins, the file is deleted once.
    EXPECT_TRUE(DeleteTree(d, QStringLiteral("*.tmp\r\n*.*"), false, true, true));
    EXPECT_FALSE(exists(tmpFile));
    EXPECT_FALSE(exists(keep));
    EXPECT_TRUE(exists(inSub));

    const QString ro = file(QStringLiteral("d/sub/ro.tmp"));
    setReadOnly(ro, true);
    // One file that must stay makes the result false but does not end the walk: c.tmp in the same
    // folder is still deleted.
    EXPECT_FALSE(DeleteTree(d, QStringLiteral("*.tmp"), true, false, false));
    EXPECT_TRUE(exists(ro));
    EXPECT_FALSE(exists(inSub));
    // Once ro.tmp is gone the subfolder is empty and is removed too, whereas the start folder d
    // stays.
    EXPECT_TRUE(DeleteTree(d, QStringLiteral("*.tmp"), true, true, true));
    EXPECT_FALSE(exists(ro));
    EXPECT_FALSE(exists(path(QStringLiteral("d/sub"))));
    EXPECT_TRUE(exists(d));
    // A folder that does not exist has nothing to delete.
    EXPECT_TRUE(DeleteTree(path(QStringLiteral("nowhere")), QStringLiteral("*.*"), true, true, true));
}

TEST_F(FileToolsFixture, DeleteTreeNeverFollowsLinksAndSkipsDotFolders)
{
    const QString outside = file(QStringLiteral("outside/precious.txt"));
    const QString outsideFile = file(QStringLiteral("outside-file.txt"));
    const QString d = folder(QStringLiteral("d"));
    file(QStringLiteral("d/x/y/z.dat"));
    file(QStringLiteral("d/noext"));
    const QString dotFile = file(QStringLiteral("d/.dotfile"));
    const QString dotFolder = file(QStringLiteral("d/.cache/kept"));
    // The link sits inside a folder that is to be deleted. A walk that entered it would reach
    // precious.txt, so the link itself has to be removed and its target left alone.
    ASSERT_EQ(symlink(QFile::encodeName(path(QStringLiteral("outside"))).constData(),
                      QFile::encodeName(path(QStringLiteral("d/x/link"))).constData()), 0);
    ASSERT_EQ(symlink(QFile::encodeName(outsideFile).constData(),
                      QFile::encodeName(path(QStringLiteral("d/filelink"))).constData()), 0);

    EXPECT_TRUE(DeleteTree(d, QStringLiteral("*.*"), true, true, true));
    EXPECT_TRUE(exists(outside));
    // Comparing the content also catches a target that was emptied or written through the link,
    // which a check for existence would miss.
    EXPECT_EQ(content(outsideFile), QByteArray("x"));
    EXPECT_FALSE(exists(path(QStringLiteral("d/x"))));
    EXPECT_FALSE(exists(path(QStringLiteral("d/filelink"))));
    EXPECT_FALSE(exists(path(QStringLiteral("d/noext"))));
    EXPECT_FALSE(exists(dotFile));
    // Dot files fall under "*.*", but dot folders are skipped whole, and DeleteTree still answers
    // true with one left over.
    EXPECT_TRUE(exists(dotFolder));
    EXPECT_TRUE(exists(d));

    // The shell's deletion takes everything, the folder itself included.
    ASSERT_EQ(symlink(QFile::encodeName(path(QStringLiteral("outside"))).constData(),
                      QFile::encodeName(path(QStringLiteral("d/.cache/link"))).constData()), 0);
    // A read-only file inside the dot folder must not stop the shell deletion.
    setReadOnly(dotFolder, true);
    EXPECT_TRUE(ShellDeleteFolder(d + QLatin1Char('/')));
    EXPECT_FALSE(exists(d));
    EXPECT_TRUE(exists(outside));
    // A missing folder is a failure here, while DeleteTree answers true for one.
    EXPECT_FALSE(ShellDeleteFolder(d));
}

TEST_F(FileToolsFixture, ListFiles)
{
    const QString d = folder(QStringLiteral("d"));
    file(QStringLiteral("d/a.txt"));
    file(QStringLiteral("d/b.dat"));
    file(QStringLiteral("d/sub/c.TXT"));
    file(QStringLiteral("d/.git/d.txt"));
    file(QStringLiteral("outside/e.txt"));
    ASSERT_EQ(symlink(QFile::encodeName(path(QStringLiteral("outside"))).constData(),
                      QFile::encodeName(path(QStringLiteral("d/link"))).constData()), 0);

    QStringList lines = ListFilesToStringList(d, QStringLiteral("*.txt"), true);
    // The order in which a folder is read is not fixed, so the list is sorted before it is
    // compared.
    lines.sort();
    EXPECT_EQ(lines, QStringList({d + "/a.txt", d + "/sub/c.TXT"}));
    // The trailing slash must not lead to a double slash in the results. The lines are looked up
    // one by one because their order is left open.
    const QString text = ListFilesAsText(d + QLatin1Char('/'), QStringLiteral("*.dat\r\n*.txt"), false);
    EXPECT_TRUE(text.contains(d + "/b.dat\r\n"));
    EXPECT_TRUE(text.contains(d + "/a.txt\r\n"));
    EXPECT_EQ(CountCRLFItems(text), 3); // two lines and the empty item after the last pair
}

TEST_F(FileToolsFixture, IsSameFile)
{
    const QByteArray big(200000, 'q');
    QByteArray other = big;
    // The offset lies 4465 bytes into the second block, so comparing only the first block would
    // call the files equal.
    other[70000] = 'r'; // in the second 65535-byte block
    const QString a = file(QStringLiteral("a/pic.jpg"), big);
    const QString b = file(QStringLiteral("b/PIC.jpg"), big);
    const QString c = file(QStringLiteral("c/pic.jpg"), other);
    const QString shorter = file(QStringLiteral("d/pic.jpg"), big.left(1000));
    const QString renamed = file(QStringLiteral("e/other.jpg"), big);
    // With equal times, each pair below differs only in what it is meant to test: content, size or
    // name.
    for (const QString &p : {a, b, c, shorter, renamed}) setTime(p, 1000000000);
    const QString hardLink = path(QStringLiteral("f/link.jpg"));
    folder(QStringLiteral("f"));
    ASSERT_EQ(link(QFile::encodeName(a).constData(), QFile::encodeName(hardLink).constData()), 0);

    EXPECT_TRUE(IsSameFile(a, a, false));
    // Equal path strings are not enough; the file has to exist.
    EXPECT_FALSE(IsSameFile(path(QStringLiteral("a/none")), path(QStringLiteral("a/none")), false));
    EXPECT_TRUE(IsSameFile(a, path(QStringLiteral("a/../a/pic.jpg")), false));
    // The hard link has another name, yet the result is true without ignoring names, so being the
    // same file on disk outweighs the name.
    EXPECT_TRUE(IsSameFile(a, hardLink, false));
    EXPECT_TRUE(IsSameFile(a, b, false));
    EXPECT_FALSE(IsSameFile(a, c, false));
    EXPECT_FALSE(IsSameFile(a, shorter, false));
    // The short file is the beginning of the long one, so both orders are tried in case the
    // comparison ends with the first argument.
    EXPECT_FALSE(IsSameFile(shorter, a, false));
    EXPECT_FALSE(IsSameFile(a, renamed, false));
    // The last argument makes the comparison ignore the names, which are otherwise compared
    // without regard to case, as pic.jpg and PIC.jpg show.
    EXPECT_TRUE(IsSameFile(a, renamed, true));
    EXPECT_FALSE(IsSameFile(a, path(QStringLiteral("a")), true));
    setTime(b, 1000000002);
    // Two seconds of difference in time are enough to tell apart files with equal content.
    EXPECT_FALSE(IsSameFile(a, b, false));
    const QString e1 = file(QStringLiteral("g/empty"), ""), e2 = file(QStringLiteral("h/empty"), "");
    setTime(e1, 5);
    setTime(e2, 5);
    EXPECT_TRUE(IsSameFile(e1, e2, false));
}

TEST_F(FileToolsFixture, CopyContainerFiles)
{
    const QString dest = folder(QStringLiteral("dest"));
    const QString pic = file(QStringLiteral("src/pic.jpg"), "new picture");
    setTime(pic, 1234567890);
    ASSERT_EQ(chmod(QFile::encodeName(pic).constData(), 0640), 0);
    const QString clash = file(QStringLiteral("src2/pic.jpg"), "another picture");
    const QString music = file(QStringLiteral("src/music.mp3"), "la la");
    const QString missing = path(QStringLiteral("src/missing.png"));
    const QString roTarget = file(QStringLiteral("dest/music.mp3"), "old music");
    setReadOnly(roTarget, true);

    Ref<TIFilenameContainer> c = make<TIFilenameContainer>();
    // The list mixes the cases: an empty entry, a second file with the same name from another
    // folder, a repeated source, a read-only target and a missing source. The repeat counts as
    // already copied, while the clash must not overwrite the first picture.
    c->FileNames.AddStrings(QStringList{pic, QString(), clash, pic, music, missing});
    Ref<TErrorCounterImp> errs = make<TErrorCounterImp>();
    CopyContainerFiles(c.get(), dest, false, true, errs.get(), false);

    const QString target = dest + QStringLiteral("/pic.jpg");
    EXPECT_EQ(content(target), QByteArray("new picture"));
    EXPECT_EQ(QFileInfo(target).lastModified().toSecsSinceEpoch(), 1234567890);
    struct stat st;
    ASSERT_EQ(stat(QFile::encodeName(target).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(content(roTarget), QByteArray("old music"));
    // The messages follow the order of the list and show the destination with a slash, although it
    // was passed without one. The empty entry and the repeated source cause no warning.
    const QString fmt = QStringLiteral("108 Die Datei \"%1\" konnte nicht nach \"%2\" kopiert werden.");
    EXPECT_EQ(errors(errs.get(), etWarning),
              QStringList({fmt.arg(clash, dest + "/"), fmt.arg(music, dest + "/"), fmt.arg(missing, dest + "/")})
                  .join(QLatin1Char('|')));
    EXPECT_FALSE(errs->HasCriticalErrors());
    // Copied entries now name the copy, both uses of pic included, and failed ones keep their
    // source path. Each entry keeps its index.
    EXPECT_EQ(c->FileNames.toStringList(), QStringList({target, QString(), clash, target, music, missing}));
    // No temporary files are left behind.
    EXPECT_EQ(QDir(dest).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"music.mp3", "pic.jpg"}));

    // With the retry a read-only target is replaced.
    Ref<TIFilenameContainer> again = make<TIFilenameContainer>();
    again->FileNames.Add(music);
    errs->Clear();
    CopyContainerFiles(again.get(), dest, true, false, errs.get(), true);
    EXPECT_FALSE(errs->HasErrors());
    EXPECT_EQ(content(roTarget), QByteArray("la la"));
    // In this call the container keeps the source path even though the copy succeeded.
    EXPECT_EQ(again->FileNames.Get(0), music);

    // Copying a folder's files onto themselves leaves them intact.
    Ref<TIFilenameContainer> self = make<TIFilenameContainer>();
    // Source and target are the same file here, so opening the target for writing first would
    // empty it before it was read.
    self->FileNames.Add(target);
    CopyContainerFiles(self.get(), dest + QLatin1Char('/'), false, true, errs.get(), true);
    EXPECT_FALSE(errs->HasErrors());
    EXPECT_EQ(content(target), QByteArray("new picture"));

    // A failure as a critical error.
    Ref<TIFilenameContainer> bad = make<TIFilenameContainer>();
    bad->FileNames.Add(missing);
    CopyContainerFiles(bad.get(), path(QStringLiteral("no/such/folder")), true, true, errs.get(), true);
    // The counter had no errors just before, so this one belongs to the last call.
    EXPECT_EQ(errs->GetCount(etCriticalError), 1);
    EXPECT_EQ(bad->FileNames.Get(0), missing);
}

TEST_F(FileToolsFixture, FindFileInPaths)
{
    const QString base = folder(QStringLiteral("base"));
    const QString inBase = file(QStringLiteral("base/sub/a.txt"));
    const QString inSearch = file(QStringLiteral("search/b.txt"));
    const QString cwd = QDir::currentPath();
    // Starts with a leftover value to show that a failed search clears the result instead of
    // leaving the old path in it.
    QString found = QStringLiteral("stale");

    EXPECT_FALSE(FindFileInPaths(QString(), base, {}, found));
    EXPECT_TRUE(found.isEmpty());
    EXPECT_TRUE(FindFileInPaths(QStringLiteral("sub/a.txt"), base, {}, found));
    EXPECT_EQ(found, inBase);
    EXPECT_TRUE(FindFileInPaths(inBase, QString(), {}, found));
    EXPECT_EQ(found, inBase);
    // The name part is looked for in the search folders.
    EXPECT_TRUE(FindFileInPaths(QStringLiteral("gone/b.txt"), base, {path("nothing"), path("search")}, found));
    EXPECT_EQ(found, inSearch);
    EXPECT_FALSE(FindFileInPaths(QStringLiteral("gone/c.txt"), base, {path("search")}, found));
    EXPECT_FALSE(FindFileInPaths(QStringLiteral("sub"), base, {}, found)); // a folder is no file
    // A base that is a file rather than a folder raises an error, unlike a file that is not found,
    // which gives false.
    EXPECT_THROW(FindFileInPaths(QStringLiteral("a.txt"), inBase, {}, found), EInOutError);
    // Checked last so that it also covers the call that threw: the working folder must be
    // unchanged on that path too.
    EXPECT_EQ(QDir::currentPath(), cwd);
}

TEST(ShellTools, OpenGoesToTheDesktopHandler)
{
    EXPECT_FALSE(ShellOpen(QStringLiteral("   ")));
    // The standard programs true and false do nothing but exit with 0 and 1, so the two answers
    // show that ShellOpen reports the handler's exit status.
    setDesktopOpener(QStringLiteral("true"));
    EXPECT_TRUE(ShellOpen(QStringLiteral("/some/file.pdf")));
    setDesktopOpener(QStringLiteral("false"));
    EXPECT_FALSE(ShellOpen(QStringLiteral("/some/file.pdf")));
    setDesktopOpener(QStringLiteral("/no/such/opener"));
    EXPECT_FALSE(ShellOpen(QStringLiteral("/some/file.pdf")));
    // The target reaches the handler as one argument, without a shell.
    QTemporaryDir tmp;
    // The quote, the spaces and the semicolon would split or break the name in a shell command.
    // With touch as the handler, the file with exactly this name appears only if the target
    // arrives whole.
    const QString marker = tmp.path() + QStringLiteral("/it's here; rm -rf x");
    setDesktopOpener(QStringLiteral("touch"));
    EXPECT_TRUE(ShellOpen(marker));
    EXPECT_TRUE(QFileInfo::exists(marker));
    // Keeps touch from staying the opener for later tests. The body uses only EXPECT checks, so
    // this line is reached even after one of them fails.
    setDesktopOpener(QString());
}

TEST(FileNameBytes, RoundTripsEveryName)
{
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    // Mixes valid UTF-8 with sequences that a plain decoder would replace and so lose. One literal
    // is split before "e" because a hex escape takes in every hex digit that follows it.
    const Case cases[] = {
        {"ascii", "plain.txt"},
        {"utf-8", "Gr\xc3\xb6\xc3\x9f" "e \xe2\x82\xac \xf0\x9f\x8e\xb5"},
        {"latin-1 byte", "caf\xe9.tmp"},
        {"lone continuation", "a\x80z"},
        {"truncated sequence", "x\xe2\x82"},
        {"overlong slash", "\xc0\xaf"},
        {"encoded surrogate", "\xed\xa0\x80"},
        {"every high byte", QByteArray("\xf8\xf9\xfa\xfb\xfc\xfd\xfe\xff")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fileNameToBytes(fileNameFromBytes(c.bytes)), c.bytes);
    }
    // The round trip alone would also hold for a mapping that garbles every name the same way in
    // both directions, so valid UTF-8 must come out as the real text.
    EXPECT_EQ(fileNameFromBytes("Gr\xc3\xb6\xc3\x9f" "e"), QStringLiteral("Größe"));
}

// A Linux file name is bytes: names that are not UTF-8 are listed, copied
// and deleted like any other, and a tree that keeps one is not reported as
// deleted.
TEST_F(FileToolsFixture, NamesThatAreNotUtf8)
{
    const QByteArray root = QFile::encodeName(tmp_.path());
    // Works on raw bytes through POSIX calls, so the files do not depend on the name conversion
    // under test. A failed ASSERT leaves only the lambda, not the test.
    auto writeFile = [](const QByteArray &p, const QByteArray &content) {
        const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, content.constData(), size_t(content.size())), content.size());
        ::close(fd);
    };
    // Uses lstat, so a link counts by itself, whether or not its target exists.
    auto present = [](const QByteArray &p) {
        struct stat st;
        return lstat(p.constData(), &st) == 0;
    };
    ASSERT_EQ(mkdir((root + "/src").constData(), 0755), 0);
    ASSERT_EQ(mkdir((root + "/src/sub\xfe").constData(), 0755), 0);
    writeFile(root + "/src/caf\xe9.tmp", "coffee");
    writeFile(root + "/src/sub\xfe/x\xff", "inner");

    const QString src = tmp_.path() + QStringLiteral("/src");
    QStringList listed = ListFilesToStringList(src, QStringLiteral("*.*"), true);
    listed.sort();
    // Fatal, because the next lines index both entries. After sorting, "caf" comes before "sub".
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(fileNameToBytes(listed[0]), root + "/src/caf\xe9.tmp");
    EXPECT_EQ(fileNameToBytes(listed[1]), root + "/src/sub\xfe/x\xff");

    // Copied by its bytes.
    const QString dest = folder(QStringLiteral("dest"));
    Ref<TIFilenameContainer> c = make<TIFilenameContainer>();
    c->FileNames.AddStrings(listed);
    Ref<TErrorCounterImp> errs = make<TErrorCounterImp>();
    CopyContainerFiles(c.get(), dest, false, false, errs.get(), true);
    EXPECT_EQ(errs->GetCount(etCriticalError), 0);
    EXPECT_TRUE(present(root + "/dest/caf\xe9.tmp"));
    // The file from the subfolder lands directly in dest; its folder is not recreated.
    EXPECT_TRUE(present(root + "/dest/x\xff"));
    EXPECT_TRUE(IsSameFile(listed[0], dest + QStringLiteral("/") + fileNameFromBytes("caf\xe9.tmp"), false));

    // A read-only file that may not be cleared stays, and the answer says so.
    writeFile(root + "/src/sub\xfe/locked\xe4", "stay");
    ASSERT_EQ(chmod((root + "/src/sub\xfe/locked\xe4").constData(), 0444), 0);
    // Differs from the later call only in the last argument, which decides whether read-only files
    // may be deleted.
    EXPECT_FALSE(DeleteTree(src, QStringLiteral("*.*"), true, true, false));
    EXPECT_TRUE(present(root + "/src/sub\xfe/locked\xe4"));
    EXPECT_FALSE(present(root + "/src/caf\xe9.tmp"));

    // With everything allowed the folder is emptied.
    EXPECT_TRUE(DeleteTree(src, QStringLiteral("*.*"), true, true, true));
    // Needs its own check, since DirectoryIsEmpty ignores subfolders.
    EXPECT_FALSE(present(root + "/src/sub\xfe"));
    EXPECT_TRUE(DirectoryIsEmpty(src));
    EXPECT_TRUE(ShellDeleteFolder(dest));
    EXPECT_FALSE(present(root + "/dest"));
}

TEST_F(FileToolsFixture, AnInstalledProgramFindsItsDataBesideItsBinFolder)
{
    // Ends with a slash, so the parts below are appended without one.
    const QString root = path(QString());
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("prefix/bin")));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("build/wizard")));
    // Without share/lumivox/ the program's own folder holds its data.
    EXPECT_EQ(ProgramDataFolderOf(root + QStringLiteral("prefix/bin/")), root + QStringLiteral("prefix/bin/"));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("prefix/share/lumivox")));
    // The same call as before, now with the share folder in place: the answer follows the disk at
    // the time of the call, so the order of these steps matters.
    EXPECT_EQ(ProgramDataFolderOf(root + QStringLiteral("prefix/bin/")), root + QStringLiteral("prefix/share/lumivox/"));
    // A build folder is no bin/ folder, whatever lies beside it.
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("build/share/lumivox")));
    EXPECT_EQ(ProgramDataFolderOf(root + QStringLiteral("build/wizard/")), root + QStringLiteral("build/wizard/"));
    // A regular file named like the data folder is no data folder.
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("other/bin")));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("other/share")));
    // Inside this test the local variable hides the fixture's file() helper.
    QFile file(root + QStringLiteral("other/share/lumivox"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(ProgramDataFolderOf(root + QStringLiteral("other/bin/")), root + QStringLiteral("other/bin/"));
}
