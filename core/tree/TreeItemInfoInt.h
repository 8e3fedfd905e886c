#pragma once

#include "core/object/Interface.h"

#include <QString>

namespace lumivox {

// What a tree view asks of an item: its text.
struct ITreeItemCaption : IInterface {
    static constexpr Guid iid = "{E204F4FD-D1BA-4747-96CF-6925F04BB90B}"_guid;
    virtual QString GetCaption() = 0;
};

// An item with an on/off state, shown with a check box; off means disabled.
struct ITreeItemCheck : IInterface {
    static constexpr Guid iid = "{1401621E-3066-4543-8ADA-D350EE672932}"_guid;
    virtual bool GetChecked() = 0;
    virtual void SetChecked(bool value) = 0;
};

} // namespace lumivox
