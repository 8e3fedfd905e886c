#pragma once

#include "core/object/Object.h"

#include <cstdint>
#include <vector>

namespace lumivox {

// A list of signed 32-bit integers.
class TIntegerList : public TObject {
    LV_CLASS(TIntegerList, TObject)
public:
    int Count() const { return int(items_.size()); }
    int Add(std::int32_t value);
    // Raise the list index error outside the list (Insert allows Count).
    std::int32_t Get(int index) const;
    void Insert(int index, std::int32_t value);
    void Delete(int index);
    void Clear() { items_.clear(); }

private:
    void checkIndex(int index, int limit) const;
    std::vector<std::int32_t> items_;
};

// The index path of an object in a tree.
class TPath : public TIntegerList {
    LV_CLASS(TPath, TIntegerList)
public:
    void Assign(const TPath &source);
};

} // namespace lumivox
