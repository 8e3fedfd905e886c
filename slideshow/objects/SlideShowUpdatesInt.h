#pragma once

#include "core/object/Interface.h"

namespace lumivox {

class TUpdateList;

// The pending change records of a show, for the lists that load or move
// objects of that show.
struct ISlideShowUpdates : IInterface {
    static constexpr Guid iid = "{6E0B3D51-2A7C-4F18-9C3B-5D8E1A2F4B70}"_guid;
    virtual TUpdateList *GetUpdateList() = 0;
    // While locked (nested by counting) object changes leave no records.
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
};

} // namespace lumivox
