#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace lumivox::sound {

// The time base of the null output: the steady clock, or a manual one that
// only advance() moves (deterministic tests). Milliseconds since start().
class SoundClock {
public:
    explicit SoundClock(bool manual) : m_manual(manual) {}
    bool manual() const { return m_manual; }
    void start();
    std::int64_t nowMs();
    // Waits until the clock reaches ms, or wake() is called.
    void waitUntil(std::int64_t ms);
    void advance(std::int64_t ms);
    void wake();

private:
    const bool m_manual;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::int64_t m_manualMs = 0;
    std::int64_t m_startNs = 0;
    bool m_woken = false;
};

} // namespace lumivox::sound
