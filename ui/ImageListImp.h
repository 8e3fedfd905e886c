#pragma once

#include "ui/ImageListInt.h"
#include "core/object/InterfaceImp.h"
#include "core/base/StringList.h"

namespace lumivox {

// One entry of the store: holds a reference to its image and lets go of it
// when freed.
class TImageItem : public TObject {
    LV_CLASS(TImageItem, TObject)
public:
    TImageItem() = default;
    Ref<IBitmap32> Image;
};

// The store of named images. The standard service registration makes one
// and registers it as the IGlobalImageList singleton. GUI thread only: the
// store has no lock.
// IGlobalImageList answers IImageList as well: the same operations.
class TImageListImp : public Implements<TInterfaceImp, IGlobalImageList, Via<IGlobalImageList, IImageList>,
                                        IImageListNames, IImageListChanges> {
    LV_CLASS(TImageListImp, TInterfaceImp)
public:
    TImageListImp();
    ~TImageListImp() override;

    // IImageList
    void Clear() override;
    void Delete(int index) override;
    bool DeleteByName(const QString &name) override;
    int IndexOf(const QString &name) override;
    int Add(IBitmap32 *image, const QString &name) override;
    int AddUnnamed(IBitmap32 *image, QString &name) override;
    Ref<IBitmap32> GetImage(int index) override;
    Ref<IBitmap32> GetImageByName(const QString &name) override;
    Ref<IBitmap32> GetImageCopy(const QString &name, TColor32 backColor) override;
    Ref<IBitmap32> GetImageSized(const QString &name, int width, int height, bool fit, bool center,
                                 TColor32 backColor) override;

    // IImageListNames
    int GetCount() override { return Entries.Count(); }
    QString GetName(int index) override { return Entries.Get(index); }

    // IImageListChanges
    std::uint64_t GetChangeCount() override { return changeCount_; }

protected:
    // Hooks for subclasses; empty in the store itself.
    virtual void ImageAdded(int index);
    virtual void ImageDeleting(int index);
    virtual void ImageAccessed(int index);
    // The entry that takes the image of Add.
    virtual TImageItem *CreateItem();

    TImageItem *itemAt(int index) const { return static_cast<TImageItem *>(Entries.GetObject(index)); }

    // Upper-case names with their TImageItem, not sorted.
    TStringList Entries;
    std::int32_t UnnamedCounter = 0;

private:
    std::uint64_t changeCount_ = 0;
};

} // namespace lumivox
