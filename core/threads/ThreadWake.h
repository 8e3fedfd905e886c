#pragma once

#include <functional>
#include <memory>

class QObject;

namespace lumivox {

// Lets any thread run a handler on the thread that created this object,
// without handing a Qt object between threads: Wake() writes to an eventfd
// that a socket notifier of the owning thread watches (the same way as the
// GUI-thread dispatcher), so the thread sanitizer sees the hand-over. Wakes
// that come before the owner gets to its events run the handler once.
// Without an eventfd (no descriptors left) a 50 ms timer runs the handler
// instead, so it must do nothing when there is nothing new.
// The owner keeps waking threads away before it frees the object.
class TThreadWake {
public:
    explicit TThreadWake(std::function<void()> handler);
    ~TThreadWake();
    TThreadWake(const TThreadWake &) = delete;
    TThreadWake &operator=(const TThreadWake &) = delete;

    // Any thread.
    void Wake() noexcept;

private:
    void Run();

    int eventFd_ = -1;
    std::function<void()> handler_;
    std::unique_ptr<QObject> watcher_; // socket notifier or fallback timer
};

} // namespace lumivox
