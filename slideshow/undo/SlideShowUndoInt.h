#pragma once

#include "core/object/Interface.h"

namespace lumivox {

class TSlideShowUndoList;

// The undo list of a show, for the lists that insert, load or move objects
// of that show.
struct ISlideShowUndo : IInterface {
    static constexpr Guid iid = "{9C41E2A7-5B3D-4F60-8E21-7A4C9D0B3E58}"_guid;
    virtual TSlideShowUndoList *GetUndoList() = 0;
};

} // namespace lumivox
