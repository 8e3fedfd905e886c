/*
 * Stores images under upper-case names, with the newest entry at index 0. Additions and removals
 * pass through Add and Delete, which keep changeCount_ rising and call the subclass hooks; the
 * lookups by name all end in GetImage, which answers null for an index out of range.
 */
#include "ui/ImageListImp.h"

#include "graphics/Bitmap32Imp.h"

namespace lumivox {

TImageListImp::TImageListImp() = default;

TImageListImp::~TImageListImp()
{
    // The entries' images go with them; no notifications at the end.
    for (int i = Entries.Count() - 1; i >= 0; --i) itemAt(i)->free();
}

void TImageListImp::Clear()
{
    // Going through Delete gives each entry its hook call and its step of the change count; from
    // the end, the remaining indexes stay valid.
    for (int i = Entries.Count() - 1; i >= 0; --i) Delete(i);
}

void TImageListImp::Delete(int index)
{
    if (index < 0 || index >= Entries.Count()) return;
    // The hook runs while the entry is still in the list, so a subclass can look it up by this
    // index.
    ImageDeleting(index);
    TImageItem *item = itemAt(index);
    Entries.Delete(index);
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
    return Entries.IndexOf(name.toUpper());
}

int TImageListImp::Add(IBitmap32 *image, const QString &name)
{
    if (image == nullptr) return -1;
    const QString upper = name.toUpper();
    // A name occurs once: an entry already under it goes first, and such a replacement raises the
    // change count by two.
    DeleteByName(upper);
    TImageItem *item = CreateItem();
    item->Image = image;
    // Inserting at the front moves the other entries up by one, so indexes obtained earlier no
    // longer fit.
    Entries.InsertObject(0, upper, item);
    ++changeCount_;
    ImageAdded(0);
    return 0;
}

int TImageListImp::AddUnnamed(IBitmap32 *image, QString &name)
{
    name = QString::number(UnnamedCounter);
    // The counter does not go back when entries are deleted, so generated names run "0", "1", "2"
    // without reuse.
    ++UnnamedCounter;
    return Add(image, name);
}

Ref<IBitmap32> TImageListImp::GetImage(int index)
{
    if (index < 0 || index >= Entries.Count()) return {};
    // The reference is taken before the hook, so the image survives even if a subclass drops the
    // entry there.
    Ref<IBitmap32> image = itemAt(index)->Image;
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
