#pragma once

#include <functional>
#include <future>

namespace lumivox::platform {

// A piece of the program's start that runs on a thread of its own while
// the program sets itself up: loading what a later step needs, so that the
// step finds it ready. The object waits for the thread when it goes (or at
// Wait). Without a thread the later step simply does the work itself.
class WarmUp {
public:
    explicit WarmUp(std::function<void()> job);
    ~WarmUp();
    WarmUp(const WarmUp &) = delete;
    WarmUp &operator=(const WarmUp &) = delete;
    void Wait();

private:
    std::future<void> done_;
};

// Loads the system's font configuration (fontconfig: its configuration
// files and the font cache). The font database then finds it loaded,
// provided the program waits for the warm-up before it first measures text:
// a font database that came first would load the configuration a second
// time.
void LoadFontConfiguration();

} // namespace lumivox::platform
