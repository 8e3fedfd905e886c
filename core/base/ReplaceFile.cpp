/*
 * Puts new content in a temporary file beside the target and swaps it in by a rename, which cannot
 * cross file systems. openTemp hands out a descriptor and a name; the caller writes, then ends
 * with either commit or discard, passing both back. An empty name marks an unnamed file
 * throughout, so the two must not be mixed between calls.
 */
#include "core/base/ReplaceFile.h"

#include "core/base/FileNameBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace lumivox::replacefile {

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

// Signal 0 delivers nothing and only tests for the process. EPERM means that it exists under
// another user, so ESRCH alone counts as gone; 0 and negative values would address process groups
// and are ruled out first.
bool processIsGone(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// Temporary files of this target whose writer no longer runs.
void removeLeftovers(const QString &target)
{
    const QFileInfo info(target);
    const QString lead = QLatin1Char('.') + info.fileName() + QLatin1Char('.');
    const QDir folder = info.absoluteDir();
    const QStringList names = folder.entryList({lead + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const QStringList rest = name.mid(lead.size()).split(QLatin1Char('.'));
        // Exactly a pid and a random part must remain. For the target "a", the name ".a.b.12.x"
        // also begins with ".a." but leaves three parts: it belongs to the target "a.b" and is
        // kept.
        if (rest.size() != 2) continue;
        bool ok = false;
        const qint64 pid = rest[0].toLongLong(&ok);
        if (ok && processIsGone(pid)) ::unlink(enc(folder.filePath(name)).constData());
    }
}

int openNamed(const QString &target, QString &name)
{
    const QString folder = QFileInfo(target).absolutePath();
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + QLatin1Char('/') + tempPrefix(target, ::getpid()) + randomPart();
        int fd;
        // O_EXCL fails on a name that exists, so no other file is opened by accident; only EEXIST
        // leads to another random name.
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

} // namespace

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

bool commit(int fd, const QString &name, const QString &target)
{
    QString linked = name;
    if (linked.isEmpty()) {
        // The unnamed file gets its name through /proc, which needs no
        // privilege (unlike AT_EMPTY_PATH).
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        const QString folder = QFileInfo(target).absolutePath();
        for (int attempt = 0; attempt < 100 && linked.isEmpty(); ++attempt) {
            const QString candidate = folder + QLatin1Char('/') + tempPrefix(target, ::getpid()) + randomPart();
            // linkat refuses an existing name and so cannot replace the target itself; rename does
            // that afterwards. AT_SYMLINK_FOLLOW links the open file, not the symbolic link in
            // /proc.
            if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, enc(candidate).constData(), AT_SYMLINK_FOLLOW) == 0)
                linked = candidate;
            else if (errno != EEXIST)
                break;
        }
        if (linked.isEmpty()) {
            const int err = errno;
            ::close(fd);
            // close may change errno, and the caller needs the reason linkat gave.
            errno = err;
            return false;
        }
    }
    const bool closed = ::close(fd) == 0;
    // Matters when close failed: a late write error can surface there, so the rename is skipped
    // and the old target stays.
    int err = errno;
    if (closed && ::rename(enc(linked).constData(), enc(target).constData()) == 0) return true;
    if (closed) err = errno;
    ::unlink(enc(linked).constData());
    errno = err;
    return false;
}

void discard(int fd, const QString &name)
{
    // This is enough for an unnamed file, which vanishes with its last descriptor.
    if (fd >= 0) ::close(fd);
    if (!name.isEmpty()) ::unlink(enc(name).constData());
}

} // namespace lumivox::replacefile
