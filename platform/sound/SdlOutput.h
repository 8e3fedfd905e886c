#pragma once

#include <cstdint>

namespace lumivox::sound {

// The real-time outputs over SDL2 audio: its default driver, ALSA or
// PulseAudio. SDL's audio subsystem is process-wide and counted, so every
// loaded copy of the library takes its own reference; a copy that asks for
// another driver than the one already running gets no device.
class SdlOutput {
public:
    using Fill = void (*)(void *context, std::int16_t *frames, int count);
    struct Target {
        Fill fill;
        void *context;
    };

    SdlOutput() = default;
    ~SdlOutput();
    SdlOutput(const SdlOutput &) = delete;
    SdlOutput &operator=(const SdlOutput &) = delete;

    // The output kind (-1, 1 or 2) whose driver to bring up; false when it
    // does not start.
    bool acquire(int output);
    void release();
    bool acquired() const { return m_acquired; }
    // Devices of the driver (the default device counts when the driver
    // cannot list its devices).
    int deviceCount() const;

    // Opens the default device for interleaved stereo int16 at rate in
    // blocks of blockFrames; fill runs on SDL's audio thread.
    bool open(int rate, int blockFrames, Fill fill, void *context);
    void start();
    // Waits for a running fill to end.
    void close();

private:
    Target m_target{};
    bool m_acquired = false;
    std::uint32_t m_device = 0;
};

} // namespace lumivox::sound
