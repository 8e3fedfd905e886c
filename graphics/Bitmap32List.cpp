/*
 * Keeps bitmaps in index order and owns them, so callers get plain pointers that die with their
 * entry; deleting one moves later entries down an index.
 */
#include "graphics/Bitmap32List.h"

namespace lumivox {

TBitmap32List::~TBitmap32List() = default;

TBitmap32 *TBitmap32List::Bitmap(int index) const
{
    if (index < 0 || index >= Count()) return nullptr;
    return items_[std::size_t(index)].get();
}

TBitmap32 *TBitmap32List::Add()
{
    items_.emplace_back(create<TBitmap32>());
    return items_.back().get();
}

void TBitmap32List::Delete(int index)
{
    if (index < 0 || index >= Count()) return;
    items_.erase(items_.begin() + index);
}

} // namespace lumivox
