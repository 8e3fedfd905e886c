#pragma once

#include <QFile>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace lumivox::test {

// A named pipe nobody writes to: opening it for reading waits until a
// writer comes. A watchdog thread becomes that writer once the deadline has
// passed, so that a reader stuck on the pipe is freed and the test fails
// (freedAReader()) instead of hanging the whole run.
class NamedPipe {
public:
    explicit NamedPipe(const QString &path, std::chrono::seconds deadline = std::chrono::seconds(60))
        : path_(QFile::encodeName(path))
    {
        made_ = ::mkfifo(path_.constData(), 0644) == 0;
        if (made_) watchdog_ = std::thread([this, deadline] { watch(deadline); });
    }
    ~NamedPipe()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (watchdog_.joinable()) watchdog_.join();
        if (made_) ::unlink(path_.constData());
    }
    NamedPipe(const NamedPipe &) = delete;
    NamedPipe &operator=(const NamedPipe &) = delete;

    bool made() const { return made_; }
    // True when a reader had to be freed: it waited for the deadline.
    bool freedAReader() const { return freed_; }

private:
    void watch(std::chrono::seconds deadline)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (wake_.wait_for(lock, deadline, [this] { return stop_; })) return;
        // Opening for writing succeeds only while a reader waits; the
        // reader then reads the end of the file at once.
        while (!stop_) {
            const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                freed_ = true;
                ::close(fd);
            }
            wake_.wait_for(lock, std::chrono::milliseconds(50), [this] { return stop_; });
        }
    }

    QByteArray path_;
    bool made_ = false;
    std::atomic<bool> freed_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread watchdog_;
};

} // namespace lumivox::test
