#include "platform/NamedMutex.h"
#include "platform/PlatformLog.h"

#include <QCryptographicHash>
#include <QDir>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace lumivox::platform {

namespace {
// Room for the suffixes within the 255 bytes of a file name.
constexpr qsizetype MaxNameBytes = 200;

int openLockFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    return ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

int flockRetry(int fd, int operation)
{
    int rc;
    do rc = ::flock(fd, operation);
    while (rc != 0 && errno == EINTR);
    return rc;
}
// What a holder does when it is the first or the last must not keep the
// lock from being taken or given back.
void runQuietly(const std::function<void()> &action)
{
    if (!action) return;
    try {
        action();
    } catch (...) {
        qCWarning(lcPlatform) << "an unlock step failed";
    }
}
} // namespace

// The exclusive guard around a test and what follows from it.
class NamedMutex::Guard {
public:
    explicit Guard(const QString &path) : fd_(openLockFile(path))
    {
        if (fd_ >= 0) flockRetry(fd_, LOCK_EX);
    }
    ~Guard()
    {
        if (fd_ >= 0) ::close(fd_); // closing drops the lock
    }
    Guard(const Guard &) = delete;
    Guard &operator=(const Guard &) = delete;

private:
    int fd_;
};

NamedMutex::NamedMutex(QString folder, QString name) : folder_(std::move(folder)), name_(std::move(name)) {}

NamedMutex::~NamedMutex()
{
    Release({});
}

QString NamedMutex::FileNameOf(const QString &name)
{
    if (name.toUtf8().size() <= MaxNameBytes) return name;
    const QByteArray hash = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Md5).toHex();
    return name.left(38) + QLatin1Char('-') + QString::fromLatin1(hash);
}

QString NamedMutex::path(const char *suffix) const
{
    QString folder = folder_;
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder + FileNameOf(name_) + QLatin1String(suffix);
}

bool NamedMutex::Acquire(const std::function<void()> &whenFirst)
{
    if (Held()) return true;
    QDir().mkpath(folder_);
    const Guard guard(path(".guard"));
    const int fd = openLockFile(path(".lock"));
    if (fd < 0) return false;
    // Exclusive succeeds only while nobody else holds the lock.
    const bool first = flockRetry(fd, LOCK_EX | LOCK_NB) == 0;
    if (first) runQuietly(whenFirst);
    if (flockRetry(fd, LOCK_SH) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void NamedMutex::Release(const std::function<void()> &whenLast)
{
    if (!Held()) return;
    const Guard guard(path(".guard"));
    ::close(fd_);
    fd_ = -1;
    const int test = openLockFile(path(".lock"));
    if (test < 0) return;
    const bool last = flockRetry(test, LOCK_EX | LOCK_NB) == 0;
    if (last) runQuietly(whenLast);
    ::close(test);
}

} // namespace lumivox::platform
