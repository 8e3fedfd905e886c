#pragma once

#include "core/object/Export.h"

#include <cstdint>

namespace lumivox {

// The load base of a module (program or shared library); 0 means none.
using ModuleHandle = std::uintptr_t;

// The module whose code or data contains the address.
LV_EXPORT ModuleHandle moduleHandleOf(const void *address);

namespace detail {
// Internal linkage: every translation unit has its own copy, so the address
// always lies in the module that compiled the caller.
static inline void moduleAnchor() {}
} // namespace detail

// The handle of the module that contains the calling code.
static inline ModuleHandle thisModuleHandle()
{
    return moduleHandleOf(reinterpret_cast<const void *>(&detail::moduleAnchor));
}

} // namespace lumivox
