#pragma once

#include <thread>

namespace lumivox::platform {

// Loads the system's font configuration (fontconfig: its configuration
// files and the font cache) on a thread of its own while the program sets
// itself up, so that the first text the program measures or draws does not
// wait for it. The font database reads the same configuration, then
// already loaded. The object waits for the thread when it goes.
class FontConfigWarmUp {
public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp &) = delete;
    FontConfigWarmUp &operator=(const FontConfigWarmUp &) = delete;

private:
    std::thread thread_;
};

} // namespace lumivox::platform
