#pragma once

#include <QString>

namespace lumivox {

// Opens path with the open flags given (O_RDONLY, O_RDWR, O_CREAT, …; the
// descriptor is always close-on-exec) only when it is a regular file: the
// one check every reader of the system's files (projects, shows, settings
// files, pictures) goes through. The open itself never waits: a named pipe
// nobody writes to, or a device, would otherwise stop the calling thread in
// open() until something happened on its other end. The descriptor comes
// back in blocking mode; -1 with errno set when the file cannot be opened,
// EISDIR for a folder and EINVAL for anything else that is no regular file.
int openRegularFile(const QString &path, int flags);

// A descriptor that closes itself. Readers hand it to QFile without giving
// up the close (QFileDevice::DontCloseHandle): a close made inside Qt is one
// the thread sanitizer does not see, so it would take the next open that
// reuses the number on another thread for a race with this one.
class ScopedDescriptor {
public:
    explicit ScopedDescriptor(int fd) noexcept : fd_(fd) {}
    ~ScopedDescriptor();
    ScopedDescriptor(const ScopedDescriptor &) = delete;
    ScopedDescriptor &operator=(const ScopedDescriptor &) = delete;
    int get() const noexcept { return fd_; }

private:
    int fd_;
};

} // namespace lumivox
