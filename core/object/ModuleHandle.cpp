#include "core/object/ModuleHandle.h"

#include <dlfcn.h>

namespace lumivox {

ModuleHandle moduleHandleOf(const void *address)
{
    // The loader's lock-free lookup of the object that maps the address
    // (the one unwinders use): dladdr would also search the object's symbol
    // table for the nearest name, which is slow and not needed here.
    dl_find_object found{};
    if (address == nullptr || _dl_find_object(const_cast<void *>(address), &found) != 0) return 0;
    return reinterpret_cast<ModuleHandle>(found.dlfo_map_start);
}

} // namespace lumivox
