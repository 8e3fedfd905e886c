/*
 * Plays 16-bit stereo through SDL, which pulls the samples from a fill function given by the
 * caller. The order is acquire(), open(), start(): acquire() takes a reference on SDL's audio
 * subsystem, and open() fails without it. The subsystem and its driver are shared by the whole
 * process, so a request for one driver is refused while another is running.
 */
#include "platform/sound/SdlOutput.h"

#include <SDL.h>

#include <dlfcn.h>

#include <cstring>
#include <mutex>

namespace lumivox::sound {

namespace {

// Null for other numbers: the choice of driver is left to SDL.
const char *DriverOf(int output)
{
    switch (output) {
    case 1:
        return "alsa";
    case 2:
        return "pulseaudio";
    default:
        return nullptr;
    }
}

bool DriverMatches(const char *wanted, const char *running)
{
    if (!wanted)
        return true;
    if (!running)
        return false;
    // PulseAudio clients are served by PipeWire too.
    if (std::strcmp(wanted, "pulseaudio") == 0 && std::strcmp(running, "pipewire") == 0)
        return true;
    return std::strcmp(wanted, running) == 0;
}

void AudioCallback(void *user, Uint8 *stream, int length)
{
    auto *target = static_cast<SdlOutput::Target *>(user);
    // SDL gives the length in bytes and a stereo frame takes 4, so 4096 bytes ask for 1024 frames.
    // This runs on SDL's audio thread.
    target->fill(target->context, reinterpret_cast<std::int16_t *>(stream), length / 4);
}

// SDL keeps process-wide state (its hints, the audio driver's allocations)
// that outlives SDL_QuitSubSystem; unloaded with a copy of this library it
// would leave them orphaned. So once used, SDL stays loaded.
void PinSdl()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Dl_info info{};
        // RTLD_NOLOAD finds only the library already in memory, and RTLD_NODELETE then marks it to
        // stay.
        if (dladdr(reinterpret_cast<void *>(&SDL_InitSubSystem), &info) && info.dli_fname)
            dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    });
}

} // namespace

SdlOutput::~SdlOutput()
{
    close();
    release();
}

bool SdlOutput::acquire(int output)
{
    release();
    PinSdl();
    const char *driver = DriverOf(output);
    // A running subsystem keeps its driver whatever the hint says, so only a match can be
    // accepted.
    if (SDL_WasInit(SDL_INIT_AUDIO)) {
        if (!DriverMatches(driver, SDL_GetCurrentAudioDriver()))
            return false;
    } else if (driver) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
    }
    const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // Reset whether or not the start succeeded, so that a later start of SDL audio in this process
    // is not bound to this choice.
    if (driver)
        SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
    if (!started)
        return false;
    // SDL may have come up with another driver than the one asked for; the reference just taken is
    // then given back.
    if (!DriverMatches(driver, SDL_GetCurrentAudioDriver())) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    m_acquired = true;
    return true;
}

void SdlOutput::release()
{
    if (!m_acquired)
        return;
    // The device goes before the subsystem it belongs to.
    close();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_acquired = false;
}

int SdlOutput::deviceCount() const
{
    if (!m_acquired)
        return 0;
    const int count = SDL_GetNumAudioDevices(0);
    // A negative count means SDL cannot list the devices, not that there are none, so one is
    // reported.
    return count < 0 ? 1 : count;
}

bool SdlOutput::open(int rate, int blockFrames, Fill fill, void *context)
{
    close();
    if (!m_acquired)
        return false;
    // Set before opening, because the callback receives the address of this member; the object
    // must not move while the device is open.
    m_target = {fill, context};
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(blockFrames);
    want.callback = AudioCallback;
    want.userdata = &m_target;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to the device's format itself.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    return m_device != 0;
}

void SdlOutput::start()
{
    if (m_device)
        SDL_PauseAudioDevice(m_device, 0);
}

void SdlOutput::close()
{
    if (m_device)
        SDL_CloseAudioDevice(m_device);
    m_device = 0;
}

} // namespace lumivox::sound
