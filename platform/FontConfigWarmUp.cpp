#include "platform/FontConfigWarmUp.h"

#include "platform/PlatformLog.h"

#include <fontconfig/fontconfig.h>
#include <system_error>

namespace lumivox::platform {

FontConfigWarmUp::FontConfigWarmUp()
{
    try {
        // FcInit sets the process's current configuration once; a later
        // call (the font database's) finds it loaded.
        thread_ = std::thread([] { FcInit(); });
    } catch (const std::system_error &e) {
        // Without a thread the font database loads the configuration itself.
        qCDebug(lcPlatform) << "font configuration not loaded ahead:" << e.what();
    }
}

FontConfigWarmUp::~FontConfigWarmUp()
{
    Wait();
}

void FontConfigWarmUp::Wait()
{
    if (thread_.joinable()) thread_.join();
}

} // namespace lumivox::platform
