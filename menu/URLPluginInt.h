#pragma once

#include "core/object/Interface.h"

#include <QString>

namespace lumivox {

// A link handler of the menu program. Before the menu window's browser
// follows a link, every handler is asked in turn; the first that handles
// the link keeps the browser from following it.
struct IURLPlugin : IInterface {
    static constexpr Guid iid = "{C566DF84-AD70-4D1C-BED3-355EE4D0A960}"_guid;
    // True when the link was handled and the browser must not follow it.
    virtual bool HandleURL(const QString &url) = 0;
};

} // namespace lumivox
