#pragma once

#include "core/Interface.h"

namespace lumivox {

// The process-wide store of named 32-bit images. Clients that only pass a
// store on (balloon hints) need no more than its identity; the store's
// operations are declared together with the store.
struct IImageList : IInterface {
    static constexpr Guid iid = "{5DF480F6-B1ED-4C5E-9A89-1716966CDB55}"_guid;
};

} // namespace lumivox
