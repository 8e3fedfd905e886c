#pragma once
// The sound library bound by name, as the slide-show engine binds it: the
// benchmarks load a copy of their own for every run.

#include "platform/sound/SoundApi.h"
#include "platform/sound/SoundEntryPoints.h"

#include <dlfcn.h>

#include <cstdlib>
#include <string>

namespace lumivox::bench {

struct Library {
    Library() = default;
    // Loads the copy or ends the benchmark.
    explicit Library(const std::string &copy)
    {
        if (!load(copy))
            std::abort();
    }
    Library(const Library &) = delete;
    Library &operator=(const Library &) = delete;

    void *handle = nullptr;
#define LV_SOUND_SLOT(slot, exported) decltype(&::exported) slot = nullptr;
    LVSOUND_ENTRY_POINTS(LV_SOUND_SLOT)
#undef LV_SOUND_SLOT

    // A fresh copy of the library for every run: a fresh state.
    bool load(const std::string &copy)
    {
        handle = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return false;
#define LV_SOUND_BIND(slot, exported) slot = reinterpret_cast<decltype(slot)>(dlsym(handle, #exported));
        LVSOUND_ENTRY_POINTS(LV_SOUND_BIND)
#undef LV_SOUND_BIND
        return true;
    }
    ~Library()
    {
        if (handle) {
            FSOUND_Close();
            dlclose(handle);
        }
    }
};

} // namespace lumivox::bench
