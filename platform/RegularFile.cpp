/*
 * The path is opened first and the descriptor then judged with fstat, so the type checked belongs
 * to the very file handed back, even if the name is pointed elsewhere meanwhile.
 */
#include "platform/RegularFile.h"

#include "platform/FileNameBytes.h"
#include "platform/PlatformLog.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumivox {

int openRegularFile(const QString &path, int flags)
{
    const QByteArray name = fileNameToBytes(path);
    int fd;
    do fd = ::open(name.constData(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    struct stat st {};
    int error = 0;
    if (::fstat(fd, &st) != 0)
        error = errno;
    else if (S_ISDIR(st.st_mode))
        error = EISDIR;
    else if (!S_ISREG(st.st_mode))
        error = EINVAL;
    else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        error = errno;
    if (error == 0) return fd;
    ::close(fd);
    if (error == EINVAL) qCWarning(lcPlatform) << "not opened, no regular file:" << path;
    // Set last because the close and the log line may change errno, which callers read for the
    // reason.
    errno = error;
    return -1;
}

ScopedDescriptor::~ScopedDescriptor()
{
    if (fd_ >= 0) ::close(fd_);
}

} // namespace lumivox
