/*
 * Keeps a show's change records in order of arrival, each known by its position. AddObject takes
 * the object's path at the time of the call and passes it to Add, which builds the record. Items
 * and Delete share one bounds check that throws.
 */
#include "slideshow/objects/UpdateList.h"

#include "core/base/CoreStrings.h"
#include "core/base/Exception.h"
#include "slideshow/objects/SlideShowObject.h"

namespace lumivox {

namespace {
void checkIndex(int index, int count)
{
    if (index < 0 || index >= count) throw Exception(CoreStrings::ListIndexOutOfBounds.arg(index));
}
} // namespace

int TUpdateList::Add(std::intptr_t data, TSlideShowObject *object, TPath *path, TChangeKinds kind, std::uint8_t flag)
{
    auto record = std::make_unique<TUpdateRecord>();
    record->Path.reset(path);
    record->Object = object;
    if (object) record->ObjectID = object->ObjectID;
    record->Flag = flag;
    record->Data = data;
    record->Kind = kind;
    items_.push_back(std::move(record));
    return Count() - 1;
}

int TUpdateList::AddObject(TSlideShowObject *object, TChangeKinds kind, std::uint8_t flag, std::intptr_t data)
{
    std::unique_ptr<TPath> path = object ? object->GetPath() : nullptr;
    const int index = Add(data, object, path.get(), kind, flag);
    path.release(); // the record owns it now
    return index;
}

const TUpdateRecord &TUpdateList::Items(int index) const
{
    checkIndex(index, Count());
    return *items_[std::size_t(index)];
}

void TUpdateList::Delete(int index)
{
    checkIndex(index, Count());
    // Later records move down by one, so indexes answered for them earlier no longer fit: after
    // Delete(2), the former record 3 is found at 2.
    items_.erase(items_.begin() + index);
}

} // namespace lumivox
