#include "slideshow/undo/UndoFolder.h"

#include "slideshow/SlideShowLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumivox::UndoFolder {

namespace {

// Process folders are "p<pid>-XXXXXX"; the pid is only a hint for people.
const QLatin1String FolderPrefix("p");

// Step files that an earlier version left directly in the root are taken
// for leftovers once they are this old.
constexpr qint64 LooseFileAgeSeconds = 24 * 3600;

struct Held {
    QString path; // with a trailing slash
    int fd = -1;  // the open folder, locked
};

struct Registry {
    std::mutex lock;
    std::map<QString, Held> folders; // keyed by the undo root
    pid_t owner = 0;                 // the process that made them
    bool cleanupQueued = false;
};

Registry &registry()
{
    static auto *r = new Registry; // outlives the static destructors that free steps
    return *r;
}

// At exit: each folder of this process goes with what is left in it.
void removeOwnFolders()
{
    Registry &r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    if (r.owner != getpid()) return;
    for (auto &[root, held] : r.folders) {
        QDir(held.path).removeRecursively();
        if (held.fd >= 0) ::close(held.fd);
        held.fd = -1;
    }
    r.folders.clear();
}

// Makes a new folder below undoRoot and locks it. A sweep that locked the
// fresh folder first removes it: the lock then holds a folder that is gone,
// and another is made.
bool makeLocked(const QString &undoRoot, Held &out)
{
    if (!QDir().mkpath(undoRoot)) return false;
    for (int attempt = 0; attempt < 16; ++attempt) {
        QByteArray pattern = QFile::encodeName(undoRoot + FolderPrefix) + QByteArray::number(getpid()) + "-XXXXXX";
        if (!::mkdtemp(pattern.data())) return false;
        const int fd = ::open(pattern.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat held {}, now {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && ::stat(pattern.constData(), &now) == 0
            && held.st_dev == now.st_dev && held.st_ino == now.st_ino) {
            out.path = QFile::decodeName(pattern) + QLatin1Char('/');
            out.fd = fd;
            return true;
        }
        ::close(fd);
    }
    return false;
}

} // namespace

int sweep(const QString &undoRoot)
{
    const QDir root(undoRoot);
    int removed = 0;
    const auto folders = root.entryInfoList({FolderPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo &info : folders) {
        const QByteArray path = QFile::encodeName(info.absoluteFilePath());
        const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        // A lock that can be taken has no process behind it any more; the
        // folder is removed while the lock is held, so that a process
        // making it just now finds it gone and makes another.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (QDir(info.absoluteFilePath()).removeRecursively()) ++removed;
            else qCWarning(lcSlideShow) << "the undo folder of an ended program could not be removed:" << info.absoluteFilePath();
        }
        ::close(fd);
    }
    // Step files of earlier versions lay in the root itself.
    const QDateTime oldest = QDateTime::currentDateTimeUtc().addSecs(-LooseFileAgeSeconds);
    for (const QFileInfo &info : root.entryInfoList({QStringLiteral("Undo*.nvu")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks))
        if (info.lastModified().toUTC() < oldest && QFile::remove(info.absoluteFilePath())) ++removed;
    return removed;
}

QString processFolder(const QString &undoRoot)
{
    if (undoRoot.isEmpty()) return {};
    Registry &r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    // A forked child makes folders of its own and leaves its parent's alone.
    if (r.owner != getpid()) {
        for (auto &[root, held] : r.folders)
            if (held.fd >= 0) ::close(held.fd);
        r.folders.clear();
        r.owner = getpid();
    }
    auto it = r.folders.find(undoRoot);
    if (it != r.folders.end()) return it->second.path;
    sweep(undoRoot);
    Held held;
    if (!makeLocked(undoRoot, held)) {
        qCWarning(lcSlideShow) << "the undo folder could not be made below" << undoRoot << strerror(errno);
        return {};
    }
    if (!r.cleanupQueued) {
        r.cleanupQueued = true;
        std::atexit(removeOwnFolders);
    }
    r.folders.emplace(undoRoot, held);
    return held.path;
}

bool remake(const QString &undoRoot)
{
    Registry &r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.folders.find(undoRoot);
    if (it == r.folders.end() || r.owner != getpid()) return false;
    Held &held = it->second;
    const QByteArray path = QFile::encodeName(held.path);
    if (!QDir().mkpath(undoRoot) || (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)) return false;
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    if (held.fd >= 0) ::close(held.fd);
    held.fd = fd;
    return true;
}

} // namespace lumivox::UndoFolder
