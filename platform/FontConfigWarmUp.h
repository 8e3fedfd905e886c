#pragma once

#include <thread>

namespace lumivox::platform {

// Loads the system's font configuration (fontconfig: its configuration
// files and the font cache) on a thread of its own while the program sets
// itself up, so that the first text the program measures or draws does not
// wait for it. The font database reads the same configuration, then
// already loaded, provided the program waits for the thread (Wait) before
// it first measures text: a font database that came first would load the
// configuration a second time. The object waits for the thread when it goes.
class FontConfigWarmUp {
public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();
    void Wait();
    FontConfigWarmUp(const FontConfigWarmUp &) = delete;
    FontConfigWarmUp &operator=(const FontConfigWarmUp &) = delete;

private:
    std::thread thread_;
};

} // namespace lumivox::platform
