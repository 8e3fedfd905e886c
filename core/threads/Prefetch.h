#pragma once

#include <algorithm>
#include <future>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace lumivox {

// Results made ahead of their use on threads of their own, each for a key:
// a start step begins the work while the program sets itself up, and the
// step that needs the result takes it for the same key (waiting for the
// rest) or, when nothing was started for that key, makes it itself. Drop
// waits for the results nobody took and forgets them (a unit's end).
template <class Key, class Result>
class TPrefetch {
public:
    // False when no thread could be started: the later step then does the
    // work itself. A key whose result is still to be taken is not started
    // again: the first start's work is the one taken.
    template <class Fn>
    bool Start(Key key, Fn &&make)
    {
        std::lock_guard g(lock_);
        if (std::any_of(pending_.begin(), pending_.end(), [&](const auto &p) { return p.first == key; })) return true;
        try {
            pending_.emplace_back(std::move(key), std::async(std::launch::async, std::forward<Fn>(make)));
            return true;
        } catch (const std::system_error &) {
            return false;
        }
    }

    // The result started for key, once it is made; none when nothing was
    // started for it (or it was taken already).
    std::optional<Result> Take(const Key &key)
    {
        std::future<Result> started;
        {
            std::lock_guard g(lock_);
            const auto it = std::find_if(pending_.begin(), pending_.end(), [&](const auto &p) { return p.first == key; });
            if (it == pending_.end()) return std::nullopt;
            started = std::move(it->second);
            pending_.erase(it);
        }
        return started.get();
    }

    void Drop()
    {
        std::vector<std::pair<Key, std::future<Result>>> pending;
        {
            std::lock_guard g(lock_);
            pending.swap(pending_);
        }
        // The futures wait for their threads as they go.
    }

private:
    std::mutex lock_;
    std::vector<std::pair<Key, std::future<Result>>> pending_;
};

} // namespace lumivox
