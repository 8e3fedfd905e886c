#pragma once

#include <QString>
#include <functional>

namespace lumivox::platform {

// A lock that processes of one user share by name, standing in for a named
// mutex: several holders at once, and each can tell whether it is the first
// or the last. It is an advisory lock (flock) on the file name + ".lock" in
// a folder of the user; each holder keeps its own open file, so two holders
// in one process count as two. Testing and acting happen under a short
// exclusive lock on name + ".guard", so that two processes starting at
// once cannot both think they are the first.
class NamedMutex {
public:
    // folder: where the lock files live (created when missing).
    NamedMutex(QString folder, QString name);
    ~NamedMutex();
    NamedMutex(const NamedMutex &) = delete;
    NamedMutex &operator=(const NamedMutex &) = delete;

    // Holds the lock. When no other holder exists, whenFirst runs before
    // anyone else can take the lock. False when the lock file cannot be
    // opened (nothing held, whenFirst not run).
    bool Acquire(const std::function<void()> &whenFirst);
    // Lets go. When no other holder remains, whenLast runs before anyone
    // else can take the lock. Nothing when not held.
    void Release(const std::function<void()> &whenLast);
    bool Held() const { return fd_ >= 0; }

    // The file name used for name: name itself when it is short enough for
    // a file name, else its first 38 characters and a hash of the whole.
    static QString FileNameOf(const QString &name);

private:
    class Guard;
    QString path(const char *suffix) const;

    QString folder_;
    QString name_;
    int fd_ = -1;
};

} // namespace lumivox::platform
