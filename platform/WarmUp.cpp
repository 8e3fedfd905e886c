#include "platform/WarmUp.h"

#include "platform/PlatformLog.h"

#include <fontconfig/fontconfig.h>
#include <system_error>

namespace lumivox::platform {

WarmUp::WarmUp(std::function<void()> job)
{
    try {
        done_ = std::async(std::launch::async, std::move(job));
    } catch (const std::system_error &e) {
        qCDebug(lcPlatform) << "start-up work not done ahead:" << e.what();
    }
}

WarmUp::~WarmUp()
{
    Wait();
}

void WarmUp::Wait()
{
    if (done_.valid()) done_.wait();
}

void LoadFontConfiguration()
{
    // FcInit sets the process's current configuration once; a later call
    // (the font database's) finds it loaded.
    FcInit();
}

} // namespace lumivox::platform
