#pragma once

#include "core/base/IntegerList.h"
#include "core/object/Guid.h"
#include "slideshow/objects/SlideShowObjectInt.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace lumivox {

class TSlideShowObject;

// What happened to an object, for a host that refreshes exactly the
// objects concerned.
namespace UpdateFlag {
inline constexpr std::uint8_t Changed = 0;
inline constexpr std::uint8_t Inserted = 2;
inline constexpr std::uint8_t Removed = 3;
} // namespace UpdateFlag

// One record. The object of a "removed" record may be freed right after
// the record is made, so its Object is an identity to compare only, never
// to follow; ObjectID, taken when the record is made, names it for good.
struct TUpdateRecord {
    TSlideShowObject *Object = nullptr;
    Guid ObjectID;
    std::uint8_t Flag = UpdateFlag::Changed;
    std::intptr_t Data = 0;
    TChangeKinds Kind = 0;
    std::unique_ptr<TPath> Path; // the object's path at the time, may be none
};

// The pending change records of a show; owns its records.
class TUpdateList {
public:
    // Appends a record that takes over path; answers its index.
    int Add(std::intptr_t data, TSlideShowObject *object, TPath *path, TChangeKinds kind, std::uint8_t flag);
    // Appends a record of object at its current path (none without an
    // object); answers its index.
    int AddObject(TSlideShowObject *object, TChangeKinds kind, std::uint8_t flag, std::intptr_t data = 0);
    int Count() const { return int(items_.size()); }
    const TUpdateRecord &Items(int index) const;
    void Delete(int index);
    void Clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<TUpdateRecord>> items_;
};

} // namespace lumivox
