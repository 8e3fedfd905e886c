#include "platform/SaveFile.h"

#include "platform/FileNameBytes.h"
#include "platform/PlatformLog.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumivox {

namespace {

// File names are bytes: a name that is not UTF-8 comes back as it was.
QByteArray enc(const QString &path)
{
    return fileNameToBytes(path);
}

// ".<name>.<pid>." : the part of a temporary name that tells the target
// and the process that wrote it.
QString tempPrefix(const QString &target, qint64 pid)
{
    return QLatin1Char('.') + QFileInfo(target).fileName() + QLatin1Char('.') + QString::number(pid) + QLatin1Char('.');
}

QString randomPart()
{
    return QString::number(QRandomGenerator::global()->generate(), 36);
}

bool processIsGone(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// Temporary files of this target whose writer no longer runs. Listed as
// bytes: a target whose name is not UTF-8 has leftovers of the same bytes.
void removeLeftovers(const QString &target)
{
    const QFileInfo info(target);
    const QByteArray folder = enc(info.absolutePath());
    const QByteArray lead = '.' + enc(info.fileName()) + '.';
    DIR *dir = ::opendir(folder.constData());
    if (!dir) return;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith(lead)) continue;
        const QList<QByteArray> rest = name.sliced(lead.size()).split('.');
        if (rest.size() != 2) continue;
        bool ok = false;
        const qint64 pid = rest[0].toLongLong(&ok);
        if (ok && processIsGone(pid)) ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

int openNamed(const QString &target, QString &name)
{
    const QString folder = QFileInfo(target).absolutePath();
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + QLatin1Char('/') + tempPrefix(target, ::getpid()) + randomPart();
        int fd;
        do fd = ::open(enc(name).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        while (fd < 0 && errno == EINTR);
        if (fd >= 0 || errno != EEXIST) {
            if (fd < 0) name.clear();
            return fd;
        }
    }
    name.clear();
    errno = EEXIST;
    return -1;
}

// A descriptor open for writing on a new temporary file beside target, or
// -1 with errno set; name is empty for an unnamed file.
int openTemp(const QString &target, QString &name)
{
    removeLeftovers(target);
    name.clear();
    int fd;
    do fd = ::open(enc(QFileInfo(target).absolutePath()).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd >= 0) return fd;
    // File systems without unnamed files answer one of these.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return -1;
    return openNamed(target, name);
}

// Gives an unnamed temporary file a name beside target, through /proc,
// which needs no privilege (unlike AT_EMPTY_PATH); false with errno set.
bool linkUnnamed(int fd, const QString &target, QString &name)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    const QString folder = QFileInfo(target).absolutePath();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = folder + QLatin1Char('/') + tempPrefix(target, ::getpid()) + randomPart();
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, enc(candidate).constData(), AT_SYMLINK_FOLLOW) == 0) {
            name = candidate;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    errno = EEXIST;
    return false;
}

// Copies everything of from into to, both from their start; false with
// errno set.
bool copyWhole(int from, int to)
{
    char buffer[65536];
    off_t at = 0;
    for (;;) {
        const ssize_t n = ::pread(from, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::pwrite(to, buffer + done, std::size_t(n - done), at + done);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                if (w == 0) errno = EIO;
                return false;
            }
            done += w;
        }
        at += n;
    }
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

bool mayReplaceFile(const QString &path)
{
    struct stat st {};
    if (::stat(enc(path).constData(), &st) != 0) return true;
    if (::geteuid() == 0) return (st.st_mode & S_IWUSR) != 0;
    return ::faccessat(AT_FDCWD, enc(path).constData(), W_OK, AT_EACCESS) == 0;
}

SaveFile::SaveFile(const QString &target, Sync sync, Link link) : target_(target), sync_(sync), link_(link) {}

SaveFile::~SaveFile()
{
    if (!committed_) discard();
}

bool SaveFile::failAndLog(int error, const char *step)
{
    if (error_ == 0) error_ = error;
    qCWarning(lcPlatform).noquote() << "cannot save" << target_ << QLatin1String("(") + QLatin1String(step)
                                           + QLatin1String("):") << QString::fromLocal8Bit(std::strerror(error));
    errno = error_;
    return false;
}

bool SaveFile::open()
{
    if (fd_ >= 0 || committed_) return failAndLog(EBUSY, "open");
    QFileInfo info(target_);
    // Saving through a link replaces the file it points to, not the link.
    const bool replaceLink = link_ == Link::Replace && info.isSymLink();
    if (!replaceLink && info.isSymLink() && !info.symLinkTarget().isEmpty()) info = QFileInfo(info.symLinkTarget());
    target_ = info.absoluteFilePath();
    struct stat st {};
    // A link that is replaced protects nothing and passes on no mode.
    exists_ = !replaceLink && ::stat(enc(target_).constData(), &st) == 0;
    if (exists_ && S_ISDIR(st.st_mode)) return failAndLog(EISDIR, "open");
    if (exists_ && !mayReplaceFile(target_)) return failAndLog(EACCES, "open");
    if (exists_) before_ = st;
    fd_ = openTemp(target_, tempName_);
    if (fd_ < 0) return failAndLog(errno, "create temporary file");
    // The replacement keeps the permissions of the file it replaces.
    if (exists_ && ::fchmod(fd_, st.st_mode & 07777) != 0) return failAndLog(errno, "chmod");
    return !exists_ || keepOwner();
}

// Gives the temporary file the owner and group of the file it replaces;
// where the running user may not, the commit writes in place instead.
bool SaveFile::keepOwner()
{
    struct stat temp {};
    if (::fstat(fd_, &temp) != 0) return failAndLog(errno, "stat");
    if (temp.st_uid == before_.st_uid && temp.st_gid == before_.st_gid) return true;
    const uid_t owner = temp.st_uid == before_.st_uid ? uid_t(-1) : before_.st_uid;
    if (::fchown(fd_, owner, before_.st_gid) == 0) {
        // A change of owner clears the set-user-ID and set-group-ID bits.
        return ::fchmod(fd_, before_.st_mode & 07777) == 0 || failAndLog(errno, "chmod");
    }
    if (errno != EPERM && errno != EINVAL) return failAndLog(errno, "chown");
    inPlace_ = true;
    return true;
}

bool SaveFile::write(QByteArrayView bytes)
{
    if (error_ != 0) {
        errno = error_;
        return false;
    }
    if (fd_ < 0) return failAndLog(EBADF, "write");
    const char *p = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, std::size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return failAndLog(n < 0 ? errno : EIO, "write");
        p += n;
        left -= n;
    }
    return true;
}

bool SaveFile::setPermissions(mode_t mode)
{
    if (error_ != 0) return false;
    if (fd_ < 0) return failAndLog(EBADF, "chmod");
    modeAsked_ = !exists_ || (mode & 07777) != (before_.st_mode & 07777);
    mode_ = mode & 07777;
    return ::fchmod(fd_, mode & 07777) == 0 || failAndLog(errno, "chmod");
}

void SaveFile::fail(int error)
{
    failAndLog(error != 0 ? error : EIO, "write");
}

bool SaveFile::commit()
{
    if (committed_) return true;
    if (fd_ < 0 && error_ == 0) return failAndLog(EBADF, "commit");
    if (error_ != 0) {
        discard();
        errno = error_;
        return false;
    }
    if (inPlace_) return commitInPlace();
    if (sync_ == Sync::Durable && ::fsync(fd_) != 0) {
        failAndLog(errno, "sync");
        discard();
        return false;
    }
    if (tempName_.isEmpty() && !linkUnnamed(fd_, target_, tempName_)) {
        failAndLog(errno, "link");
        discard();
        return false;
    }
    // Some file systems report a failed write-back only at the close.
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        failAndLog(errno, "close");
        discard();
        return false;
    }
    if (::rename(enc(tempName_).constData(), enc(target_).constData()) != 0) {
        failAndLog(errno, "rename");
        discard();
        return false;
    }
    tempName_.clear();
    committed_ = true;
    return true;
}

// The owner of the target cannot be kept by a rename: the new content goes
// into the target itself, with the previous content synced beside it until
// the new one is.
bool SaveFile::commitInPlace()
{
    struct stat content {};
    if (::fstat(fd_, &content) != 0) {
        failAndLog(errno, "stat");
        discard();
        return false;
    }
    const off_t size = content.st_size;
    int target;
    do target = ::open(enc(target_).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    while (target < 0 && errno == EINTR);
    int error = target < 0 ? errno : 0;
    // Only the file that was judged at open: not one swapped in since.
    struct stat current {};
    if (error == 0 && ::fstat(target, &current) != 0) error = errno;
    else if (error == 0 && (!S_ISREG(current.st_mode) || !sameFile(current, before_))) error = ESTALE;
    // The mode the caller asked for; back to the previous one on failure.
    const bool newMode = error == 0 && modeAsked_;
    if (newMode && ::fchmod(target, mode_) != 0) error = errno;
    const char *step = "write in place";
    QString backupName;
    int backup = -1;
    if (error == 0) {
        backup = openTemp(target_, backupName);
        if (backup < 0
            || ::fchmod(backup, before_.st_mode & 0777) != 0 || !copyWhole(target, backup) || ::fsync(backup) != 0
            || (backupName.isEmpty() && !linkUnnamed(backup, target_, backupName))) {
            error = errno;
            step = "copy the previous content";
        }
    }
    // Space for the whole new content first: a full disk stops the save
    // before the target is touched. File systems without reservation go on.
    if (error == 0 && size > current.st_size && ::fallocate(target, FALLOC_FL_KEEP_SIZE, 0, size) != 0
        && errno != EOPNOTSUPP && errno != ENOSYS)
        error = errno;
    bool touched = false;
    if (error == 0) {
        touched = true;
        if (!copyWhole(fd_, target) || ::ftruncate(target, size) != 0 || ::fsync(target) != 0) error = errno;
    }
    if (error != 0 && touched) {
        // The previous content back from the copy beside it; should even
        // that fail, the copy stays.
        if (copyWhole(backup, target) && ::ftruncate(target, current.st_size) == 0 && ::fsync(target) == 0)
            touched = false;
        else
            qCWarning(lcPlatform).noquote() << "the previous content of" << target_ << "is kept in" << backupName;
    }
    if (error != 0 && newMode) ::fchmod(target, current.st_mode & 07777);
    if (error == 0 && ::close(target) != 0) error = errno;
    else if (error != 0 && target >= 0) ::close(target);
    if (backup >= 0) ::close(backup);
    if (!backupName.isEmpty() && (error == 0 || !touched)) ::unlink(enc(backupName).constData());
    if (error != 0) {
        failAndLog(error, step);
        discard();
        return false;
    }
    discard();
    committed_ = true;
    return true;
}

void SaveFile::discard()
{
    const int err = errno;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!tempName_.isEmpty()) ::unlink(enc(tempName_).constData());
    tempName_.clear();
    errno = err;
}

QString SaveFile::errorString() const
{
    return QString::fromLocal8Bit(std::strerror(error_));
}

bool saveFileContents(const QString &target, QByteArrayView bytes)
{
    SaveFile file(target);
    return file.open() && file.write(bytes) && file.commit();
}

} // namespace lumivox
