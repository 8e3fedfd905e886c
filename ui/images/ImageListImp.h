#pragma once

#include "ui/images/ImageListInt.h"
#include "core/object/InterfaceImp.h"
#include "core/object/Object.h"

#include <QHash>
#include <vector>

namespace lumivox {

// One entry of the store: holds a reference to its image and lets go of it
// when freed. An entry added undecoded holds the maker of its image until
// the image is first asked for.
class TImageItem : public TObject {
    LV_CLASS(TImageItem, TObject)
public:
    TImageItem() = default;
    Ref<IBitmap32> Image;
    TImageMaker Maker;
};

// The store of named images. The standard service registration makes one
// and registers it as the IGlobalImageList singleton. GUI thread only: the
// store has no lock.
// IGlobalImageList answers IImageList as well: the same operations.
class TImageListImp : public Implements<TInterfaceImp, IGlobalImageList, Via<IGlobalImageList, IImageList>,
                                        IImageListNames, IImageListChanges, IDeferredImageList> {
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

    // IDeferredImageList
    int AddDeferred(const QString &name, TImageMaker maker) override;

    // IImageListNames
    int GetCount() override { return int(entries_.size()); }
    // Raises EStringListError for an index outside the list.
    QString GetName(int index) override;

    // IImageListChanges
    std::uint64_t GetChangeCount() override { return changeCount_; }

protected:
    // Hooks for subclasses; empty in the store itself.
    virtual void ImageAdded(int index);
    virtual void ImageDeleting(int index);
    virtual void ImageAccessed(int index);
    // The entry that takes the image of Add.
    virtual TImageItem *CreateItem();

    TImageItem *itemAt(int index) const { return entries_[slotOf(index)].item; }

    std::int32_t UnnamedCounter = 0;

private:
    int addItem(const QString &name, TImageItem *item);

    struct Entry {
        QString name; // upper case
        TImageItem *item;
    };
    // The newest entry has index 0, so the entries are kept oldest first
    // (an addition appends) and an index counts from the end.
    std::size_t slotOf(int index) const { return entries_.size() - 1 - std::size_t(index); }
    int indexOfSlot(std::size_t slot) const { return int(entries_.size() - 1 - slot); }

    std::vector<Entry> entries_;
    // Upper-case name -> slot in entries_: an addition is not a search.
    QHash<QString, std::size_t> slots_;
    std::uint64_t changeCount_ = 0;
};

} // namespace lumivox
