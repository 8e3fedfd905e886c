#pragma once

#include "core/object/Interface.h"

namespace lumivox {

class TRectList;

// A show object that says where it drew: the player restores these areas
// from the background in the next frame and copies them to the window in
// this one. An object without it adds no areas.
struct IDirtyRectSource : IInterface {
    static constexpr Guid iid = "{82715B8F-3BE1-4E73-A42E-000000000170}"_guid;
    // The areas drawn in the last call of Start; the list stays the object's.
    virtual TRectList *GetDirtyRects() = 0;
};

} // namespace lumivox
