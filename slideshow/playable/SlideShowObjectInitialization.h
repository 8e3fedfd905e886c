#pragma once

#include "core/object/ObjectList.h"

#include <cstdint>

namespace lumivox {

// One piece of work a playable object does before it is shown: ItemValue
// is handed to RunInitializationItem; Cost estimates its time.
class TSlideShowObjectInitialization : public TObject {
    LV_CLASS(TSlideShowObjectInitialization, TObject)
public:
    TSlideShowObjectInitialization() = default;
    TSlideShowObjectInitialization(std::intptr_t itemValue, std::int32_t cost, std::int32_t priority)
        : Cost(cost), Priority(priority), ItemValue(itemValue)
    {
    }

    std::int32_t Cost = 0;
    std::int32_t Priority = 0;
    std::intptr_t ItemValue = 0;
};

// The pending items of the current initialization step, kept in the order
// they run: by Priority, then Cost, both ascending (equal items keep the
// order they were added in). Owns its items.
class TSlideShowObjectInitializationList : public TObjectList {
    LV_CLASS(TSlideShowObjectInitializationList, TObjectList)
public:
    TSlideShowObjectInitializationList() : TObjectList(true) {}

    // The current step; -1 before the first, InitializationComplete at the end.
    std::int32_t Step = -1;

    // Adding or inserting re-sorts the list; both answer the item's index.
    int Add(TSlideShowObjectInitialization *item);
    int Insert(int index, TSlideShowObjectInitialization *item);
    TSlideShowObjectInitialization *First() const;
    TSlideShowObjectInitialization *Last() const;
    // Deletes (and frees) the item; its former index, -1 when not held.
    int Remove(TSlideShowObjectInitialization *item);
    std::int64_t TotalCost() const;
    // Deletes the first item with that value; false when there is none.
    bool DeleteByValue(std::intptr_t itemValue);
    TSlideShowObjectInitialization *Items(int index) const;
    void SetStep(std::int32_t step) { Step = step; }

private:
    void sortItems();
};

} // namespace lumivox
