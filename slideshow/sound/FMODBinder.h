#pragma once

#include "platform/sound/SoundApi.h"
#include "platform/sound/SoundEntryPoints.h"

#include <QString>

namespace lumivox {

class TSoundSystem;

// The binder of one loaded copy of the sound library: the module, its
// path, the sound system it belongs to and one slot per entry point, bound
// by name. A slot whose export is missing stays empty; every caller treats
// an empty slot as a failed call.
class TFMOD {
public:
    explicit TFMOD(TSoundSystem *soundSystem = nullptr) : SoundSystem(soundSystem) {}
    ~TFMOD() { Unload(); }
    TFMOD(const TFMOD &) = delete;
    TFMOD &operator=(const TFMOD &) = delete;

    // Unloads first; an empty path means "liblumivox_sound.so" (looked up
    // by the dynamic loader). False when the library does not load.
    bool Load(const QString &path);
    void Unload();
    bool IsLoaded() const { return Handle != nullptr; }
    // The silent flag of the sound system's settings (false without one).
    bool IsSilent() const;

    void *Handle = nullptr;
    QString LibraryPath;
    TSoundSystem *SoundSystem = nullptr;

#define LV_FMOD_SLOT(slot, name) decltype(&::name) slot = nullptr;
    LVSOUND_ENTRY_POINTS(LV_FMOD_SLOT)
#undef LV_FMOD_SLOT

private:
    void clearSlots();
};

// The library's file name where a path names none.
inline constexpr const char *DefaultSoundLibraryName = "liblumivox_sound.so";

} // namespace lumivox
