/*
 * Gives the null output its time and lets its thread sleep until a given millisecond, on the
 * steady clock or on a count moved by hand.
 */
#include "platform/sound/SoundClock.h"

#include <chrono>

namespace lumivox::sound {

namespace {
std::int64_t SteadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

void SoundClock::start()
{
    std::lock_guard lock(m_mutex);
    m_manualMs = 0;
    m_startNs = SteadyNs();
    m_woken = false;
}

std::int64_t SoundClock::nowMs()
{
    std::lock_guard lock(m_mutex);
    return m_manual ? m_manualMs : (SteadyNs() - m_startNs) / 1000000;
}

void SoundClock::waitUntil(std::int64_t ms)
{
    std::unique_lock lock(m_mutex);
    if (m_manual) {
        // advance leaves m_woken alone: the waiter compares the count again and sleeps on if it
        // falls short.
        m_changed.wait(lock, [&] { return m_woken || m_manualMs >= ms; });
    } else {
        const auto deadline = std::chrono::steady_clock::time_point(std::chrono::nanoseconds(m_startNs + ms * 1000000));
        m_changed.wait_until(lock, deadline, [&] { return m_woken; });
    }
    // Cleared after the wait, not before it, so a wake that comes early still ends the next wait.
    m_woken = false;
}

void SoundClock::advance(std::int64_t ms)
{
    std::lock_guard lock(m_mutex);
    m_manualMs += ms;
    m_changed.notify_all();
}

void SoundClock::wake()
{
    std::lock_guard lock(m_mutex);
    m_woken = true;
    m_changed.notify_all();
}

} // namespace lumivox::sound
