#pragma once

#include "core/object/Interface.h"

namespace lumivox {

// Offered by a page that must let go of something before it is freed; the
// main window calls ReleasePage once, just before it frees the page.
struct IPageRelease : IInterface {
    static constexpr Guid iid = "{CCE98549-E7E3-4849-8C31-959DC85967BB}"_guid;
    virtual void ReleasePage() = 0;
};

} // namespace lumivox
