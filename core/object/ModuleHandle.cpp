#include "core/object/ModuleHandle.h"

#include <dlfcn.h>

namespace lumivox {

ModuleHandle moduleHandleOf(const void *address)
{
    Dl_info info{};
    if (address == nullptr || dladdr(address, &info) == 0)
        return 0;
    return reinterpret_cast<ModuleHandle>(info.dli_fbase);
}

} // namespace lumivox
