/*
 * Keeps named images in a vector, with a hash from each upper-case name to its vector slot. Both
 * containers change together in addItem and Delete, which also raise the change count; the other
 * editing methods lead to these two. Copies, sized versions and lookups by name go through
 * GetImage, where a deferred entry's maker runs at the first request.
 */
#include "ui/images/ImageListImp.h"

#include "graphics/Bitmap32Imp.h"

#include "core/base/StringList.h"
#include "core/base/CoreStrings.h"

namespace lumivox {

TImageListImp::TImageListImp() = default;

TImageListImp::~TImageListImp()
{
    // The entries' images go with them; no notifications at the end.
    for (const Entry &e : entries_) e.item->free();
}

QString TImageListImp::GetName(int index)
{
    if (index < 0 || index >= GetCount()) throw EStringListError(CoreStrings::ListIndexOutOfBounds.arg(index));
    return entries_[slotOf(index)].name;
}

void TImageListImp::Clear()
{
    // Counting down takes the oldest entry, slot 0, first and keeps i inside the shrinking list.
    for (int i = GetCount() - 1; i >= 0; --i) Delete(i);
}

void TImageListImp::Delete(int index)
{
    if (index < 0 || index >= GetCount()) return;
    ImageDeleting(index);
    // The hook may have changed the list; look the entry up again.
    if (index >= GetCount()) return;
    const std::size_t slot = slotOf(index);
    TImageItem *item = entries_[slot].item;
    slots_.remove(entries_[slot].name);
    entries_.erase(entries_.begin() + std::ptrdiff_t(slot));
    // Entries behind the erased one have moved down a slot. Deleting index 2 of three erases slot
    // 0, so the hash values 1 and 2 must become 0 and 1.
    for (std::size_t i = slot; i < entries_.size(); ++i) slots_[entries_[i].name] = i;
    item->free();
    ++changeCount_;
}

bool TImageListImp::DeleteByName(const QString &name)
{
    const int index = IndexOf(name);
    if (index < 0) return false;
    Delete(index);
    return true;
}

int TImageListImp::IndexOf(const QString &name)
{
    const auto it = slots_.constFind(name.toUpper());
    return it == slots_.constEnd() ? -1 : indexOfSlot(*it);
}

int TImageListImp::Add(IBitmap32 *image, const QString &name)
{
    if (image == nullptr) return -1;
    TImageItem *item = CreateItem();
    item->Image = image;
    return addItem(name, item);
}

int TImageListImp::AddDeferred(const QString &name, TImageMaker maker)
{
    if (!maker) return -1;
    TImageItem *item = CreateItem();
    item->Maker = std::move(maker);
    return addItem(name, item);
}

int TImageListImp::addItem(const QString &name, TImageItem *item)
{
    const QString upper = name.toUpper();
    // The old entry must go before the size is read, since the size is the slot that push_back
    // fills. Replacing a name therefore raises the change count by two.
    DeleteByName(upper);
    slots_.insert(upper, entries_.size());
    entries_.push_back({upper, item});
    ++changeCount_;
    ImageAdded(0);
    return 0;
}

int TImageListImp::AddUnnamed(IBitmap32 *image, QString &name)
{
    // The name is set even when Add then answers -1.
    name = QString::number(UnnamedCounter);
    ++UnnamedCounter;
    return Add(image, name);
}

Ref<IBitmap32> TImageListImp::GetImage(int index)
{
    // This also catches the -1 that IndexOf gives for an unknown name, so GetImageByName answers
    // null.
    if (index < 0 || index >= GetCount()) return {};
    TImageItem *item = itemAt(index);
    if (item->Maker) {
        // Made once; a maker that fails is not asked again.
        const TImageMaker maker = std::move(item->Maker);
        // A moved-from std::function may still hold something, so it is emptied explicitly, and
        // before the call, in case the maker throws or asks for this image again.
        item->Maker = nullptr;
        item->Image = maker();
    }
    // This reference is taken before the hook runs, so the image survives even if a subclass
    // deletes the entry there.
    Ref<IBitmap32> image = item->Image;
    ImageAccessed(index);
    return image;
}

Ref<IBitmap32> TImageListImp::GetImageByName(const QString &name)
{
    return GetImage(IndexOf(name));
}

Ref<IBitmap32> TImageListImp::GetImageCopy(const QString &name, TColor32 backColor)
{
    const Ref<IBitmap32> image = GetImageByName(name);
    if (!image) return {};
    Ref<IBitmap32> copy = NewBitmap32();
    CopyBitmap32(image.get(), copy.get(), backColor);
    return copy;
}

Ref<IBitmap32> TImageListImp::GetImageSized(const QString &name, int width, int height, bool fit, bool center,
                                            TColor32 backColor)
{
    const Ref<IBitmap32> image = GetImageByName(name);
    if (!image) return {};
    Ref<IBitmap32> sized = NewBitmap32();
    sized->SetDrawMode(image->GetDrawMode());
    StretchBitmap32Into(image.get(), sized.get(), backColor, width, height, fit, center);
    return sized;
}

void TImageListImp::ImageAdded(int) {}
void TImageListImp::ImageDeleting(int) {}
void TImageListImp::ImageAccessed(int) {}

TImageItem *TImageListImp::CreateItem()
{
    return create<TImageItem>();
}

} // namespace lumivox
