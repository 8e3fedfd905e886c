#pragma once

#include <cstdint>

namespace lumivox {

struct IPlayable;
class TSlideShowObject;
class TSlideShowObjectInitialization;

// One entry of the preparation queue: an initialization item of an object,
// ordered by the object's start, then by the item's cost.
struct TInitListItem {
    IPlayable *Object = nullptr;
    TSlideShowObject *ShowObject = nullptr;
    std::int32_t Cost = 0;
    std::int32_t StartTime = 0;
    TSlideShowObjectInitialization *Item = nullptr; // held by the object's list
};

} // namespace lumivox
