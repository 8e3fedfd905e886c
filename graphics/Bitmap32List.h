#pragma once

#include "graphics/Bitmap32.h"
#include "core/object/Object.h"

#include <memory>
#include <vector>

namespace lumivox {

// A list of bitmaps that owns them: the image sets of drawn buttons, one
// bitmap per index.
class TBitmap32List : public TObject {
    LV_CLASS(TBitmap32List, TObject)
public:
    TBitmap32List() = default;
    ~TBitmap32List() override;

    int Count() const { return int(items_.size()); }
    // The bitmap at index; null outside the list.
    TBitmap32 *Bitmap(int index) const;
    // A new empty bitmap at the end.
    TBitmap32 *Add();
    void Delete(int index);
    void Clear() { items_.clear(); }

private:
    std::vector<OwnedPtr<TBitmap32>> items_;
};

} // namespace lumivox
