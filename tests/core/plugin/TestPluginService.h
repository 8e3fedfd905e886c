#pragma once

// What the test plug-ins share with the tests: the service the recording
// plug-in registers, and the log through which the fixtures report the
// calls they receive (one line per call, in the file named by the
// environment variable LUMIVOX_TEST_PLUGIN_LOG).
#include "core/object/Interface.h"

#include <cstdio>
#include <cstdlib>

namespace lumivox::test {

struct ITestPluginService : IInterface {
    static constexpr Guid iid = "{7C1D0B52-3E0F-4C49-9B5A-0D2F7A9E1C01}"_guid;
    // The build of the plug-in that made the object (1 or 2).
    virtual int Version() = 0;
};

inline constexpr const char *PluginLogVariable = "LUMIVOX_TEST_PLUGIN_LOG";

inline void LogPluginCall(const char *line)
{
    const char *path = std::getenv(PluginLogVariable);
    if (!path || !*path) return;
    if (std::FILE *f = std::fopen(path, "a")) {
        std::fputs(line, f);
        std::fputc('\n', f);
        std::fclose(f);
    }
}

} // namespace lumivox::test
