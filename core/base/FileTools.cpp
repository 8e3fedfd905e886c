/*
 * Matches names against masks, finds, lists, compares, copies and deletes files, and works out the
 * program's, temporary and data folders through POSIX and Linux calls. Mask lists arrive as CR LF
 * text and are split once per call; listing, deleting and pattern search all end in wildcardMatch.
 * Deleting walks folder descriptors instead of paths, and copying writes through a SaveFile.
 * Failures come back as false, -1 or an empty text, except that EraseFile and FindFileInPaths
 * throw EInOutError. The one state kept between calls is the table of fallback temporary folders,
 * guarded by its own mutex.
 */
#include "core/base/FileTools.h"

#include "core/base/CRLFItems.h"
#include "core/base/CoreStrings.h"
#include "platform/FileNameBytes.h"
#include "platform/SaveFile.h"
#include "platform/DesktopOpen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <cerrno>
#include <mutex>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace lumivox {

namespace {

const QChar Slash(QLatin1Char('/'));

// Names go to and come from the system as their bytes, so a name that is
// not UTF-8 is found again (see FileNameBytes.h).
QByteArray enc(const QString &path)
{
    return fileNameToBytes(path);
}

QString dec(const char *name)
{
    return fileNameFromBytes(QByteArrayView(name));
}

// Read-only on this platform: the owner may not write.
bool isReadOnly(mode_t mode)
{
    // Judged by the owner's write bit alone, not by what the process may do: 0444 & 0200 is 0, so
    // such a file counts as read-only even for root.
    return (mode & S_IWUSR) == 0;
}

bool isHidden(const QString &name)
{
    return name.startsWith(QLatin1Char('.'));
}

QString namePart(const QString &path)
{
    return path.mid(path.lastIndexOf(Slash) + 1);
}

// "*.jpg\r\n*.png" gives two masks. An empty text gives an empty list, with which matchesAny finds
// nothing, so no masks means no files and not all files.
QStringList maskList(const QString &masks)
{
    QStringList list;
    const int n = CountCRLFItems(masks);
    for (int i = 0; i < n; ++i) list << GetCRLFItem(masks, i);
    return list;
}

bool matchesAny(const QString &name, const QStringList &masks)
{
    for (const QString &m : masks)
        if (MatchesMask(name, m)) return true;
    return false;
}

// The names in a folder in the order the file system gives them, without
// "." and "..".
QStringList entriesAt(int dirFd)
{
    QStringList names;
    // closedir closes the descriptor it was given, so the stream gets a duplicate and the caller
    // keeps its own. Both share one read position: a second call with the same dirFd would go on
    // at the end and find nothing, hence one call per opened folder.
    const int fd = dup(dirFd);
    if (fd < 0) return names;
    DIR *d = fdopendir(fd);
    if (!d) {
        close(fd);
        return names;
    }
    while (const dirent *e = readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        names << dec(e->d_name);
    }
    closedir(d);
    return names;
}

QStringList entriesOf(const QString &folder)
{
    const int fd = open(enc(folder.isEmpty() ? QStringLiteral(".") : folder).constData(),
                        O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return {};
    QStringList names = entriesAt(fd);
    close(fd);
    return names;
}

// Matches without recursion by remembering the last "*" (starM) and the place in the name where
// its rest was tried (starN). On a mismatch the star takes one character more. For "abcab" and
// "*ab", the rest first matches at 0 but leaves "cab" over, fails at 1 and 2, and matches at 3 up
// to the end. An earlier star never has to be tried again.
bool wildcardMatch(const QString &name, const QString &mask, bool sets)
{
    auto fold = [](QChar c) { return c.toCaseFolded(); };
    // A set at mask[at]: answers whether c is in it and where the set ends;
    // end < 0 when the set is not closed (then '[' is an ordinary character).
    auto matchSet = [&](qsizetype at, QChar c, qsizetype &end) {
        // For "[!a-c]x" at 0, i starts at 2 behind the "!", the range moves it to 4, the loop step
        // to 5, and end becomes 5, the closing bracket. A "]" in first place is an ordinary
        // member, and so is a "-" directly before the closing bracket.
        qsizetype i = at + 1;
        const bool negate = i < mask.size() && mask[i] == QLatin1Char('!');
        if (negate) ++i;
        bool hit = false;
        const QChar fc = fold(c);
        bool first = true;
        for (; i < mask.size() && (first || mask[i] != QLatin1Char(']')); ++i, first = false) {
            if (i + 2 < mask.size() && mask[i + 1] == QLatin1Char('-') && mask[i + 2] != QLatin1Char(']')) {
                if (fold(mask[i]) <= fc && fc <= fold(mask[i + 2])) hit = true;
                i += 2;
            } else if (fold(mask[i]) == fc) {
                hit = true;
            }
        }
        end = i < mask.size() ? i : -1;
        return hit != negate;
    };

    qsizetype n = 0, m = 0, starM = -1, starN = 0;
    while (n < name.size()) {
        if (m < mask.size()) {
            const QChar c = mask[m];
            if (c == QLatin1Char('*')) {
                starM = m++;
                starN = n;
                continue;
            }
            if (c == QLatin1Char('?')) {
                ++m;
                ++n;
                continue;
            }
            qsizetype end = -1;
            if (c == QLatin1Char('[') && sets) {
                const bool hit = matchSet(m, name[n], end);
                if (end >= 0) {
                    if (hit) {
                        m = end + 1;
                        ++n;
                        continue;
                    }
                }
            }
            // end is still -1 for an ordinary character and for an unclosed "[". A closed set that
            // missed has end >= 0 and must not be compared as a literal "[", so it goes on to the
            // star below.
            if (end < 0 && fold(c) == fold(name[n])) {
                ++m;
                ++n;
                continue;
            }
        }
        if (starM < 0) return false;
        m = starM + 1;
        n = ++starN;
    }
    while (m < mask.size() && mask[m] == QLatin1Char('*')) ++m;
    return m == mask.size();
}

// For "README" and "*.*" the plain match fails for lack of a dot; the second try cuts the mask to
// "*" and succeeds. "README.txt" gets no second try because it has a dot.
bool matchesWithDotRule(const QString &name, const QString &mask, bool sets)
{
    if (wildcardMatch(name, mask, sets)) return true;
    // The platform's "*.*" also finds names without an extension.
    return mask.endsWith(QLatin1String(".*")) && !name.contains(QLatin1Char('.'))
           && wildcardMatch(name, mask.chopped(2), sets);
}

bool hasWildcards(const QString &s)
{
    return s.contains(QLatin1Char('*')) || s.contains(QLatin1Char('?'));
}

struct Match {
    QString path;
    bool isFolder;
    std::int64_t size;
};

// The entries a name or pattern finds, in the file system's order (at most
// limit of them). Links count as what they point to; a dangling link as a file.
std::vector<Match> findMatches(const QString &nameOrPattern, std::size_t limit)
{
    std::vector<Match> result;
    auto add = [&](const QString &path) {
        struct stat st;
        // stat follows links, so a link to a folder is reported as a folder. Where it fails but
        // lstat succeeds, the link is dangling and the size is that of the link itself.
        if (stat(enc(path).constData(), &st) == 0) {
            result.push_back({path, S_ISDIR(st.st_mode), std::int64_t(st.st_size)});
            return;
        }
        if (lstat(enc(path).constData(), &st) == 0) result.push_back({path, false, std::int64_t(st.st_size)});
    };
    // Only the last path element can be a pattern; wildcards in the folder part are taken
    // literally. A path that ends in "/" has no last element and finds nothing.
    const QString name = namePart(nameOrPattern);
    if (name.isEmpty()) return result;
    if (!hasWildcards(name)) {
        add(nameOrPattern);
        return result;
    }
    const QString folder = nameOrPattern.left(nameOrPattern.size() - name.size());
    for (const QString &entry : entriesOf(folder)) {
        if (result.size() >= limit) break;
        // Sets are off here, unlike in MatchesMask, so "[1]*.jpg" finds names that really begin
        // with "[1]".
        if (matchesWithDotRule(entry, name, false)) add(folder + entry);
    }
    return result;
}

// Empties the folder open at dirFd but never removes that folder itself. With everything set, the
// masks, the recursive flag and the rule that passes over hidden folders do not apply. The names
// are read in full before the first deletion, so the changes cannot disturb the listing.
bool deleteTreeAt(int dirFd, const QStringList &masks, bool everything, bool recursive, bool removeFolders,
                  bool clearReadOnly)
{
    bool result = true;
    for (const QString &name : entriesAt(dirFd)) {
        const QByteArray n = enc(name);
        struct stat st;
        // Looks at the entry itself, so a link to a folder is not a folder here: it is unlinked
        // like a file and its target stays as it is.
        if (fstatat(dirFd, n.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            // Gone meanwhile is fine; an entry that cannot be looked at stays.
            if (errno != ENOENT) result = false;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            if (!everything && (isHidden(name) || !recursive)) continue;
            // After a failure no further subfolder is entered, while the files at this level are
            // still deleted.
            if (result) {
                // O_NOFOLLOW: a folder swapped for a link meanwhile is not entered.
                const int sub = openat(dirFd, n.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (sub < 0) {
                    result = false;
                } else {
                    result = deleteTreeAt(sub, masks, everything, recursive, removeFolders, clearReadOnly);
                    close(sub);
                }
            }
            // AT_REMOVEDIR takes only empty folders, so a folder that still holds files no mask
            // matched stays and turns the result false.
            if (removeFolders && unlinkat(dirFd, n.constData(), AT_REMOVEDIR) != 0) result = false;
            continue;
        }
        if (!everything && !matchesAny(name, masks)) continue;
        // Unlinking needs write permission on the folder, not on the file, so the system would
        // delete a read-only file without complaint. The refusal therefore has to be made here; a
        // link's own mode says nothing and is passed over.
        if (!S_ISLNK(st.st_mode) && isReadOnly(st.st_mode)) {
            if (!clearReadOnly || fchmodat(dirFd, n.constData(), (st.st_mode & 07777) | S_IWUSR, 0) != 0) {
                result = false;
                continue;
            }
        }
        if (unlinkat(dirFd, n.constData(), 0) != 0) result = false;
    }
    return result;
}

// Appends one full path and CR LF per file to text, which the recursive calls share. Hidden
// folders are not entered, but hidden files are listed when a mask matches them.
void listFiles(const QString &folder, const QStringList &masks, bool recursive, QString &text)
{
    const QString dir = IncludeTrailingPathDelimiterEx(folder);
    for (const QString &name : entriesOf(folder)) {
        const QByteArray path = enc(dir + name);
        struct stat lst, st;
        if (lstat(path.constData(), &lst) != 0) continue;
        if (S_ISDIR(lst.st_mode)) {
            if (recursive && !isHidden(name)) listFiles(dir + name, masks, recursive, text);
            continue;
        }
        // A link to a folder is neither entered nor listed.
        if (S_ISLNK(lst.st_mode) && stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
        if (matchesAny(name, masks)) text += dir + name + QLatin1String("\r\n");
    }
}

bool sameIdentity(const struct stat &a, const struct stat &b)
{
    // Inode numbers repeat between file systems, so the device has to match as well.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool writeAll(int fd, const char *p, std::size_t n)
{
    while (n > 0) {
        // write may take fewer bytes than asked, so the loop moves on by what was really written.
        // A signal before the first byte gives EINTR and is simply tried again.
        const ssize_t w = write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= std::size_t(w);
    }
    return true;
}

bool readAll(int fd, char *p, std::size_t n)
{
    while (n > 0) {
        const ssize_t r = read(fd, p, n);
        if (r < 0 && errno == EINTR) continue;
        // 0 means that the file ended before n bytes came, which counts as failure like a read
        // error.
        if (r <= 0) return false;
        p += r;
        n -= std::size_t(r);
    }
    return true;
}

// The bytes of in (from its start) appended to out: copied inside the
// kernel where the file systems allow it, as cp does, else through a buffer.
bool copyContent(int in, int out)
{
    bool kernelCopy = true;
    for (;;) {
        if (kernelCopy) {
            // The null offsets make the kernel use and advance both files' own positions. Each
            // call copies at most 1 GiB, and 0 means the end of the source. Because the positions
            // have moved along, the buffer loop can take over in the middle of a file without
            // repeating or losing bytes.
            const ssize_t n = copy_file_range(in, nullptr, out, nullptr, std::size_t(1) << 30, 0);
            if (n > 0) continue;
            if (n == 0) return true;
            if (errno == EINTR) continue;
            // Not between these files (other file systems, old kernels):
            // nothing was copied by the failed call, go on with the buffer.
            if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP && errno != EBADF)
                return false;
            kernelCopy = false;
        }
        char buffer[65536];
        const ssize_t r = read(in, buffer, sizeof buffer);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return r == 0;
        if (!writeAll(out, buffer, std::size_t(r))) return false;
    }
}

// Copies a regular file through a temporary file in the target's folder
// (nothing is left behind when the process dies while copying),
// keeping mode and times; the target is replaced only by a complete copy.
// Like the platform's copy, it refuses to replace a read-only target. A
// symbolic link in the target's place is replaced, never judged or written
// through: the copy is the folder's own file.
bool copyFile(const QString &source, const QString &target, TCopyDurability durability)
{
    struct stat s, t;
    // The type is checked before the file is opened, because opening a FIFO for reading would wait
    // for a writer.
    if (stat(enc(source).constData(), &s) != 0 || !S_ISREG(s.st_mode)) return false;
    if (lstat(enc(target).constData(), &t) == 0 && !S_ISLNK(t.st_mode)) {
        // Source and target are already the same file, for instance through a hard link. This
        // counts as copied and comes before the read-only test, so a read-only file copied onto
        // itself succeeds.
        if (sameIdentity(s, t)) return true;
        if (S_ISDIR(t.st_mode) || isReadOnly(t.st_mode)) return false;
    }
    const int in = open(enc(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    SaveFile out(target, durability == TCopyDurability::EachFile ? SaveFile::Sync::Durable : SaveFile::Sync::Deferred,
                 SaveFile::Link::Replace);
    if (!out.open()) {
        close(in);
        return false;
    }
    // errno is passed on before close, which could overwrite it.
    if (!copyContent(in, out.handle())) out.fail(errno);
    close(in);
    // The times are set after the content because every write renews the modification time.
    // IsSameFile relies on equal times to recognise a copy under another path.
    const struct timespec times[2] = {s.st_atim, s.st_mtim};
    if (out.setPermissions(s.st_mode) && futimens(out.handle(), times) != 0) out.fail(errno);
    return out.commit();
}

// Gives a read-only regular file at path its owner's write permission;
// false for anything else. Never through a symbolic link, also not one
// swapped in after the look: the mode is changed on the file that was
// looked at.
bool makeWritable(const QString &path)
{
    // O_PATH needs no read permission on the file. With O_NOFOLLOW a link is opened as the link
    // itself, which the S_ISREG test below then turns down.
    const int fd = open(enc(path).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat t;
    // fchmod does not accept an O_PATH descriptor, so chmod goes through the descriptor's entry in
    // /proc, which leads to the very file that fstat examined. A mode of 0444 becomes 0644.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    const bool made = fstat(fd, &t) == 0 && S_ISREG(t.st_mode) && isReadOnly(t.st_mode)
                      && chmod(self.constData(), (t.st_mode & 07777) | S_IWUSR) == 0;
    close(fd);
    return made;
}

} // namespace

EInOutError::EInOutError(int errorCode, const QString &fileName)
    : Exception(CoreStrings::InOutError.arg(errorCode).arg(fileName)), ErrorCode(errorCode)
{
}

QString IncludeTrailingPathDelimiterEx(const QString &path)
{
    if (path.isEmpty() || path.endsWith(Slash)) return path;
    return path + Slash;
}

QString AddTrailingBackslash(const QString &path)
{
    if (path.isEmpty() || path.back() == Slash) return path;
    return path + Slash;
}

// Only a dot behind the first character of the last element starts an extension: "a/b.tar.gz"
// becomes "a/b.tar", while "a/.profile" (slash 1, dot 2) and "a.d/file" stay as they are.
QString RemoveFileExt(const QString &fileName)
{
    const qsizetype slash = fileName.lastIndexOf(Slash);
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot <= slash + 1) return fileName;
    return fileName.left(dot);
}

QString StripDrive(const QString &path)
{
    qsizetype i = 0;
    while (i < path.size() && path[i] == Slash) ++i;
    return path.mid(i);
}

bool MatchesMask(const QString &name, const QString &mask)
{
    return matchesWithDotRule(name, mask, true);
}

bool FileExistsNoDir(const QString &nameOrPattern)
{
    const std::vector<Match> m = findMatches(nameOrPattern, 2);
    return (!m.empty() && !m[0].isFolder) || (m.size() > 1 && !m[1].isFolder);
}

bool DirectoryExistsEx(const QString &path)
{
    struct stat st;
    return !path.isEmpty() && stat(enc(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Only a visible entry that is not a folder makes the answer false; subfolders, links to folders
// and dot names do not count. A folder that cannot be read gives no entries and so answers true.
bool DirectoryIsEmpty(const QString &folder)
{
    const QString dir = IncludeTrailingPathDelimiterEx(folder);
    for (const QString &name : entriesOf(folder)) {
        if (isHidden(name)) continue;
        struct stat st;
        if (stat(enc(dir + name).constData(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
        return false;
    }
    return true;
}

std::int64_t GetFileSize64(const QString &fileName)
{
    // The limit of size_t(-1) is no limit. Folders are passed over, so a pattern gives the size of
    // the first file it finds, and -1 means there is none.
    for (const Match &m : findMatches(fileName, std::size_t(-1)))
        if (!m.isFolder) return m.size;
    return -1;
}

// Answers true or throws, never false. The exception carries the system's error number, or EISDIR
// for a folder and EACCES for a read-only file, both found before anything is deleted.
bool EraseFile(const QString &fileName)
{
    struct stat st;
    const QByteArray name = enc(fileName);
    if (lstat(name.constData(), &st) != 0) throw EInOutError(errno, fileName);
    if (S_ISDIR(st.st_mode)) throw EInOutError(EISDIR, fileName);
    // The platform does not delete a read-only file.
    if (!S_ISLNK(st.st_mode) && isReadOnly(st.st_mode)) throw EInOutError(EACCES, fileName);
    if (unlink(name.constData()) != 0) throw EInOutError(errno, fileName);
    return true;
}

bool ShellDeleteFolder(const QString &folder)
{
    // Trailing slashes must go first: with "link/" lstat would follow the link and report its
    // target folder, and the test that keeps links out would not work.
    QString path = folder;
    while (path.size() > 1 && path.endsWith(Slash)) path.chop(1);
    if (path.isEmpty()) return false;
    const QByteArray name = enc(path);
    struct stat st;
    if (lstat(name.constData(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode)) return false;
    const int fd = open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    // The mask list may stay empty because everything is set. Hidden and read-only entries go as
    // well, and the folder itself is removed by rmdir only when all of its content is gone.
    const bool emptied = deleteTreeAt(fd, {}, true, true, true, true);
    close(fd);
    return emptied && rmdir(name.constData()) == 0;
}

bool ShellOpen(const QString &fileName, int showCommand)
{
    Q_UNUSED(showCommand);
    if (fileName.trimmed().isEmpty()) return false;
    return desktopOpen(fileName);
}

QString GetTempPathEx()
{
    const QString temp = QDir::tempPath();
    return temp.isEmpty() ? QString() : IncludeTrailingPathDelimiterEx(temp);
}

QString GetTempFolder()
{
    return AddTrailingBackslash(GetTempPathEx());
}

namespace {
// Whether path is a real folder (not a link) of this user, private to it;
// a folder of ours that others may enter is made private first.
bool isPrivateFolderOfUser(const QByteArray &path)
{
    struct stat st;
    if (lstat(path.constData(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return false;
    // Any group or other bit counts: 0755 & 077 is 055, so the folder is set to 0700, and a
    // failure to do so rejects it.
    if ((st.st_mode & 077) != 0 && chmod(path.constData(), 0700) != 0) return false;
    return true;
}

QString makeUserTempPath()
{
    QString base = qEnvironmentVariable("TMPDIR");
    if (base.isEmpty() || !QFileInfo(base).isDir()) base = QStringLiteral("/tmp");
    while (base.size() > 1 && base.endsWith(Slash)) base.chop(1);
    const QString folder = base + QStringLiteral("/lumivox-") + QString::number(geteuid());
    const QByteArray name = enc(folder);
    // errno is read only when mkdir failed. An existing name is not enough, since other users can
    // create names in /tmp too; the check of type, owner and mode decides.
    if (mkdir(name.constData(), 0700) == 0 || errno == EEXIST)
        if (isPrivateFolderOfUser(name)) return folder + Slash;
    // The name belongs to someone else: a private folder for this process,
    // made once per such name.
    static std::mutex lock;
    static QHash<QString, QString> fallbacks;
    std::lock_guard guard(lock);
    // The reference stays valid because the table is not touched again under this lock. A fallback
    // that has vanished or changed hands is replaced by a new one, and after a failed mkdtemp the
    // entry stays empty, so the next call tries again.
    QString &fallback = fallbacks[folder];
    if (fallback.isEmpty() || !isPrivateFolderOfUser(enc(fallback))) {
        QByteArray pattern = enc(folder + QStringLiteral("-XXXXXX"));
        if (mkdtemp(pattern.data()) == nullptr) return {};
        fallback = QString::fromLocal8Bit(pattern);
    }
    return fallback + Slash;
}
} // namespace

QString GetUserTempPath()
{
    return makeUserTempPath();
}

QString GetProgramFileName()
{
    char buffer[4096];
    // readlink writes no terminating zero, so the length has to come from n.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    return QString::fromLocal8Bit(buffer, qsizetype(n));
}

QString GetProgramFolder()
{
    const QString file = GetProgramFileName();
    const qsizetype slash = file.lastIndexOf(Slash);
    return slash < 0 ? QString() : file.left(slash + 1);
}

// "/usr/bin/" leads to "/usr/share/lumivox/" when that folder exists. In any other layout the data
// is expected beside the program, and the folder comes back unchanged.
QString ProgramDataFolderOf(const QString &programFolder)
{
    const QDir program(programFolder);
    if (program.dirName() == QLatin1String("bin")) {
        const QFileInfo data(program.absoluteFilePath(QStringLiteral("../share/lumivox")));
        if (data.isDir()) return IncludeTrailingPathDelimiterEx(QDir::cleanPath(data.absoluteFilePath()));
    }
    return programFolder;
}

QString GetProgramDataFolder()
{
    return ProgramDataFolderOf(GetProgramFolder());
}

QString GetAppDataPath()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? QString() : IncludeTrailingPathDelimiterEx(data);
}

QString GetDocumentsPath()
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty()) documents = QDir::homePath();
    return IncludeTrailingPathDelimiterEx(documents);
}

// Tries the name as given first, then four places for each search folder, and answers the cleaned
// path of the first hit. found is empty whenever the answer is false. A base folder that is not a
// folder throws ENOTDIR, but only when fileName is not empty.
bool FindFileInPaths(const QString &fileName, const QString &baseFolder, const QStringList &searchFolders,
                     QString &found)
{
    found.clear();
    if (fileName.isEmpty()) return false;
    QString base;
    if (baseFolder.isEmpty()) {
        base = QDir::currentPath();
    } else {
        if (!QFileInfo(baseFolder).isDir()) throw EInOutError(ENOTDIR, baseFolder);
        base = QFileInfo(baseFolder).absoluteFilePath();
    }
    // Relative names resolve against the base folder, without making it current.
    auto resolve = [&base](const QString &p) { return QDir::isAbsolutePath(p) ? p : base + Slash + p; };
    auto tryCandidate = [&](const QString &candidate) {
        const QString full = resolve(candidate);
        if (!FileExistsNoDir(full)) return false;
        found = QDir::cleanPath(full);
        return true;
    };

    if (tryCandidate(fileName)) return true;
    const QString name = namePart(fileName);
    if (name.isEmpty()) return false;
    const QString root(Slash);
    for (const QString &folder : searchFolders) {
        const QString f = IncludeTrailingPathDelimiterEx(folder);
        // For "pics/a.png" and the folder "/data" these are "/data/pics/a.png", "/data/a.png",
        // "/pics/a.png" and "/a.png". The last two do not depend on the folder, so they are tried
        // before the second search folder and not at all when the list is empty.
        const QString candidates[] = {f + fileName, f + name, root + StripDrive(fileName), root + name};
        for (const QString &c : candidates)
            if (tryCandidate(c)) return true;
    }
    return false;
}

// Deletes the files that match masks and keeps folder itself. Without recursive, subfolders are
// left alone even when removeFolders is set; hidden subfolders are always left alone.
bool DeleteTree(const QString &folder, const QString &masks, bool recursive, bool removeFolders,
                bool clearReadOnly)
{
    const int fd = open(enc(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // No folder: nothing to delete. A folder that cannot be opened keeps its files.
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR;
    const bool result = deleteTreeAt(fd, maskList(masks), false, recursive, removeFolders, clearReadOnly);
    close(fd);
    return result;
}

QString ListFilesAsText(const QString &folder, const QString &masks, bool recursive)
{
    QString text;
    listFiles(folder, maskList(masks), recursive, text);
    return text;
}

QStringList ListFilesToStringList(const QString &folder, const QString &masks, bool recursive)
{
    TStringList lines;
    lines.SetText(ListFilesAsText(folder, masks, recursive));
    return lines.toStringList();
}

// Goes from cheap to costly tests: same path, same inode, then name, modification time in whole
// seconds and size, and only then the content. ignoreNames drops the name test alone, so equal
// content with different times still answers false.
bool IsSameFile(const QString &fileA, const QString &fileB, bool ignoreNames)
{
    if (fileA == fileB) return FileExistsNoDir(fileA);
    if (!FileExistsNoDir(fileA) || !FileExistsNoDir(fileB)) return false;
    struct stat a, b;
    if (stat(enc(fileA).constData(), &a) != 0 || stat(enc(fileB).constData(), &b) != 0) return false;
    if (sameIdentity(a, b)) return true;
    if (!ignoreNames && QString::compare(namePart(fileA), namePart(fileB), Qt::CaseInsensitive) != 0) return false;
    if (a.st_mtim.tv_sec != b.st_mtim.tv_sec) return false;
    if (a.st_size != b.st_size) return false;

    const int fa = open(enc(fileA).constData(), O_RDONLY | O_CLOEXEC);
    const int fb = fa < 0 ? -1 : open(enc(fileB).constData(), O_RDONLY | O_CLOEXEC);
    bool same = fa >= 0 && fb >= 0;
    constexpr std::size_t Block = 0xFFFF;
    std::vector<char> da(Block), db(Block);
    // 70000 bytes are compared as 65535 and then 4465. Two empty files skip the loop and are the
    // same once both could be opened. If one shrinks meanwhile, readAll fails and they count as
    // different.
    for (off_t left = a.st_size; same && left > 0;) {
        const std::size_t n = std::size_t(std::min<off_t>(left, off_t(Block)));
        same = readAll(fa, da.data(), n) && readAll(fb, db.data(), n) && std::memcmp(da.data(), db.data(), n) == 0;
        left -= off_t(n);
    }
    if (fa >= 0) close(fa);
    if (fb >= 0) close(fb);
    return same;
}

// Copies each named file straight into destFolder, without its source folders. A failure is
// reported to errorCounter, if there is one, and does not stop the files that follow.
void CopyContainerFiles(IFilenameContainer *container, const QString &destFolder, bool retryReadOnly,
                        bool replaceNames, IErrorCounter *errorCounter, bool critical, TCopyDurability durability)
{
    if (!container) return;
    const Ref<IStringList> names = container->GetFileNames();
    if (!names) return;
    const QString folder = IncludeTrailingPathDelimiterEx(destFolder);
    // Which source each target received in this run.
    QHash<QString, std::pair<dev_t, ino_t>> written;

    const int count = names->GetCount();
    for (int i = 0; i < count; ++i) {
        const QString source = names->Get(i);
        if (source.isEmpty()) continue;
        const QString target = folder + namePart(source);
        struct stat s;
        const bool sourceOk = stat(enc(source).constData(), &s) == 0;

        bool copied = false;
        // The same source listed twice counts as copied without a second copy, while a different
        // source with the same file name fails and is reported. Sources are compared by device and
        // inode, so two paths to one file are one source. Failed copies are not recorded, which
        // leaves the target free for a later source.
        auto previous = written.constFind(target);
        if (previous != written.constEnd()) {
            // A second source of the same name would overwrite the first.
            copied = sourceOk && previous->first == s.st_dev && previous->second == s.st_ino;
        } else {
            copied = copyFile(source, target, durability);
            // makeWritable answers true only when it really changed a read-only file, so the copy
            // is not repeated when the first attempt failed for another reason.
            if (!copied && retryReadOnly && makeWritable(target)) copied = copyFile(source, target, durability);
            if (copied && sourceOk) written.insert(target, {s.st_dev, s.st_ino});
        }

        if (copied && replaceNames) container->ReplaceFileName(source, target);
        if (!copied && errorCounter)
            errorCounter->AddError(CoreStrings::FileCopyFailed.arg(source, folder), 108,
                                   critical ? etCriticalError : etWarning);
    }
}

// syncfs writes out the whole file system that holds path, so one call after a run of copies
// covers every file on it. Any readable file or folder there will do as path.
bool SyncFileSystemOf(const QString &path)
{
    int fd;
    do fd = open(enc(path).constData(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    const bool ok = syncfs(fd) == 0;
    close(fd);
    return ok;
}

} // namespace lumivox
