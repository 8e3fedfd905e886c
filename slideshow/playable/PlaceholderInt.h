#pragma once

#include "core/object/Interface.h"

#include <QString>

namespace lumivox {

// The title a new placeholder suggests to the editor.
struct IPlaceholderDefaults : IInterface {
    static constexpr Guid iid = "{B3065794-FE00-4038-83C4-79252EFD50D1}"_guid;
    virtual void GetDefaultTitle(QString &title) = 0;
};

// The title of a placeholder: one line, shown as its name.
struct IPlaceholderTitle : IInterface {
    static constexpr Guid iid = "{E1FE679D-2B17-4D3D-AEDC-E2DDD8E9B39E}"_guid;
    // Line breaks (CR LF) become one blank each.
    virtual void SetTitle(const QString &title) = 0;
    virtual void GetTitle(QString &title) = 0;
};

} // namespace lumivox
