#pragma once

#include "graphics/Bitmap32Int.h"
#include "core/object/Interface.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace lumivox {

// The process-wide store of named 32-bit images. Names are compared without
// regard to case and kept in upper case; a new image goes to index 0, so
// indexes change with every addition.
struct IImageList : IInterface {
    static constexpr Guid iid = "{5DF480F6-B1ED-4C5E-9A89-1716966CDB55}"_guid;

    // Deletes every entry, the last first.
    virtual void Clear() = 0;
    // Nothing outside 0..Count-1.
    virtual void Delete(int index) = 0;
    // False when no entry has that name.
    virtual bool DeleteByName(const QString &name) = 0;
    // -1 when absent.
    virtual int IndexOf(const QString &name) = 0;
    // Replaces an entry of the same name; the new entry is at index 0 and 0
    // is returned. A null image adds nothing and answers -1.
    virtual int Add(IBitmap32 *image, const QString &name) = 0;
    // Names the image after the unnamed counter ("0", "1", …); the counter
    // advances for a null image too.
    virtual int AddUnnamed(IBitmap32 *image, QString &name) = 0;
    // The stored bitmap itself (shared, not a copy); null outside the range.
    virtual Ref<IBitmap32> GetImage(int index) = 0;
    virtual Ref<IBitmap32> GetImageByName(const QString &name) = 0;
    // A new opaque copy, flattened onto backColor; null when absent.
    virtual Ref<IBitmap32> GetImageCopy(const QString &name, TColor32 backColor) = 0;
    // A new bitmap with the image stretched into width x height (see
    // StretchBitmap32Into) by the stored image's resampler; null when absent.
    virtual Ref<IBitmap32> GetImageSized(const QString &name, int width, int height, bool fit, bool center,
                                         TColor32 backColor) = 0;
};

// The interface under which the program-wide store is registered in the
// interface factory; users take IImageList from the result.
struct IGlobalImageList : IImageList {
    static constexpr Guid iid = "{8BF9CAAB-67E8-43E5-ABF9-8DD44FE70AF6}"_guid;
};

// Makes an image when it is first asked for; null when it cannot be made.
using TImageMaker = std::function<Ref<IBitmap32>()>;

// A store that takes images to be made on first use: icon sets add their
// pictures undecoded, and each is decoded when it is first drawn.
struct IDeferredImageList : IInterface {
    static constexpr Guid iid = "{63E67F59-E0BC-4EBD-9E0D-AB53A0FB3E5E}"_guid;
    // Like Add, with the image made by Maker at its first request (GetImage
    // and everything built on it) and kept from then on. A maker that gives
    // null leaves the name without an image: requests answer null. A null
    // maker adds nothing and answers -1.
    virtual int AddDeferred(const QString &name, TImageMaker maker) = 0;
};

// The names of the store.
struct IImageListNames : IInterface {
    static constexpr Guid iid = "{554AAC6D-E5A7-44B7-874F-A239B94370B1}"_guid;
    virtual int GetCount() = 0;
    // The stored upper-case name; an index outside the range raises
    // EStringListError.
    virtual QString GetName(int index) = 0;
};

// A number that grows with every change of the store (an image added or
// deleted), so that rendered copies of its images can tell when they are
// out of date.
struct IImageListChanges : IInterface {
    static constexpr Guid iid = "{DD0D3626-4EEF-448C-A688-E10F793E18CF}"_guid;
    virtual std::uint64_t GetChangeCount() = 0;
};

// An index-based image list of controls that holds image names only and
// renders them from a store (TSubImageList).
struct ISubImageList : IInterface {
    static constexpr Guid iid = "{587EB525-02CA-498E-BEC9-50BCA5F669B1}"_guid;
    // Appends the name and its rendered image; answers the name's index.
    virtual int Add(const QString &name) = 0;
    virtual void Insert(int index, const QString &name) = 0;
    virtual void Delete(int index) = 0;
    virtual void Move(int curIndex, int newIndex) = 0;
    // Letter case ignored; -1 when absent.
    virtual int IndexOf(const QString &name) = 0;
    virtual void SetName(int index, const QString &name) = 0;
    // Renders the names that have no image yet (all of them after names
    // were removed).
    virtual void Rebuild() = 0;
    virtual int GetCount() = 0;
    virtual Ref<IImageList> GetImageList() = 0;
    // Nothing is rendered again until Rebuild.
    virtual void SetImageList(IImageList *value) = 0;
};

// The stored bitmap behind an index of an image list, at its own size.
struct IGetImageBitmap32 : IInterface {
    static constexpr Guid iid = "{15A9EA03-58FB-4217-876D-A35999054113}"_guid;
    // An index outside the names raises EStringListError; null when the
    // store has no image of that name.
    virtual Ref<IBitmap32> GetImageBitmap32(int index) = 0;
};

} // namespace lumivox
