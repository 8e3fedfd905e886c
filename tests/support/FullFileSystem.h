#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <cerrno>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace lumivox::test {

// A small tmpfs on a new folder, for tests of what a full disk does. It is
// mounted in a mount namespace of the calling thread's own (made private
// on first use), so nothing outside this thread and the processes it
// starts ever sees it, and a test that dies leaves no mount behind. Where
// mounting is not permitted, mounted() is false and the test skips.
class FullFileSystem {
public:
    explicit FullFileSystem(int kib = 256)
    {
        if (!privateNamespace()) return;
        QByteArray path = QDir::tempPath().toLocal8Bit() + "/lumivox-full-XXXXXX";
        if (::mkdtemp(path.data()) == nullptr) return;
        const QByteArray options = "size=" + QByteArray::number(kib) + "k,mode=0755";
        if (::mount("lumivox-full", path.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) != 0) {
            ::rmdir(path.constData());
            return;
        }
        path_ = QString::fromLocal8Bit(path);
    }
    ~FullFileSystem()
    {
        if (path_.isEmpty()) return;
        ::umount2(path_.toLocal8Bit().constData(), MNT_DETACH);
        ::rmdir(path_.toLocal8Bit().constData());
    }
    FullFileSystem(const FullFileSystem &) = delete;
    FullFileSystem &operator=(const FullFileSystem &) = delete;

    bool mounted() const { return !path_.isEmpty(); }
    const QString &path() const { return path_; }
    QString filePath(const QString &name) const { return path_ + QLatin1Char('/') + name; }

    // Takes up every byte left (in a file named "filler"); true when the
    // file system then refuses a further byte.
    bool fill() const
    {
        const int fd = ::open(filePath(QStringLiteral("filler")).toLocal8Bit().constData(),
                              O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0) return false;
        static const char block[4096] = {};
        for (std::size_t size = sizeof block; size > 0;) {
            if (::write(fd, block, size) < 0) {
                if (errno != ENOSPC) break;
                size /= 2;
            }
        }
        const bool full = ::write(fd, block, 1) < 0 && errno == ENOSPC;
        ::close(fd);
        return full;
    }

private:
    static bool privateNamespace()
    {
        thread_local const bool done = ::unshare(CLONE_NEWNS) == 0
                                       && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        return done;
    }

    QString path_;
};

} // namespace lumivox::test

// Skips the running test when no file system can be mounted here.
#define LUMIVOX_REQUIRE_MOUNT(fs)                                                                                  \
    if (!(fs).mounted()) GTEST_SKIP() << "mounting a file system is not permitted here"
