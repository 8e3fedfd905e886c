#pragma once

#include "core/object/Interface.h"

namespace lumivox {

class TSlideShowObjectList;

// An object that brings others with it: when the player takes it from the
// show, the objects of its companion list go into the pending objects as
// they are. Like ICollection, it does not derive from ISlideShowObject in
// C++; an object that answers it answers ISlideShowObject as well.
struct ICompanionObjects : IInterface {
    static constexpr Guid iid = "{82715B8F-3BE1-4E73-A42E-000000000184}"_guid;
    // The companions, or none.
    virtual TSlideShowObjectList *GetCompanions() = 0;
};

} // namespace lumivox
