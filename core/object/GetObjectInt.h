#pragma once

#include "core/object/Interface.h"

namespace lumivox {

class TObject;

// Hands out the object behind an interface (adapters, items, lists, trees).
struct IGetObject : IInterface {
    static constexpr Guid iid = "{6A675CAD-3648-4D0E-B412-0FFD04F2B23A}"_guid;
    virtual TObject *GetObject() = 0;
};

} // namespace lumivox
